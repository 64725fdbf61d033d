#pragma once
// The UI part of a frame: the draw list's quads in window pixels, in
// painter's order, blended with premultiplied alpha. Consecutive quads that
// sample the same texture (or none) with the same kind of fill go out in one
// draw call. Internal to the GL backend.

#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/GlResourceCache.h"

#include <glm/glm.hpp>

#include <vector>

namespace ww {
struct GlFrameStats;
struct UIDrawList;
struct UIQuad;
}  // namespace ww

namespace ww::gl {

class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    bool init();
    // `windowSize` in window pixels maps onto the whole `viewport` (drawable pixels).
    void draw(const UIDrawList& list, glm::vec2 windowSize, glm::ivec2 viewport, ResourceCache& cache,
              GlFrameStats& stats);

private:
    struct Vertex {
        glm::vec2 position;  // window pixels
        glm::vec2 uv;
        glm::vec4 color;  // premultiplied
        glm::vec2 local;  // 0..1 across the quad, y down
        glm::vec4 fill;   // place along a linear fill, amount, radial start angle, unused
    };
    struct Batch {
        GLuint texture = 0;  // 0: plain colour
        int variant = 0;
        GLsizei firstQuad = 0;
        GLsizei quadCount = 0;
    };
    // Program variants: sampled or plain, and no fill, a linear or a radial one.
    static constexpr int kTextured = 1, kLinearFill = 2, kRadialFill = 4, kFillMask = 6, kShape = 8,
                         kVariants = 16;
    struct Variant {
        Program program;
        GLint viewScale = -1;
    };

    // Adds a quad's vertices and extends or starts a batch; false for quads
    // that show nothing (empty, invisible, broken).
    bool append(const UIQuad& quad, ResourceCache& cache);
    void upload();

    Variant variants_[kVariants];
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t quadCapacity_ = 0;  // quads the index buffer covers
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace ww::gl

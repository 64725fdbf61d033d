#pragma once
// The UI part of a frame: the draw list's quads in window pixels, in
// painter's order, blended with premultiplied alpha. Consecutive quads that
// sample the same texture (or none) go out in one draw call. Internal to the
// GL backend.

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResourceCache.h"

#include <glm/glm.hpp>

#include <vector>

namespace ww {
struct GlFrameStats;
struct UIDrawList;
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
        glm::vec4 color;     // premultiplied
        glm::vec2 local;     // 0..1 across the quad, y down
        glm::vec4 fill;      // mode, amount, origin, kind (0 colour, 1 image, 2 glyph)
    };
    struct Batch {
        GLuint texture = 0;
        GLsizei firstQuad = 0;
        GLsizei quadCount = 0;
    };

    Program program_;
    GLint viewScale_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t quadCapacity_ = 0;  // quads the index buffer covers
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace ww::gl

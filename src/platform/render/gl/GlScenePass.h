#pragma once
// The 3D part of a frame: the sun's shadow map, then opaque objects front to
// back, then transparent ones back to front. Internal to the GL backend.

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResourceCache.h"
#include "platform/render/gl/RenderSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ww {
class Camera;
class Engine;
class Material;
struct GlFrameStats;
}  // namespace ww

namespace ww::gl {

class ScenePass {
public:
    ScenePass() = default;
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    ~ScenePass();

    bool init();
    // High: soft shadows and sRGB-correct light (see the shaders); low:
    // one 2x2-filtered shadow lookup, colours lit as they are.
    void setHighQuality(bool high) { high_ = high; }
    // Gathers this frame's objects (every enabled MeshRenderer on an active
    // object) and returns a key of the picture they make: the same key,
    // the same pixels. Once a frame, before draw().
    std::uint64_t prepare(Engine& engine, const Camera& camera, const RenderSettings& settings,
                          glm::ivec2 viewport, ResourceCache& cache);
    // Clears to the camera's colour and draws what prepare() gathered into
    // framebuffer `target` (`viewport` pixels).
    void draw(const Camera& camera, const RenderSettings& settings, glm::ivec2 viewport, GLuint target,
              ResourceCache& cache, GlFrameStats& stats);

private:
    struct Item {
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        GLuint texture = 0;
        glm::mat4 model{1.0f};
        glm::vec3 worldMin{0.0f}, worldMax{0.0f};
        float viewDepth = 0.0f;
        const void* source = nullptr;  // the MeshRenderer
        bool blended = false;          // drawn in the transparent pass
        bool castsShadow = false;
        bool receivesShadow = false;   // worth a shadow test per pixel
        bool still = false;             // same mesh and pose as in the last frame
        bool visible = false;
    };
    // Where each renderer was last frame, to tell still casters from moving ones.
    struct Track {
        glm::mat4 model{1.0f};
        const GpuMesh* mesh = nullptr;
        std::uint64_t seen = 0;
    };
    struct ShadowMap {
        GLuint texture = 0, fbo = 0;
    };

    void gather(Engine& engine, const glm::mat4& viewProj, const glm::mat4& view, ResourceCache& cache);
    bool ensureShadowMaps(int size);
    bool makeShadowMap(ShadowMap& map, int size);
    // Brings the shadow map up to date and returns the texture to sample.
    GLuint renderShadows(const glm::mat4& lightViewProj, GlFrameStats& stats);
    glm::ivec4 movingCasterTexels(const glm::mat4& lightViewProj) const;
    static glm::ivec4 unite(const glm::ivec4& a, const glm::ivec4& b);
    void drawCasters(const glm::mat4& lightViewProj, bool still, GlFrameStats& stats);
    // The sun's view-projection for this frame; false when nothing in view
    // can show a shadow.
    bool shadowMatrix(const Camera& camera, float aspect, const RenderSettings& settings, glm::mat4& lightViewProj,
                      float& texelWorld);
    void drawItems(const std::vector<const Item*>& items, bool shadows, ResourceCache& cache,
                   GlFrameStats& stats);

    // The lit program comes in variants, so a software rasteriser never
    // pays for a texture fetch, a shadow lookup or lighting that a draw does
    // not use: textured, unlit, shadowed, with vertex colours, glossy,
    // double-sided.
    static constexpr int kTextured = 1, kUnlit = 2, kShadowed = 4, kVertexColors = 8, kGlossy = 16,
                         kDoubleSided = 32, kHigh = 64, kVariants = 128;
    struct Variant {
        Program program;
        GLint model, normalMatrix, viewProj, lightViewProj, normalOffset, color, emission, shininess, specular,
            sunDirection, sunColor, ambientMid, ambientSlope, cameraPosition, fogColor, fogDensity,
            shadowStrength, shadowFade, shadowTexel;
        std::uint64_t frameStamp = 0;  // frame whose shared uniforms it holds
        bool tried = false;            // compiled (or failed to) already
    };
    struct FrameUniforms {
        glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
        float normalOffset = 0.0f;
        glm::vec3 toSun{0.0f, 1.0f, 0.0f}, sun{0.0f}, ambientMid{0.0f}, ambientSlope{0.0f}, eye{0.0f}, fog{0.0f};
        float fogDensity = 0.0f, shadowStrength = 0.0f;
        glm::vec2 shadowFade{0.0f};
    };
    // An sRGB colour in the light the shaders work in at this quality.
    glm::vec3 linear(glm::vec3 c) const;
    bool compile(int key);
    // Binds the variant (compiled on first use) with this frame's uniforms;
    // null when not even the plain lit program builds.
    Variant* use(int key);

    Variant variants_[kVariants];
    Program depth_;
    GLint depthMvp_ = -1;
    FrameUniforms frame_;
    std::uint64_t frameCount_ = 0;
    int current_ = -1;  // variant in use, -1 none
    bool high_ = false;
    GLuint target_ = 0;  // framebuffer of this frame's scene
    // This frame's camera, from prepare().
    float aspect_ = 1.0f;
    glm::mat4 view_{1.0f}, viewProj_{1.0f};
    bool viewOk_ = false;

    // Still casters are drawn into their own map only when they (or the sun's
    // box) change; a frame with moving casters copies it and adds them.
    ShadowMap stillMap_, frameMap_;
    int shadowSize_ = 0;
    std::uint64_t stillKey_ = 0;  // what stillMap_ holds; 0: nothing valid
    // The texels of frameMap_ that differ from stillMap_: where the moving
    // casters were drawn last. Empty with frameMapCurrent_ false: all of it.
    glm::ivec4 frameDirty_{0};  // x, y, width, height
    bool frameMapCurrent_ = false;
    std::unordered_map<const void*, Track> tracks_;

    std::vector<Item> items_;
    std::vector<const Item*> opaque_, transparent_;
    int cullState_ = -1;  // face culling as last set: -1 unknown, 0 off, 1 on
};

}  // namespace ww::gl

#pragma once
// The 3D part of a frame: the sun's shadow map, then opaque objects front to
// back, then transparent ones back to front. Internal to the GL backend.

#include "platform/backends/gl/GlOffscreenTarget.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/backends/gl/GlResourceCache.h"
#include "platform/render/RenderSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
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
    // framebuffer `target` (`viewport` pixels). With `keepStill` (a target
    // of one sample per pixel) the picture of what did not change is kept
    // between frames, see draw().
    void draw(const Camera& camera, const RenderSettings& settings, glm::ivec2 viewport, GLuint target,
              bool keepStill, ResourceCache& cache, GlFrameStats& stats);

private:
    struct Item {
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        GLuint texture = 0;
        glm::mat4 model{1.0f};
        glm::vec3 worldMin{0.0f}, worldMax{0.0f};
        glm::vec3 lightMin{0.0f}, lightMax{0.0f};  // box seen from the sun (z away from it), with shadows
        float viewDepth = 0.0f;
        glm::ivec4 screen{0};          // pixels its box covers, while a picture is kept (see boxRect)
        const void* source = nullptr;  // the MeshRenderer
        bool blended = false;          // drawn in the transparent pass
        bool castsShadow = false;
        bool receivesShadow = false;  // worth a shadow test per pixel
        bool still = false;           // same mesh and pose for the last few frames
        bool unchanged = false;       // still, and its material too: it may come from the kept picture
        bool visible = false;
    };
    // Where each renderer was last frame, to tell still casters from moving ones.
    struct Track {
        glm::mat4 model{1.0f};
        const GpuMesh* mesh = nullptr;
        std::uint64_t material = 0;  // hash of the material's state
        std::uint64_t seen = 0;
        std::uint64_t movedAt = 0;    // frame its mesh or pose last changed (or it appeared)
        std::uint64_t changedAt = 0;  // frame it last changed in any way
    };
    struct ShadowMap {
        GLuint texture = 0, fbo = 0;
    };

    // The steps of draw(), in order.
    bool updateShadows(const Camera& camera, const RenderSettings& settings, glm::mat4& lightViewProj,
                       float& texelWorld, GLuint& shadowTexture, GlFrameStats& stats);
    void setFrameUniforms(const Camera& camera, const RenderSettings& settings,
                          const glm::mat4& lightViewProj, float texelWorld);
    void beginScene();
    void sortItems(GlFrameStats& stats);
    // The opaque objects, whole or over the kept picture of the unchanged ones.
    void drawOpaque(const Camera& camera, const RenderSettings& settings, glm::ivec2 viewport, bool keepStill,
                    bool shadows, const glm::mat4& lightViewProj, GLuint shadowTexture, ResourceCache& cache,
                    GlFrameStats& stats, bool& overKept);

    void gather(Engine& engine, const glm::mat4& viewProj, const glm::mat4& view, ResourceCache& cache);
    bool ensureShadowMaps(int size);
    bool makeShadowMap(ShadowMap& map, int size);
    // Brings the shadow map up to date and returns the texture to sample.
    GLuint renderShadows(const glm::mat4& lightViewProj, GlFrameStats& stats);
    std::uint64_t stillCastersKey(const glm::mat4& lightViewProj, bool& moving) const;
    void updateFrameMap(const glm::mat4& lightViewProj, GlFrameStats& stats);
    glm::ivec4 movingCasterTexels(const glm::mat4& lightViewProj) const;
    static glm::ivec4 unite(const glm::ivec4& a, const glm::ivec4& b);
    void drawCasters(const glm::mat4& lightViewProj, bool still, GlFrameStats& stats);
    // The sun's view-projection for this frame; false when nothing in view
    // can show a shadow.
    bool shadowMatrix(const Camera& camera, float aspect, const RenderSettings& settings,
                      glm::mat4& lightViewProj, float& texelWorld);
    // shadowMatrix()'s steps. The light-space box of what takes a shadow
    // (false: nothing in view does); whether the whole scene fits the map.
    bool shadowBounds(const Camera& camera, float aspect, const RenderSettings& settings,
                      const glm::mat4& lightView, glm::vec3& lo, glm::vec3& hi, bool& wholeScene) const;
    void chooseSquare(glm::vec3 lo, glm::vec3 hi, bool wholeScene, const glm::vec3& toLight);
    // Marks receivers and casters against the square and returns the
    // nearest caster's depth.
    float markShadowItems(const glm::mat4& lightView, const glm::vec3& toLight, float zNear);
    // The square's near (far false) or far end, kept while it still holds
    // what is needed.
    void keepDepthEnd(float needed, bool far, bool wholeScene);

    int variantKey(const Item& item, bool shadows, ResourceCache& cache) const;
    void drawItem(const Item& item, int key, GLuint& boundTexture, GlFrameStats& stats);
    void drawItems(const std::vector<const Item*>& items, bool shadows, ResourceCache& cache,
                   GlFrameStats& stats);
    // What the kept picture of unchanged objects shows: the same key, the
    // same pixels and depths.
    std::uint64_t stillPictureKey(const Camera& camera, const RenderSettings& settings, glm::ivec2 viewport,
                                  bool shadows, const glm::mat4& lightViewProj) const;
    // Over the kept picture: the unchanged objects inside the rectangles
    // where something changes, then every changed opaque object.
    void drawChanges(bool shadows, GLuint shadowTexture, ResourceCache& cache, GlFrameStats& stats);
    // The pixels (x, y, width, height; rows bottom-up as GL counts them)
    // that points cover on screen; the whole viewport when one is behind
    // the eye.
    glm::ivec4 screenRect(const glm::vec3* points, int count, glm::ivec2 viewport) const;
    glm::ivec4 boxRect(glm::vec3 lo, glm::vec3 hi, glm::ivec2 viewport) const;
    // Fills changeRects_: the screen rectangles, none overlapping, that hold
    // every changed object, every shadow a moving caster can throw and every
    // transparent object drawn each frame; and sorts the transparent ones
    // into those kept in the picture (baked_) and those drawn each frame
    // (late_).
    void collectChangeRects(glm::ivec2 viewport, bool shadows);
    void addChangeRect(const glm::ivec4& r);
    bool addMovingShadowRects(glm::ivec2 viewport);
    void mergeChangeRects();
    void sortTransparentByRects(glm::ivec2 viewport);
    // Blended, in the order given (farthest first), without writing depth.
    void drawTransparent(const std::vector<const Item*>& items, bool shadows, ResourceCache& cache,
                         GlFrameStats& stats);

    // The lit program comes in variants, so a software rasteriser never
    // pays for a texture fetch, a shadow lookup or lighting that a draw does
    // not use: textured, unlit, shadowed, with vertex colours, glossy,
    // double-sided.
    static constexpr int kTextured = 1, kUnlit = 2, kShadowed = 4, kVertexColors = 8, kGlossy = 16,
                         kDoubleSided = 32, kHigh = 64, kVariants = 128;
    struct Variant {
        Program program;
        GLint model, normalMatrix, viewProj, lightViewProj, normalOffset, color, emission, shininess,
            specular, sunDirection, sunColor, ambientMid, ambientSlope, cameraPosition, fogColor, fogDensity,
            shadowStrength, shadowFade, shadowTexel;
        std::uint64_t frameStamp = 0;  // frame whose shared uniforms it holds
        bool tried = false;            // compiled (or failed to) already
    };
    struct FrameUniforms {
        glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
        float normalOffset = 0.0f;
        glm::vec3 toSun{0.0f, 1.0f, 0.0f}, sun{0.0f}, ambientMid{0.0f}, ambientSlope{0.0f}, eye{0.0f},
            fog{0.0f};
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
    // The sun's square (light space) in use; see shadowMatrix().
    struct ShadowSquare {
        float x0 = 0.0f, y0 = 0.0f;
        float side = 0.0f;  // > 0: chosen for the view and kept while it fits; < 0: covers the scene
        int mapSize = 0;
        glm::vec3 toLight{0.0f};
        float z0 = 0.0f, z1 = 0.0f;  // depth range, kept likewise once depthSet
        bool depthSet = false;
    };
    ShadowSquare shadowSquare_;
    int shadowSize_ = 0;
    std::uint64_t stillKey_ = 0;  // what stillMap_ holds; 0: nothing valid
    // The texels of frameMap_ that differ from stillMap_: where the moving
    // casters were drawn last. Empty with frameMapCurrent_ false: all of it.
    glm::ivec4 frameDirty_{0};  // x, y, width, height
    bool frameMapCurrent_ = false;
    std::unordered_map<const void*, Track> tracks_;

    // The picture (colours) of the unchanged opaque objects, lit
    // by the still casters' shadows alone, while the camera stands still.
    OffscreenTarget stillPicture_;
    std::uint64_t stillPictureKey_ = 0;  // what stillPicture_ shows
    std::uint64_t lastPictureKey_ = 0;   // last frame's key: kept once it repeats
    bool stillPictureValid_ = false;
    glm::vec3 toSun_{0.0f, 1.0f, 0.0f};
    float shadowReach_ = 0.0f;  // how far a shadow edge spreads, in metres

    std::vector<Item> items_;
    std::vector<const Item*> opaque_, transparent_, unchanged_, changed_, redrawn_;
    std::vector<glm::ivec4> changeRects_;
    // Transparent objects over the kept picture: part of it, or drawn each frame.
    std::vector<const Item*> baked_, late_;
    std::unordered_set<const void*> lateSticky_;  // renderers drawn late since the view was last new
    std::uint64_t lateView_ = 0;
    int cullState_ = -1;  // face culling as last set: -1 unknown, 0 off, 1 on
};

}  // namespace ww::gl

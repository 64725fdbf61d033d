// The sun's shadow maps: which square of the scene they cover, and keeping
// the still casters' map while only some casters move.

#include "platform/backends/gl/GlScenePass.h"

#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/gl/GlSceneMath.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ww::gl {

using scene::finite;
using scene::transformBounds;

bool ScenePass::ensureShadowMaps(int size) {
    size = std::clamp(size, 256, 4096);
    if (size == shadowSize_) return true;
    if (shadowSize_ < 0 && size == -shadowSize_) return false;  // failed at this size already
    stillKey_ = 0;
    if (makeShadowMap(stillMap_, size) && makeShadowMap(frameMap_, size)) {
        shadowSize_ = size;
        stillKey_ = 0;
        frameMapCurrent_ = false;
        return true;
    }
    Log::error("Renderer: a ", size, "x", size, " shadow map is not usable here; shadows are off");
    shadowSize_ = -size;
    return false;
}

bool ScenePass::makeShadowMap(ShadowMap& map, int size) {
    if (!map.texture) glGenTextures(1, &map.texture);
    if (!map.fbo) glGenFramebuffers(1, &map.fbo);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map nothing is known to shade: the border is the far plane.
#ifdef GL_CLAMP_TO_BORDER
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#else
    // No border colour in WebGL: the shader reads outside the map as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

bool ScenePass::shadowMatrix(const Camera& camera, float aspect, const RenderSettings& s,
                             glm::mat4& lightViewProj, float& texelWorld) {
    glm::vec3 toLight = -s.sunDirection;
    if (!(glm::length(toLight) > 1e-6f)) toLight = glm::vec3(0.0f, 1.0f, 0.0f);
    toLight = glm::normalize(toLight);
    const glm::vec3 up =
        std::fabs(toLight.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Fixed orientation, origin at the world origin: moving the camera only
    // shifts the box, which snaps to whole texels so shadow edges stand still.
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), -toLight, up);
    glm::vec3 lo, hi;
    bool wholeScene = false;
    if (!shadowBounds(camera, aspect, s, lightView, lo, hi, wholeScene)) return false;
    chooseSquare(lo, hi, wholeScene, toLight);
    // Depth range: the receivers, stretched towards the sun to every caster
    // that can throw a shadow into the square.
    keepDepthEnd(hi.z + 0.5f, true, wholeScene);
    keepDepthEnd(markShadowItems(lightView, toLight, lo.z) - 0.5f, false, wholeScene);
    const ShadowSquare& kept = shadowSquare_;
    const float side = std::fabs(kept.side);
    texelWorld = side / static_cast<float>(shadowSize_);
    lightViewProj =
        glm::orthoLH_NO(kept.x0, kept.x0 + side, kept.y0, kept.y0 + side, kept.z0, kept.z1) * lightView;
    return finite(lightViewProj);
}

// What needs shadows. A scene whose shadow-taking objects all fit within the
// shadow distance (a garage) is covered whole: the box then stays put however
// the camera moves, so still casters are drawn once. A larger one gets the
// visible part of the view up to the shadow distance.
bool ScenePass::shadowBounds(const Camera& camera, float aspect, const RenderSettings& s,
                             const glm::mat4& lightView, glm::vec3& lo, glm::vec3& hi,
                             bool& wholeScene) const {
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = glm::vec3(std::numeric_limits<float>::lowest());
    glm::vec3 visibleLo = lo, visibleHi = hi;
    for (const Item& item : items_) {
        if (item.material->unlit) continue;
        glm::vec3 l, h;
        transformBounds(lightView, item.worldMin, item.worldMax, l, h);
        lo = glm::min(lo, l);
        hi = glm::max(hi, h);
        if (item.visible) {
            visibleLo = glm::min(visibleLo, l);
            visibleHi = glm::max(visibleHi, h);
        }
    }
    if (!(visibleLo.x <= visibleHi.x)) return false;  // nothing in view takes a shadow
    const float reach = std::max(s.shadowDistance, 1.0f);
    wholeScene = !(hi.x - lo.x > reach || hi.y - lo.y > reach);
    if (wholeScene) return true;
    const Transform& t = camera.transform();
    const glm::vec3 eye = t.position(), forward = t.forward(), cameraUp = t.up(), right = t.right();
    const float tanV = std::tan(glm::radians(camera.verticalFovFor(aspect)) * 0.5f), tanH = tanV * aspect;
    const float farZ = std::max(std::min(camera.farPlane, s.shadowDistance), camera.nearPlane + 0.01f);
    glm::vec3 viewLo(std::numeric_limits<float>::max()), viewHi(std::numeric_limits<float>::lowest());
    for (float z : {camera.nearPlane, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec3 corner =
                    eye + forward * z + right * (sx * z * tanH) + cameraUp * (sy * z * tanV);
                const glm::vec3 l = glm::vec3(lightView * glm::vec4(corner, 1.0f));
                viewLo = glm::min(viewLo, l);
                viewHi = glm::max(viewHi, l);
            }
    lo = glm::max(viewLo, visibleLo);
    hi = glm::min(viewHi, visibleHi);
    return lo.x < hi.x && lo.y < hi.y && lo.z <= hi.z;
}

// A square whose side moves in 2 m steps, its corner on the texel grid: the
// map's texels stay put while the view turns and travels. Where the view
// picks the square, the last one stays while what is needed fits inside it
// and it is not much coarser than needed: a new square redraws every still
// caster, and a camera that turns or travels would otherwise ask for one
// every frame. A new one has room to spare.
void ScenePass::chooseSquare(glm::vec3 lo, glm::vec3 hi, bool wholeScene, const glm::vec3& toLight) {
    constexpr float kSideStep = 2.0f;
    const float needed = std::max(hi.x - lo.x, hi.y - lo.y);
    ShadowSquare& kept = shadowSquare_;
    if (kept.mapSize != shadowSize_ || kept.toLight != toLight)
        kept = ShadowSquare{0.0f, 0.0f, 0.0f, shadowSize_, toLight};
    const bool keep = !wholeScene && kept.side > 0.0f && lo.x >= kept.x0 && hi.x <= kept.x0 + kept.side &&
                      lo.y >= kept.y0 && hi.y <= kept.y0 + kept.side &&
                      kept.side <= 1.6f * std::max(needed, kSideStep);
    if (keep) return;
    const float margin = wholeScene ? 1.0f : 1.1f;
    const float side = std::max(kSideStep, std::ceil(needed * margin / kSideStep) * kSideStep);
    const float texel = side / static_cast<float>(shadowSize_);
    const glm::vec2 mid((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    kept.x0 = std::floor((mid.x - side * 0.5f) / texel) * texel;
    kept.y0 = std::floor((mid.y - side * 0.5f) / texel) * texel;
    kept.side = wholeScene ? -side : side;  // < 0: chosen by the scene, not kept for the view
}

float ScenePass::markShadowItems(const glm::mat4& lightView, const glm::vec3& toLight, float zNear) {
    const ShadowSquare& kept = shadowSquare_;
    const float side = std::fabs(kept.side);
    const float x0 = kept.x0, x1 = x0 + side, y0 = kept.y0, y1 = y0 + side;
    for (Item& item : items_) {
        glm::vec3 l, h;
        transformBounds(lightView, item.worldMin, item.worldMax, l, h);
        item.lightMin = l;
        item.lightMax = h;
        const bool inSquare = h.x >= x0 && l.x <= x1 && h.y >= y0 && l.y <= y1;
        // The shadow test is the dearest thing a pixel does: skip it where it
        // cannot change the result, outside the map or on a flat face turned
        // away from the sun (it gets no sunlight to take away).
        item.receivesShadow = inSquare && !item.material->unlit &&
                              !(item.mesh->flat && !item.material->doubleSided &&
                                glm::dot(glm::inverseTranspose(glm::mat3(item.model)) * item.mesh->flatNormal,
                                         toLight) <= 0.0f);
        if (!item.castsShadow) continue;
        if (!inSquare || l.z > kept.z1) {
            item.castsShadow = false;
            continue;
        }
        zNear = std::min(zNear, l.z);
    }
    return zNear;
}

// The ends snap outwards to whole steps and stay while they still hold what
// is needed (a mechanic breathing at the top of the range, a turning view),
// or the map of still casters would be drawn again every frame; a
// view-picked range gets room to spare when it moves. The far end comes
// first: casters beyond it are dropped before the near end is sought.
void ScenePass::keepDepthEnd(float needed, bool far, bool wholeScene) {
    constexpr float kSideStep = 2.0f, kDepthSlack = 8.0f;
    const float spare = wholeScene ? 0.0f : 4.0f;
    ShadowSquare& kept = shadowSquare_;
    if (far) {
        if (!(kept.depthSet && needed <= kept.z1 && kept.z1 - needed <= kDepthSlack))
            kept.z1 = std::ceil((needed + spare) / kSideStep) * kSideStep;
        return;
    }
    if (!(kept.depthSet && needed >= kept.z0 && needed - kept.z0 <= kDepthSlack))
        kept.z0 = std::floor((needed - spare) / kSideStep) * kSideStep;
    kept.depthSet = true;
}

// The sun's box and every still caster's identity and pose; never 0, the
// key of a map not drawn yet.
std::uint64_t ScenePass::stillCastersKey(const glm::mat4& lightViewProj, bool& moving) const {
    scene::Hasher h;
    h.add(lightViewProj), h.add(shadowSize_);
    moving = false;
    for (const Item& item : items_) {
        if (!item.castsShadow) continue;
        if (!item.still) {
            moving = true;
            continue;
        }
        h.add(item.source), h.add(item.mesh), h.add(item.model);
    }
    return h.key == 0 ? 1 : h.key;
}

GLuint ScenePass::renderShadows(const glm::mat4& lightViewProj, GlFrameStats& stats) {
    bool moving = false;
    const std::uint64_t key = stillCastersKey(lightViewProj, moving);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, shadowSize_, shadowSize_);
    if (key != stillKey_) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillMap_.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(lightViewProj, true, stats);
        stillKey_ = key;
        frameMapCurrent_ = false;
    }
    if (!moving) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        return stillMap_.texture;
    }
    updateFrameMap(lightViewProj, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    return frameMap_.texture;
}

// The frame's map is the still map plus the moving casters. Copying all of
// it each frame costs a software rasteriser as much as a shadow pass, so
// only the texels the moving casters covered last frame and cover now are
// put back from the still map and drawn over.
void ScenePass::updateFrameMap(const glm::mat4& lightViewProj, GlFrameStats& stats) {
    const glm::ivec4 now = movingCasterTexels(lightViewProj);
    const glm::ivec4 restore =
        frameMapCurrent_ ? unite(frameDirty_, now) : glm::ivec4(0, 0, shadowSize_, shadowSize_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillMap_.fbo);
#ifdef __EMSCRIPTEN__
    // OpenGL ES copies no depth texels into a texture: blit between the maps.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameMap_.fbo);
    if (restore.z > 0 && restore.w > 0) {
        const GLint x1 = restore.x + restore.z, y1 = restore.y + restore.w;
        glBlitFramebuffer(restore.x, restore.y, x1, y1, restore.x, restore.y, x1, y1, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
    }
#else
    glBindTexture(GL_TEXTURE_2D, frameMap_.texture);
    if (restore.z > 0 && restore.w > 0)
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, restore.x, restore.y, restore.x, restore.y, restore.z,
                            restore.w);
#endif
    glBindFramebuffer(GL_FRAMEBUFFER, frameMap_.fbo);
    if (now.z > 0 && now.w > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(now.x, now.y, now.z, now.w);
        drawCasters(lightViewProj, false, stats);
        glDisable(GL_SCISSOR_TEST);
    }
    frameDirty_ = now;
    frameMapCurrent_ = true;
}

// The shadow-map texels the moving casters' boxes fall on, with a texel to
// spare on each side for the filtering; x, y, width, height.
glm::ivec4 ScenePass::movingCasterTexels(const glm::mat4& lightViewProj) const {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Item& item : items_) {
        if (!item.castsShadow || item.still) continue;
        glm::vec3 l, h;
        transformBounds(lightViewProj, item.worldMin, item.worldMax, l, h);
        lo = glm::min(lo, glm::vec2(l));
        hi = glm::max(hi, glm::vec2(h));
    }
    if (lo.x > hi.x) return glm::ivec4(0);
    const float size = static_cast<float>(shadowSize_);
    const auto texel = [size](float ndc) { return (ndc * 0.5f + 0.5f) * size; };
    const int x0 = std::clamp(static_cast<int>(std::floor(texel(lo.x))) - 2, 0, shadowSize_);
    const int y0 = std::clamp(static_cast<int>(std::floor(texel(lo.y))) - 2, 0, shadowSize_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(texel(hi.x))) + 2, 0, shadowSize_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(texel(hi.y))) + 2, 0, shadowSize_);
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::ivec4 ScenePass::unite(const glm::ivec4& a, const glm::ivec4& b) {
    if (a.z <= 0 || a.w <= 0) return b;
    if (b.z <= 0 || b.w <= 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ScenePass::drawCasters(const glm::mat4& lightViewProj, bool still, GlFrameStats& stats) {
    // Both faces, pushed back a little: thin single-sided parts still cast.
    glDisable(GL_CULL_FACE);
    cullState_ = 0;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    current_ = -1;
    for (const Item& item : items_) {
        if (!item.castsShadow || item.still != still) continue;
        const glm::mat4 mvp = lightViewProj * item.model;
        glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace ww::gl

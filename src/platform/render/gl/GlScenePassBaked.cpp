// Light textures of large flat still receivers (a garage's floor): the still
// casters' shadow baked once into each, so those pixels sample one plain
// texture instead of comparing against the shadow map; only where a moving
// caster's shadow can fall do they compare.

#include "platform/render/gl/GlScenePass.h"

#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlSceneMath.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ww::gl {

namespace {

// Smaller surfaces are not worth a texture of their own: few pixels, and a
// bake each time the light changes.
constexpr float kMinBakedArea = 4.0f;  // square metres
constexpr int kMaxLightMapSide = 1024;

glm::ivec4 intersect(const glm::ivec4& a, const glm::ivec4& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return x1 > x0 && y1 > y0 ? glm::ivec4(x0, y0, x1 - x0, y1 - y0) : glm::ivec4(0);
}

void deleteLightMap(GLuint texture, GLuint fbo) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
}

}  // namespace

// Flat, facing along a world axis, standing still, taking the sun, in a
// square that covers the whole scene (so the bake holds while the view
// moves), and large. The texture spans the item's box in its plane at the
// shadow map's texel size.
bool ScenePass::bakeable(const Item& item, glm::mat4& worldToUv, glm::ivec2& size) const {
    if (!item.still || item.blended || item.material->unlit || !item.receivesShadow ||
        !item.mesh->flat || !(texelWorld_ > 0.0f))
        return false;
    const glm::vec3 n = glm::inverseTranspose(glm::mat3(item.model)) * item.mesh->flatNormal;
    if (!(glm::length(n) > 1e-6f)) return false;
    const glm::vec3 unit = glm::abs(glm::normalize(n));
    const int axis = unit.x > 0.999f ? 0 : unit.y > 0.999f ? 1 : unit.z > 0.999f ? 2 : -1;
    if (axis < 0) return false;
    const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
    const float eu = item.worldMax[u] - item.worldMin[u], ev = item.worldMax[v] - item.worldMin[v];
    if (!(eu * ev >= kMinBakedArea)) return false;
    const auto texels = [this](float extent) {
        return std::clamp(static_cast<int>(std::ceil(extent / texelWorld_)), 16, kMaxLightMapSide);
    };
    size = {texels(eu), texels(ev)};
    worldToUv = glm::mat4(0.0f);
    worldToUv[u][0] = 1.0f / eu;
    worldToUv[3][0] = -item.worldMin[u] / eu;
    worldToUv[v][1] = 1.0f / ev;
    worldToUv[3][1] = -item.worldMin[v] / ev;
    worldToUv[3][3] = 1.0f;
    return true;
}

// A texture holds the still casters' map as it was when baked: baked again
// whenever that map is drawn again (a still caster changed, started or
// stopped moving, the sun's square moved) or the receiver itself changed.
void ScenePass::bakeLightMaps(GlFrameStats& stats) {
    static int dbg = 0;
    if (dbg++ % 50 == 0) {
        int flat = 0, big = 0;
        for (const Item& item : items_) { flat += item.mesh->flat && item.still; big += item.mesh->flat && item.receivesShadow; }
        Log::info("DBG whole ", wholeSquare_, " key ", stillKey_, " side ", shadowSquare_.side, " flat still ", flat, " flat recv ", big, " texel ", texelWorld_);
    }
    for (Item& item : items_) {
        glm::mat4 worldToUv;
        glm::ivec2 size;
        if (!bakeable(item, worldToUv, size)) continue;
        scene::Hasher h;
        h.add(stillKey_), h.add(item.mesh), h.add(item.model), h.add(size), h.add(high_), h.add(frame_.normalOffset);
        LightMap& map = lightMaps_[item.source];
        if (map.key != h.key && !(std::getenv("XNOREBAKE") && map.key)) {
            map.key = 0;
            map.worldToUv = worldToUv;
            item.light = &map;
            if (!bakeLightMap(item, map, size, stats)) {
                item.light = nullptr;  // compared per pixel as without baking
                continue;
            }
            map.key = h.key;
        }
        item.light = &map;
    }
}

bool ScenePass::bakeLightMap(const Item& item, LightMap& map, glm::ivec2 size, GlFrameStats& stats) {
    if (map.size != size) {
        if (!map.texture) glGenTextures(1, &map.texture);
        if (!map.fbo) glGenFramebuffers(1, &map.fbo);
        glBindTexture(GL_TEXTURE_2D, map.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const GLint filter = std::getenv("XNEAREST") ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, map.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("Renderer: a ", size.x, "x", size.y, " light texture is not usable here; ",
                       "the floor's shadows are compared per pixel");
            deleteLightMap(map.texture, map.fbo);
            map = LightMap{};
            return false;
        }
        map.size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);  // seen from either side of its plane
    cullState_ = 0;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, stillMap_.texture);
    glActiveTexture(GL_TEXTURE0);
    GLuint bound = 0;
    GlFrameStats bakeStats;  // not draws of the view
    drawItem(item, kBake | (high_ ? kHigh : 0), bound, bakeStats);
    ++stats.lightBakes;
    return true;
}

void ScenePass::dropLightMaps() {
    std::erase_if(lightMaps_, [this](const auto& entry) {
        if (tracks_.count(entry.first)) return false;
        deleteLightMap(entry.second.texture, entry.second.fbo);
        return true;
    });
}

glm::ivec4 ScenePass::movingShadowRect(glm::ivec2 viewport) const {
    glm::ivec4 rect(0);
    for (const Item& caster : items_) {
        if (!caster.castsShadow || caster.still) continue;
        // A sun near the horizon throws shadows across the whole scene.
        if (toSun_.y < 0.05f) return glm::ivec4(0, 0, viewport.x, viewport.y);
        const glm::vec3 lo = caster.worldMin - shadowReach_, hi = caster.worldMax + shadowReach_;
        float lowest = lo.y;
        for (const Item& other : items_) {
            const bool underneath = other.lightMax.z > caster.lightMin.z &&
                                    other.lightMax.x >= caster.lightMin.x - shadowReach_ &&
                                    other.lightMin.x <= caster.lightMax.x + shadowReach_ &&
                                    other.lightMax.y >= caster.lightMin.y - shadowReach_ &&
                                    other.lightMin.y <= caster.lightMax.y + shadowReach_;
            if (underneath) lowest = std::min(lowest, other.worldMin.y);
        }
        const glm::vec3 drop = toSun_ * ((hi.y - lowest) / toSun_.y);
        glm::vec3 corners[16];
        for (int c = 0; c < 8; ++c) {
            corners[c] = glm::vec3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
            corners[c + 8] = corners[c] - drop;
        }
        rect = unite(rect, screenRect(corners, 16, viewport));
    }
    return rect;
}

// The clip less the moving shadows' rectangle is up to four pieces: below,
// above, left and right of it.
void ScenePass::drawBaked(const Item& item, int key, GLuint& boundTexture, GlFrameStats& stats) {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, item.light->texture);
    glActiveTexture(GL_TEXTURE0);
    const glm::ivec4 clip = clip_.z > 0 ? clip_ : glm::ivec4(0, 0, viewport_.x, viewport_.y);
    const glm::ivec4 hole = std::getenv("XNOHOLE") ? glm::ivec4(0) : intersect(clip, movingShadow_);
    if (hole.z <= 0) {
        drawItem(item, key | kBaked, boundTexture, stats);
        return;
    }
    const int clipTop = clip.y + clip.w, holeTop = hole.y + hole.w;
    const int clipRight = clip.x + clip.z, holeRight = hole.x + hole.z;
    const glm::ivec4 pieces[4] = {{clip.x, clip.y, clip.z, hole.y - clip.y},
                                  {clip.x, holeTop, clip.z, clipTop - holeTop},
                                  {clip.x, hole.y, hole.x - clip.x, hole.w},
                                  {holeRight, hole.y, clipRight - holeRight, hole.w}};
    glEnable(GL_SCISSOR_TEST);
    for (const glm::ivec4& piece : pieces) {
        if (piece.z <= 0 || piece.w <= 0) continue;
        glScissor(piece.x, piece.y, piece.z, piece.w);
        drawItem(item, key | kBaked, boundTexture, stats);
    }
    glScissor(hole.x, hole.y, hole.z, hole.w);
    drawItem(item, key, boundTexture, stats);
    if (clip_.z > 0)
        glScissor(clip_.x, clip_.y, clip_.z, clip_.w);
    else
        glDisable(GL_SCISSOR_TEST);
}

}  // namespace ww::gl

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
#include <limits>
#include <utility>
#include <vector>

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
    for (Item& item : items_) {
        glm::mat4 worldToUv;
        glm::ivec2 size;
        if (!bakeable(item, worldToUv, size)) continue;
        scene::Hasher h;
        h.add(stillKey_), h.add(item.mesh), h.add(item.model), h.add(size), h.add(high_), h.add(frame_.normalOffset);
        LightMap& map = lightMaps_[item.source];
        if (map.key != h.key) {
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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
    findShadedPatches(item, map);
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

// Patches of 4x4 texels, each grown by a texel for the filtering: one a
// still shadow reaches in any texel is shaded.
void ScenePass::findShadedPatches(const Item& item, LightMap& map) {
    const glm::ivec2 size = map.size;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    map.shaded.clear();
    // The plane: world = lo + uv.x · along u + uv.y · along v.
    const glm::vec3 lo = item.worldMin, extent = item.worldMax - item.worldMin;
    int u = -1, v = -1;
    for (int a = 0; a < 3; ++a)
        if (map.worldToUv[a][0] != 0.0f) u = a;
        else if (map.worldToUv[a][1] != 0.0f) v = a;
    if (u < 0 || v < 0) return;
    const auto world = [&](int x, int y) {
        glm::vec3 p = lo;
        p[u] += extent[u] * static_cast<float>(std::clamp(x, 0, size.x)) / static_cast<float>(size.x);
        p[v] += extent[v] * static_cast<float>(std::clamp(y, 0, size.y)) / static_cast<float>(size.y);
        return p;
    };
    constexpr int kPatch = 4;
    for (int y0 = 0; y0 < size.y; y0 += kPatch)
        for (int x0 = 0; x0 < size.x; x0 += kPatch) {
            bool shaded = false;
            for (int y = std::max(y0 - 1, 0); y < std::min(y0 + kPatch + 1, size.y) && !shaded; ++y)
                for (int x = std::max(x0 - 1, 0); x < std::min(x0 + kPatch + 1, size.x); ++x)
                    if (texels[(static_cast<std::size_t>(y) * size.x + x) * 4] < 255) {
                        shaded = true;
                        break;
                    }
            if (!shaded) continue;
            for (const glm::ivec2 c : {glm::ivec2(x0, y0), glm::ivec2(x0 + kPatch, y0), glm::ivec2(x0, y0 + kPatch),
                                       glm::ivec2(x0 + kPatch, y0 + kPatch)})
                map.shaded.push_back(world(c.x, c.y));
        }
}

void ScenePass::findLitTiles(LightMap& map) {
    constexpr int kTile = 80;
    const int columns = (viewport_.x + kTile - 1) / kTile, rows = (viewport_.y + kTile - 1) / kTile;
    std::vector<std::uint8_t> shaded(static_cast<std::size_t>(columns) * rows, 0);
    for (std::size_t i = 0; i + 4 <= map.shaded.size(); i += 4) {
        // The patch cut where it passes behind the eye: the part in front.
        glm::vec3 front[8];
        int n = 0;
        constexpr int kRound[4] = {0, 1, 3, 2};
        for (int c = 0; c < 4; ++c) {
            const glm::vec3 a = map.shaded[i + kRound[c]], b = map.shaded[i + kRound[(c + 1) % 4]];
            const float wa = (viewProj_ * glm::vec4(a, 1.0f)).w - 1e-3f, wb = (viewProj_ * glm::vec4(b, 1.0f)).w - 1e-3f;
            if (wa >= 0.0f) front[n++] = a;
            if ((wa >= 0.0f) != (wb >= 0.0f)) front[n++] = a + (b - a) * (wa / (wa - wb));
        }
        if (n == 0) continue;
        const glm::ivec4 r = screenRect(front, n, viewport_);
        if (r.z <= 0 || r.w <= 0) continue;
        for (int y = r.y / kTile; y <= (r.y + r.w - 1) / kTile && y < rows; ++y)
            for (int x = r.x / kTile; x <= (r.x + r.z - 1) / kTile && x < columns; ++x)
                shaded[static_cast<std::size_t>(y) * columns + x] = 1;
    }
    // Runs of like tiles along each row; a row whose runs match the one
    // below it extends that row's rectangles upwards.
    map.litRects.clear();
    map.shadedRects.clear();
    std::vector<std::pair<glm::ivec4, bool>> below, row;
    const auto flush = [&map](const std::vector<std::pair<glm::ivec4, bool>>& runs) {
        for (const auto& [rect, isShaded] : runs) (isShaded ? map.shadedRects : map.litRects).push_back(rect);
    };
    for (int y = 0; y < rows; ++y) {
        row.clear();
        const int top = std::min((y + 1) * kTile, viewport_.y);
        for (int x = 0; x < columns;) {
            const bool isShaded = shaded[static_cast<std::size_t>(y) * columns + x];
            int end = x + 1;
            while (end < columns && bool(shaded[static_cast<std::size_t>(y) * columns + end]) == isShaded) ++end;
            row.push_back({{x * kTile, y * kTile, std::min(end * kTile, viewport_.x) - x * kTile, top - y * kTile},
                           isShaded});
            x = end;
        }
        const bool same = row.size() == below.size() &&
                          std::equal(row.begin(), row.end(), below.begin(), [](const auto& a, const auto& b) {
                              return a.second == b.second && a.first.x == b.first.x && a.first.z == b.first.z;
                          });
        if (same) {
            for (auto& run : below) run.first.w = top - run.first.y;
            continue;
        }
        flush(below);
        below = row;
    }
    flush(below);
}

namespace {

// `r` less `hole`: up to four pieces, below, above, left and right of it.
int subtract(const glm::ivec4& r, const glm::ivec4& hole, glm::ivec4 out[4]) {
    const glm::ivec4 h = intersect(r, hole);
    if (h.z <= 0) {
        out[0] = r;
        return 1;
    }
    const glm::ivec4 pieces[4] = {{r.x, r.y, r.z, h.y - r.y},
                                  {r.x, h.y + h.w, r.z, r.y + r.w - (h.y + h.w)},
                                  {r.x, h.y, h.x - r.x, h.w},
                                  {h.x + h.z, h.y, r.x + r.z - (h.x + h.z), h.w}};
    int n = 0;
    for (const glm::ivec4& p : pieces)
        if (p.z > 0 && p.w > 0) out[n++] = p;
    return n;
}

}  // namespace

void ScenePass::drawBaked(const Item& item, int key, GLuint& boundTexture, GlFrameStats& stats) {
    const glm::ivec4 clip = clip_.z > 0 ? clip_ : glm::ivec4(0, 0, viewport_.x, viewport_.y);
    const glm::ivec4 hole = intersect(clip, movingShadow_);
    const LightMap& map = *item.light;
    glEnable(GL_SCISSOR_TEST);
    const auto drawIn = [&](const std::vector<glm::ivec4>& rects, int variant) {
        for (const glm::ivec4& rect : rects) {
            glm::ivec4 pieces[4];
            const int n = subtract(intersect(rect, clip), hole, pieces);
            for (int i = 0; i < n; ++i) {
                if (pieces[i].z <= 0 || pieces[i].w <= 0) continue;
                glScissor(pieces[i].x, pieces[i].y, pieces[i].z, pieces[i].w);
                drawItem(item, variant, boundTexture, stats);
            }
        }
    };
    drawIn(map.litRects, key & ~kShadowed);
    drawIn(map.shadedRects, key);
    if (hole.z > 0) {
        glScissor(hole.x, hole.y, hole.z, hole.w);
        drawItem(item, key, boundTexture, stats);
    }
    if (clip_.z > 0)
        glScissor(clip_.x, clip_.y, clip_.z, clip_.w);
    else
        glDisable(GL_SCISSOR_TEST);
}

}  // namespace ww::gl

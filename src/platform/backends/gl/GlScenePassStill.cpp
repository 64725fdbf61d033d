// The kept picture of what stood still: its key, the screen rectangles
// where something changes, and drawing the changes over it.

#include "platform/backends/gl/GlScenePass.h"

#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/gl/GlSceneMath.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ww::gl {

using scene::Hasher;
using scene::hashMaterial;
using scene::hashSettings;

std::uint64_t ScenePass::stillPictureKey(const Camera& camera, const RenderSettings& s, glm::ivec2 viewport,
                                         bool shadows, const glm::mat4& lightViewProj) const {
    Hasher h;
    h.add(viewport), h.add(high_), h.add(viewProj_), h.add(camera.clearColor),
        h.add(camera.transform().position());
    hashSettings(h, s);
    h.add(shadows), h.add(lightViewProj), h.add(stillKey_), h.add(shadowSize_);
    for (const std::vector<const Item*>* list : {&unchanged_, &baked_}) {
        h.add(list->size());
        for (const Item* item : *list) {
            h.add(item->source), h.add(item->mesh), h.add(item->model), h.add(item->texture),
                h.add(item->receivesShadow);
            hashMaterial(h, *item->material);
        }
    }
    return h.key;
}

glm::ivec4 ScenePass::screenRect(const glm::vec3* points, int count, glm::ivec2 viewport) const {
    const glm::ivec4 whole(0, 0, viewport.x, viewport.y);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < count; ++i) {
        const glm::vec4 clip = viewProj_ * glm::vec4(points[i], 1.0f);
        if (!(clip.w > 1e-4f)) return whole;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return glm::ivec4(0);
    // A pixel to spare on each side for rasterisation rounding.
    const auto pixel = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    const int x0 = std::clamp(static_cast<int>(std::floor(pixel(lo.x, viewport.x))) - 1, 0, viewport.x);
    const int y0 = std::clamp(static_cast<int>(std::floor(pixel(lo.y, viewport.y))) - 1, 0, viewport.y);
    const int x1 = std::clamp(static_cast<int>(std::ceil(pixel(hi.x, viewport.x))) + 1, 0, viewport.x);
    const int y1 = std::clamp(static_cast<int>(std::ceil(pixel(hi.y, viewport.y))) + 1, 0, viewport.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::ivec4 ScenePass::boxRect(glm::vec3 lo, glm::vec3 hi, glm::ivec2 viewport) const {
    glm::vec3 corners[8];
    for (int c = 0; c < 8; ++c)
        corners[c] = glm::vec3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
    return screenRect(corners, 8, viewport);
}

namespace {

bool overlap(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

void ScenePass::addChangeRect(const glm::ivec4& r) {
    if (r.z > 0 && r.w > 0) changeRects_.push_back(r);
}

void ScenePass::collectChangeRects(glm::ivec2 viewport, bool shadows) {
    for (Item& item : items_)
        if (item.visible) item.screen = boxRect(item.worldMin, item.worldMax, viewport);
    changeRects_.clear();
    // Every changed object: drawn over the kept picture, it needs the
    // unchanged objects' depths around it.
    for (const Item* item : changed_) addChangeRect(item->screen);
    for (const Item* item : transparent_)
        if (!item->unchanged) addChangeRect(item->screen);
    if (shadows && !addMovingShadowRects(viewport)) return;
    mergeChangeRects();
    sortTransparentByRects(viewport);
}

// Where a moving caster's shadow can fall: its box swept away from the sun
// down to the lowest object the sweep meets. False when that is the whole
// screen (the rectangles are then just the viewport).
bool ScenePass::addMovingShadowRects(glm::ivec2 viewport) {
    for (const Item& caster : items_) {
        if (!caster.castsShadow || caster.still) continue;
        // A sun near the horizon throws shadows across the whole scene.
        if (toSun_.y < 0.05f) {
            changeRects_.assign(1, glm::ivec4(0, 0, viewport.x, viewport.y));
            return false;
        }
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
        addChangeRect(screenRect(corners, 16, viewport));
    }
    return true;
}

// Overlapping rectangles become one, so no pixel is drawn twice.
void ScenePass::mergeChangeRects() {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < changeRects_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < changeRects_.size(); ++j)
                if (overlap(changeRects_[i], changeRects_[j])) {
                    changeRects_[i] = unite(changeRects_[i], changeRects_[j]);
                    changeRects_.erase(changeRects_.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
}

// An unchanged see-through object clear of every rectangle is part of the
// kept picture; one that a rectangle touches is drawn every frame, and its
// own rectangle may touch another. Once drawn every frame it stays so while
// the view stays: a mover going to and fro beside it must not make the
// picture be drawn again each time.
void ScenePass::sortTransparentByRects(glm::ivec2 viewport) {
    Hasher view;
    view.add(viewProj_), view.add(viewport);
    if (view.key != lateView_) lateSticky_.clear();
    lateView_ = view.key;
    baked_.clear();
    late_.clear();
    std::vector<bool> drawnLate(transparent_.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < transparent_.size(); ++i) {
            const Item* item = transparent_[i];
            if (drawnLate[i]) continue;
            const glm::ivec4& r = item->screen;
            const bool touched = !item->unchanged || lateSticky_.count(item->source) ||
                                 std::any_of(changeRects_.begin(), changeRects_.end(),
                                             [&r](const glm::ivec4& c) { return overlap(r, c); });
            if (!touched) continue;
            drawnLate[i] = true;
            lateSticky_.insert(item->source);
            if (item->unchanged) {
                addChangeRect(r);
                grew = true;
            }
        }
        mergeChangeRects();
    }
    for (std::size_t i = 0; i < transparent_.size(); ++i)
        (drawnLate[i] ? late_ : baked_).push_back(transparent_[i]);
}

void ScenePass::drawChanges(bool shadows, GLuint shadowTexture, ResourceCache& cache, GlFrameStats& stats) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    // The kept picture has colours only: depths are made again, by the
    // unchanged objects, only inside the rectangles where something is
    // drawn over them. Copying depth as well would cost a software
    // rasteriser more than that.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const glm::ivec4& rect : changeRects_) {
        redrawn_.clear();
        for (const Item* item : unchanged_)
            if (overlap(item->screen, rect)) redrawn_.push_back(item);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        drawItems(redrawn_, shadows, cache, stats);
    }
    glDisable(GL_SCISSOR_TEST);
    drawItems(changed_, shadows, cache, stats);
}

}  // namespace ww::gl

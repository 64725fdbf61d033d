/*
 * Turns anchors, offsets and scales into window pixels. spaceOf() climbs from an object to its
 * canvas, and on the way back each RectTransform narrows the space through childSpace(), which
 * takes its rect from rectIn() and multiplies the scale. Anchors are fractions of the parent's
 * rect, while offsets and sizes are reference pixels that need the parent's scale. No result is
 * kept, so a changed field shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace ww {

RectTransform& RectTransform::place(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 position, glm::vec2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

RectTransform& RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return place(anchor, anchor, position, size);
}

// A margin of 6 gives a sizeDelta of -12. rectIn() shares that out by the pivot, so the inset is
// even on both sides only while the pivot is at the centre.
RectTransform& RectTransform::stretch(float margin) {
    return place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, glm::vec2(-2.0f * margin));
}

// The sign is dropped so that a negative local scale can't turn the rect inside out.
glm::vec2 RectTransform::ownScale() const {
    const glm::vec3 s = transform().localScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

UIRect RectTransform::rectIn(const UISpace& parent) const {
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 cornerMin = parent.rect.min + anchorMin * parentSize;
    const glm::vec2 cornerMax = parent.rect.min + anchorMax * parentSize;
    const glm::vec2 offset = anchoredPosition + glm::vec2(transform().localPosition());
    // With a parent 800 wide at x = 0, scale 2, anchors and pivot at 0.5, a position of 10 and a
    // sizeDelta of 100, the pivot lands at 400 + 20 = 420 and the rect runs from 320 to 520.
    const glm::vec2 pivotPoint = cornerMin + (cornerMax - cornerMin) * pivot + offset * parent.scale;
    // A negative size (anchors crossed, or a shrink past zero) draws nothing
    // rather than an inside-out rect.
    const glm::vec2 size = glm::max(cornerMax - cornerMin + sizeDelta * parent.scale, glm::vec2(0.0f)) *
                           fitFactor(parent) * ownScale();
    UIRect r;
    r.min = pivotPoint - size * pivot;
    r.max = r.min + size;
    return r;
}

float RectTransform::fitFactor(const UISpace& parent) const {
    if (!shrinkToFit) return 1.0f;
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta * parent.scale;
    float f = 1.0f;
    if (size.x > parentSize.x && size.x > 0.0f) f = std::min(f, parentSize.x / size.x);
    if (size.y > parentSize.y && size.y > 0.0f) f = std::min(f, parentSize.y / size.y);
    return f;
}

// For a rect 600 pixels wide, a minimum of 400 and a scale of 2, the factor is 600 / 800 = 0.75.
// The children then get scale 1.5, at which the rect measures exactly 400 reference pixels.
float RectTransform::roomFactor(const UIRect& rect, float scale) const {
    float f = 1.0f;
    const glm::vec2 size = rect.size();
    if (minimumSize.x > 0.0f && scale > 0.0f) f = std::min(f, size.x / (minimumSize.x * scale));
    if (minimumSize.y > 0.0f && scale > 0.0f) f = std::min(f, size.y / (minimumSize.y * scale));
    return f;
}

UISpace RectTransform::childSpace(const UISpace& parent) const {
    const glm::vec2 s = ownScale();
    // Children's reference pixels follow the smaller of the two scales, so a
    // squashed dialog never grows its text.
    const UIRect rect = rectIn(parent);
    const float scale = parent.scale * fitFactor(parent) * std::min(s.x, s.y);
    return {rect, scale * roomFactor(rect, scale)};
}

UISpace RectTransform::canvasSpace(const Canvas& canvas, glm::vec2 windowSize) {
    return {{{0.0f, 0.0f}, windowSize}, canvas.scaleFactorFor(windowSize)};
}

UISpace RectTransform::spaceOf(const SceneObject& object, glm::vec2 windowSize) {
    // A Canvas ends the climb, so even one nested under other objects starts again from the whole
    // window.
    if (const Canvas* canvas = object.getComponent<Canvas>()) return canvasSpace(*canvas, windowSize);
    const SceneObject* parent = object.parentObject();
    const UISpace parentSpace =
        parent ? spaceOf(*parent, windowSize) : UISpace{{{0.0f, 0.0f}, windowSize}, 1.0f};
    if (const RectTransform* rt = object.getComponent<RectTransform>()) return rt->childSpace(parentSpace);
    return parentSpace;
}

UIRect RectTransform::screenRectFor(glm::vec2 windowSize) const {
    if (object().getComponent<Canvas>()) return {{0.0f, 0.0f}, windowSize};
    const SceneObject* parent = object().parentObject();
    const UISpace parentSpace =
        parent ? spaceOf(*parent, windowSize) : UISpace{{{0.0f, 0.0f}, windowSize}, 1.0f};
    return rectIn(parentSpace);
}

UIRect RectTransform::screenRect() const { return screenRectFor(engine().input().windowSize()); }

float RectTransform::screenScaleFor(glm::vec2 windowSize) const {
    return spaceOf(object(), windowSize).scale;
}

}  // namespace ww

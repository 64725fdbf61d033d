/*
 * Maps a pointer's place along the track to a value and shows that value through the anchors of
 * the fill and handle. Pointer input and setValue both pass through store, which clamps, redraws
 * and reports whether the value changed; bindings run only if it did. dragPointer_ holds the id of
 * the pointer in charge, or -1.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace ww {

Slider::Slider(const Slider& other)
    : Component(other),
      PointerHandler(other),
      interactable(other.interactable),
      minValue(other.minValue),
      maxValue(other.maxValue),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      onValueChanged(other.onValueChanged),
      value_(other.value_) {}

bool Slider::store(float v) {
    if (std::isnan(v)) {
        Log::warn("Slider on '", object().name(), "': value NaN refused; it stays ", value_);
        return false;
    }
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Stopping at an equal value also ends the loop when a binding sets the slider to the value it
    // was just given.
    if (v == value_) return false;
    value_ = v;
    updateVisuals();
    return true;
}

void Slider::setValue(float v) {
    if (!store(v)) return;
    const OpArg arg = OpArg::real(value_);
    invokeBindings(onValueChanged, object(), &arg);
}

void Slider::setValueWithoutNotify(float v) {
    store(v);
    // Needed even when store changed nothing, since the range or the rects may have been set after
    // the last update.
    updateVisuals();
}

ControlState Slider::state() const {
    if (!interactable) return ControlState::disabled;
    if (dragging()) return ControlState::pressed;
    if (focused) return ControlState::focused;
    return hovered ? ControlState::hovered : ControlState::normal;
}

float Slider::normalizedValue() const {
    // A reversed range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    const float range = maxValue - minValue;
    if (range == 0.0f) return 0.0f;
    return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::setFromPointer(glm::vec2 p) {
    const RectTransform* track = object().getComponent<RectTransform>();
    if (!track) return;
    const UIRect r = track->screenRect();
    const float width = r.size().x;
    if (width <= 0.0f) return;
    const float t = std::clamp((p.x - r.min.x) / width, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::pointerDown(const PointerEvent& event) {
    // The first pointer keeps the slider; a second finger is ignored until it lifts.
    if (!interactable || dragPointer_ >= 0) return;
    dragPointer_ = event.pointerId;
    setFromPointer(event.position);
}

void Slider::pointerDrag(const PointerEvent& event) {
    if (event.pointerId != dragPointer_ || !interactable) return;
    setFromPointer(event.position);
}

// Interactable is not checked here, so a drag still ends if the slider was disabled during it.
void Slider::pointerUp(const PointerEvent& event) {
    if (event.pointerId == dragPointer_) dragPointer_ = -1;
}

void Slider::onEnable() { updateVisuals(); }

}  // namespace ww

#pragma once
// A horizontal slider: its own rect is the track, minValue at the left edge
// and maxValue at the right. A pointer that goes down on it (or on its
// handle, a child) sets the value under the pointer and keeps setting it
// while it drags. The fill and handle rects, when set, are moved to show the
// value: the fill's right anchor and the handle's anchors follow it.
//
// onValueChanged bindings receive the new value as OpArg::real(value) when
// they carry no argument of their own (operations taking nothing are fine:
// they ignore it and read value()).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBinding.h"
#include "platform/ui/UIStyle.h"

namespace ww {

class Slider : public Component, public PointerHandler {
public:
    Slider() = default;
    Slider(const Slider& other);  // a copy is not being dragged

    bool interactable = true;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIBindings onValueChanged;
    // Keyboard or gamepad focus (FocusNavigator).
    bool focused = false;
    // The mouse is over its track or handle (UISystem).
    bool hovered = false;

    // The handle shows it in the style of UIStyle.h: disabled, else pressed
    // (being dragged), else focused, else hovered, else normal.
    ControlState state() const;
    bool dragging() const { return dragPointer_ >= 0; }

    float value() const { return value_; }
    // Clamps to minValue..maxValue; runs onValueChanged when the value moved.
    // NaN is refused with a log line.
    void setValue(float value);
    // Same, without running the bindings (scene set-up).
    void setValueWithoutNotify(float value);
    // The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;

    void pointerDown(const PointerEvent& event) override;
    void pointerDrag(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event) override;

protected:
    void onEnable() override;

private:
    bool store(float value);
    void setFromPointer(glm::vec2 windowPoint);
    void updateVisuals();

    float value_ = 0.0f;
    int dragPointer_ = -1;
};

}  // namespace ww

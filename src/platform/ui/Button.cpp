/*
 * Turns pointer events into press, release and click bindings by keeping a list of the pointers
 * that hold the button. onPress runs when the list gains its first entry and onRelease when it
 * empties, whatever `interactable` says by then.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

namespace ww {

// Members left out here keep their defaults, so a new field that copies should carry must be added
// to this list.
Button::Button(const Button& other)
    : Component(other),
      PointerHandler(other),
      interactable(other.interactable),
      onClick(other.onClick),
      onPress(other.onPress),
      onRelease(other.onRelease),
      targetGraphic(other.targetGraphic),
      showsState(other.showsState),
      selected(other.selected) {}

ControlState Button::state() const {
    if (!interactable) return ControlState::disabled;
    if (pressed()) return ControlState::pressed;
    if (focused) return ControlState::focused;
    return hovered ? ControlState::hovered : ControlState::normal;
}

Graphic* Button::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object().getComponent<Graphic>();
}

void Button::pointerDown(const PointerEvent& event) {
    if (!interactable) return;
    if (std::find(pressingPointers_.begin(), pressingPointers_.end(), event.pointerId) !=
        pressingPointers_.end())
        return;
    pressingPointers_.push_back(event.pointerId);
    if (pressingPointers_.size() == 1) invokeBindings(onPress, object());
}

void Button::pointerUp(const PointerEvent& event) {
    auto it = std::find(pressingPointers_.begin(), pressingPointers_.end(), event.pointerId);
    if (it == pressingPointers_.end()) return;
    // Removed before the bindings run, so that they no longer see this pointer as pressing.
    pressingPointers_.erase(it);
    // The object may be destroyed by a binding; hold a reference across them.
    Ref<Button> self(this);
    if (pressingPointers_.empty()) invokeBindings(onRelease, object());
    // `self` is tested first, since the members after it cannot be read once a binding has
    // destroyed the button.
    if (self && event.overHandler && interactable && isActiveAndEnabled()) invokeBindings(onClick, object());
}

}  // namespace ww

#pragma once
// A pressable control. Its events run bound operations (see UIBinding.h):
//
//   onPress    a pointer went down on it while it is interactable (only the
//              first of several fingers on the same button counts)
//   onRelease  the pointer(s) that pressed it lifted, wherever they are by
//              then, even if the button was hidden or made non-interactable
//              meanwhile: every onPress gets exactly one onRelease
//   onClick    a pressing pointer lifted over this same button while it is
//              still active and interactable; runs after onRelease
//
// A non-interactable button still blocks pointers (its graphic is hit) but
// reacts to nothing. Its target graphic shows the button's state in the one
// style of UIStyle.h (hovered, pressed, focused, disabled, selected).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIBinding.h"
#include "platform/ui/UIStyle.h"

#include <glm/glm.hpp>

#include <vector>

namespace ww {

class Button : public Component, public PointerHandler {
public:
    Button() = default;
    Button(const Button& other);  // a copy starts unpressed and unfocused

    bool interactable = true;
    UIBindings onClick;
    UIBindings onPress;
    UIBindings onRelease;

    // The graphic that shows the state; when empty, the Graphic on the
    // button's own object.
    Ref<Graphic> targetGraphic;
    // False for a control that is not one to the player (a pad that only
    // stops taps from reaching what lies under it): it is drawn as it is.
    bool showsState = true;
    // The chosen one of a set (ChoiceMark): framed whatever its state.
    bool selected = false;
    // Keyboard or gamepad focus (FocusNavigator).
    bool focused = false;
    // The mouse is over it (UISystem, from the mouse's position).
    bool hovered = false;

    bool pressed() const { return !pressingPointers_.empty(); }
    // disabled, else pressed, else focused, else hovered, else normal.
    ControlState state() const;
    // What state() multiplies the target graphic's colour by.
    glm::vec4 currentTint() const { return UIStyle::standard().tint(state()); }
    Graphic* tintTarget() const;

    void pointerDown(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event) override;

private:
    std::vector<int> pressingPointers_;
};

}  // namespace ww

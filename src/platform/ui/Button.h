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
// reacts to nothing. The target graphic is tinted while pressed or disabled.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIBinding.h"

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

    // The graphic the tint applies to; when empty, the Graphic on the
    // button's own object.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Keyboard or gamepad focus (FocusNavigator): brighter, so it is seen.
    glm::vec4 focusedColor{1.8f, 1.8f, 1.8f, 1.0f};
    bool focused = false;

    bool pressed() const { return !pressingPointers_.empty(); }
    // Multiplies the target graphic's colour when drawn.
    glm::vec4 currentTint() const;
    Graphic* tintTarget() const;

    void pointerDown(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event) override;

private:
    std::vector<int> pressingPointers_;
};

}  // namespace ww

#pragma once
// Keys and gamepad buttons that work a Button on the same object as a
// pointer would: going down presses it (onPress), coming up releases it
// (onRelease, then onClick while the button is still shown and
// interactable). So a held key holds a tool button, as a held finger does.
//
// Only a fresh press counts: a key already held when the button comes on
// screen (the Enter that closed one dialog, as the next one opens) does
// nothing until it is let go and pressed again. Several buttons may share a
// key as long as only one of them is shown at a time.
//
// The controls are those of `action` (an ActionMap name, so a player's
// rebinding takes effect at once) plus any fixed `keys` and `gamepadButtons`.

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerHandler.h"

#include <string>
#include <vector>

namespace ww {

class ButtonShortcut : public Component, public InputFollower {
public:
    ButtonShortcut() = default;
    // A copy has the same keys and starts unpressed, with a pointer of its own.
    ButtonShortcut(const ButtonShortcut& other)
        : Component(other),
          InputFollower(other),
          action(other.action),
          keys(other.keys),
          gamepadButtons(other.gamepadButtons) {}

    std::string action;
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepadButtons;

    void followInput(const Input& input) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool held(const Input& input, bool pads) const;
    bool wentDown(const Input& input, bool pads) const;
    // A gamepad button of this shortcut that a menu focus does not work
    // (Start, not A or the D-pad) is held / went down.
    bool padBesideFocus(const Input& input, bool wentDown) const;
    void letGo(bool overButton);

    bool wasHeld_ = true;  // until seen up, a press is not fresh
    bool pressing_ = false;
    int pointerId_ = 0;
};

}  // namespace ww

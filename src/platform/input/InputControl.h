#pragma once
// One physical control a player can bind to an action: a keyboard key or a
// gamepad button. Keys are named as SDL names them ("W", "Up", "Return",
// "Left Shift", "Space"; "Enter" is also understood for "Return"), gamepad
// buttons as "Gamepad A", "Gamepad Start", "Gamepad DPad Up" and so on.
// Names compare without regard to case.
//
// `code()` is the number a binding is stored under in the preference store:
// keys keep their Key value, gamepad buttons are 1000 plus theirs, and 0 is
// no control. Stored numbers must never change meaning (see Key in Input.h).

#include "platform/input/Keys.h"

#include <optional>
#include <string>
#include <string_view>

namespace ww {

class Input;

struct InputControl {
    enum class Kind { key, gamepad };

    Kind kind = Kind::key;
    Key key = Key::Unknown;
    GamepadButton pad = GamepadButton::A;

    static InputControl ofKey(Key k) { return {Kind::key, k, GamepadButton::A}; }
    static InputControl ofPad(GamepadButton b) { return {Kind::gamepad, Key::Unknown, b}; }

    // The control named `name`, if there is one.
    static std::optional<InputControl> fromName(std::string_view name);
    // The control stored as `code`, if that number names one.
    static std::optional<InputControl> fromCode(int code);

    std::string name() const;
    int code() const;
    bool isKey() const { return kind == Kind::key; }
    bool held(const Input& input) const;
    bool wentDown(const Input& input) const;

    bool operator==(const InputControl& other) const;
};

}  // namespace ww

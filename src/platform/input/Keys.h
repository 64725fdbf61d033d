#pragma once
// The keyboard keys and gamepad controls the game knows.

namespace ww {

// Key values are stored in the preference store as bindings (InputControl::code):
// never reorder them; add new keys just before Count.
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Space, Enter, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl,
    Up, Down, Left, Right, F1, F11, F12,
    // Later additions go last: stored bindings keep the numbers of the keys above.
    F2, F3, F4, F5, F6, F7, F8, F9, F10, LeftAlt, RightAlt, Insert, Delete, Home, End, PageUp, PageDown,
    Comma, Period, Slash, Semicolon, Apostrophe, LeftBracket, RightBracket, Minus, Equals, Backslash, Backquote,
    Count
};

enum class GamepadButton { A, B, X, Y, LeftBumper, RightBumper, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace ww

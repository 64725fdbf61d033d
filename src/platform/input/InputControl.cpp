/*
 * Translates a bindable control between its name, its stored number and the kind-plus-value form
 * the game queries. fromName and fromCode return nullopt for input they don't recognise, while
 * name and code go the other way. Letters and digits are computed from their position in the Key
 * enum, other keys are looked up in a table, and gamepad buttons index a second table. The order
 * of both enums is therefore part of the logic here.
 */
#include "platform/input/InputControl.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace ww {
namespace {

// Key codes run from 1 to 80, so button codes, now 1000 to 1011, cannot collide with them.
constexpr int kPadCodeBase = 1000;

// Stored bindings hold these numbers.
static_assert(static_cast<int>(Key::A) == 1 && static_cast<int>(Key::Num0) == 27);
// This line and the next pin both ends of a run, so a key inserted inside one fails to compile
// instead of shifting saved bindings.
static_assert(static_cast<int>(Key::Escape) == 37 && static_cast<int>(Key::F12) == 52);
static_assert(static_cast<int>(Key::F2) == 53 && static_cast<int>(Key::Backquote) == 80);

using KeyName = std::pair<Key, std::string_view>;

// Non-letter, non-digit keys by their SDL names.
constexpr std::array<KeyName, 47> kNamedKeys{{
    {Key::Escape, "Escape"},
    {Key::Space, "Space"},
    {Key::Enter, "Return"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::LeftShift, "Left Shift"},
    {Key::RightShift, "Right Shift"},
    {Key::LeftCtrl, "Left Ctrl"},
    {Key::RightCtrl, "Right Ctrl"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::LeftAlt, "Left Alt"},
    {Key::RightAlt, "Right Alt"},
    {Key::Insert, "Insert"},
    {Key::Delete, "Delete"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::Comma, ","},
    {Key::Period, "."},
    {Key::Slash, "/"},
    {Key::Semicolon, ";"},
    {Key::Apostrophe, "'"},
    {Key::LeftBracket, "["},
    {Key::RightBracket, "]"},
    {Key::Minus, "-"},
    {Key::Equals, "="},
    {Key::Backslash, "\\"},
    {Key::Backquote, "`"},
    {Key::Enter, "Enter"},
    {Key::Enter, "Keypad Enter"},
    {Key::Unknown, ""},
}};

// Indexed by the button's enum value, so the names must stay in GamepadButton order.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kPadNames{
    "Gamepad A",
    "Gamepad B",
    "Gamepad X",
    "Gamepad Y",
    "Gamepad Left Shoulder",
    "Gamepad Right Shoulder",
    "Gamepad Back",
    "Gamepad Start",
    "Gamepad DPad Up",
    "Gamepad DPad Down",
    "Gamepad DPad Left",
    "Gamepad DPad Right"};

// The size check comes first because std::equal takes no end for `b` and would read past a shorter
// one.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int keyIndex(Key k) { return static_cast<int>(k); }

}  // namespace

// A single letter or digit is worked out by offset: "w" becomes 'W', 22 past 'A', so Key 1 + 22 =
// 23. Other single characters, such as ",", fall through to the table.
std::optional<InputControl> InputControl::fromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return ofKey(static_cast<Key>(keyIndex(Key::A) + (c - 'A')));
        if (c >= '0' && c <= '9') return ofKey(static_cast<Key>(keyIndex(Key::Num0) + (c - '0')));
    }
    for (const auto& [key, keyName] : kNamedKeys)
        if (key != Key::Unknown && sameText(keyName, name)) return ofKey(key);
    for (std::size_t i = 0; i < kPadNames.size(); ++i)
        if (sameText(kPadNames[i], name)) return ofPad(static_cast<GamepadButton>(i));
    return std::nullopt;
}

// 1007 gives Start and 80 gives Backquote; 0, 81 and 1012 lie outside both ranges and give
// nullopt.
std::optional<InputControl> InputControl::fromCode(int code) {
    if (code >= kPadCodeBase && code < kPadCodeBase + static_cast<int>(GamepadButton::Count))
        return ofPad(static_cast<GamepadButton>(code - kPadCodeBase));
    if (code > keyIndex(Key::Unknown) && code < keyIndex(Key::Count)) return ofKey(static_cast<Key>(code));
    return std::nullopt;
}

std::string InputControl::name() const {
    if (kind == Kind::gamepad) return std::string(kPadNames[static_cast<std::size_t>(pad)]);
    if (key >= Key::A && key <= Key::Z)
        return std::string(1, static_cast<char>('A' + (keyIndex(key) - keyIndex(Key::A))));
    if (key >= Key::Num0 && key <= Key::Num9)
        return std::string(1, static_cast<char>('0' + (keyIndex(key) - keyIndex(Key::Num0))));
    // The first match wins, so Key::Enter is reported as "Return"; its later rows serve only as
    // aliases for fromName.
    for (const auto& [k, keyName] : kNamedKeys)
        if (k == key) return std::string(keyName);
    return "Unknown";
}

int InputControl::code() const {
    return kind == Kind::gamepad ? kPadCodeBase + static_cast<int>(pad) : keyIndex(key);
}

bool InputControl::held(const Input& input) const {
    return kind == Kind::gamepad ? input.gamepadButton(pad) : input.key(key);
}

bool InputControl::wentDown(const Input& input) const {
    return kind == Kind::gamepad ? input.gamepadButtonDown(pad) : input.keyDown(key);
}

// Only the field that `kind` selects is compared; a leftover value in the other one does not
// matter.
bool InputControl::operator==(const InputControl& other) const {
    return kind == other.kind && (kind == Kind::gamepad ? pad == other.pad : key == other.key);
}

}  // namespace ww

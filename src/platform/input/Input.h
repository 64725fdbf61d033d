#pragma once
// Keys, named buttons, pointers (mouse and touches) and the gamepad.
//
// The window backend and the injection calls feed events in between frames;
// Engine::frame() calls beginFrame() first, which turns what happened since
// the last frame into this frame's "went down" / "went up" flags. A press and
// release between two frames still counts as having gone down.
//
// Keys and gamepad buttons are read through actions (ActionMap): the
// player may rebind them. Named buttons, as the game reads them, are the
// actions "jump", "fly", "run" and "sprint":
//   "Jump"   Space, gamepad A        "Fly"    F, gamepad Y
//   "Run"    R, gamepad X            "Sprint" Left Shift, gamepad right bumper
// (the defaults). The on-screen joystick also follows the walk actions and
// the left stick.

#include "platform/input/ActionMap.h"
#include "platform/input/Keys.h"

#include <glm/glm.hpp>

#include <array>
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

namespace ww {

// What the player last used: on-screen touch controls are for touch alone.
enum class InputDevice { none, keyboardMouse, touch, gamepad };

// One finger or the mouse's left button. The mouse is pointer id 0.
struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};  // window pixels, origin top-left
    glm::vec2 delta{0.0f};     // movement since the last frame
    bool down = false;         // touching / button held
    bool wentDown = false;     // this frame
    bool wentUp = false;       // this frame; the pointer is dropped next frame
};

class Input {
public:
    static constexpr int kMousePointer = 0;

    // Game-side queries; the running engine's input is Engine::input(). The
    // engine owns the input, so input/ knows nothing of core/.
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }
    bool button(std::string_view name) const;      // held
    bool buttonDown(std::string_view name) const;  // went down this frame
    // Actions by their ActionMap name, through the bindings in use.
    bool action(std::string_view name) const { return actions_.held(name, *this); }
    bool actionDown(std::string_view name) const { return actions_.wentDown(name, *this); }
    const ActionMap& actions() const { return actions_; }
    ActionMap& actions() { return actions_; }
    // The first key or gamepad button that went down this frame, if any (for
    // a player choosing a new binding).
    std::optional<InputControl> controlWentDown() const;
    bool gamepadButton(GamepadButton b) const { return padHeld_[static_cast<int>(b)]; }
    bool gamepadButtonDown(GamepadButton b) const { return padDown_[static_cast<int>(b)]; }  // this frame
    // Dead zone applied; y is up-positive for sticks.
    float gamepadAxis(GamepadAxis a) const;
    // A game controller is plugged in (the window backend follows SDL's
    // added / removed events).
    bool gamepadConnected() const { return gamepadConnected_; }
    // How many times the pad the player was using has been pulled out since
    // the start: a change means it went away, even during frames the reader
    // did not run (an advert on screen).
    long gamepadLosses() const { return gamepadLosses_; }
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(int id) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    // A mouse pointer is over the window and was the last input: it moved
    // there, and no touch, leave, key press or gamepad use has come since
    // (until it moves again). Hover highlights follow it only then, so a
    // resting system pointer marks nothing for a keyboard, pad or touch player.
    bool mouseHovering() const { return mouseHovering_ && !hoverHeldBack_; }
    float scrollDelta() const { return scrollThisFrame_; }
    glm::vec2 windowSize() const { return windowSize_; }
    // The device of the latest key press, mouse click or move, touch, gamepad
    // button press or stick push past half way; none before the first.
    InputDevice lastDevice() const { return lastDevice_; }

    // Event feed: the window backend, tests and the autoplay bot use exactly
    // these, so a test presses what a player presses.
    void pressKey(Key k);
    void releaseKey(Key k);
    // `device` says what the press counts as for lastDevice(); by default the
    // mouse pointer is the mouse and any other id a finger.
    void pointerDown(int id, glm::vec2 position, InputDevice device = InputDevice::none);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position);
    void mouseMove(glm::vec2 position);
    void mouseLeave() { mouseHovering_ = false; }
    void scroll(float amount) { scrollPending_ += amount; }
    void setGamepadButton(GamepadButton b, bool held);
    void setGamepadAxis(GamepadAxis a, float value);
    void setGamepadConnected(bool connected) { gamepadConnected_ = connected; }
    // The pad in use went away: whatever it held lets go, and
    // gamepadLosses() counts it. `othersLeft`: another pad stays connected.
    void gamepadUnplugged(bool othersLeft);
    // Lets go of every gamepad button and axis (another pad takes over).
    void releaseGamepad();
    void setWindowSize(glm::vec2 size) { windowSize_ = size; }
    // Lets go of everything (window focus lost).
    void releaseAll();

    void beginFrame();

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kPad = static_cast<std::size_t>(GamepadButton::Count);

    // The action behind a named button, or an empty view.
    static std::string_view actionOf(std::string_view buttonName);

    ActionMap actions_;

    std::bitset<kKeys> held_, down_, up_, pendingDown_, pendingUp_;
    std::bitset<kPad> padHeld_, padDown_, padPendingDown_;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    bool gamepadConnected_ = false;
    long gamepadLosses_ = 0;
    InputDevice lastDevice_ = InputDevice::none;

    struct PendingPointer {
        Pointer state;
        bool pendingDown = false;
        bool pendingUp = false;
        glm::vec2 lastFramePosition{0.0f};
    };
    std::vector<PendingPointer> pending_;
    std::vector<Pointer> pointers_;
    glm::vec2 mousePosition_{0.0f};
    bool mouseHovering_ = false;
    bool hoverHeldBack_ = false;  // another device was used since the mouse last moved
    glm::vec2 windowSize_{1280.0f, 720.0f};
    float scrollPending_ = 0.0f, scrollThisFrame_ = 0.0f;
};

}  // namespace ww

/*
 * Collects input events between frames and turns them into per-frame answers. Feed calls change
 * held keys, held buttons and axes at once, but put presses, key releases, pointer changes and
 * scrolling in pending state. beginFrame moves that state into the sets and the pointer list that
 * the per-frame queries read, then clears the pending flags for the next round. It must therefore
 * run once per frame, before the game asks what went down.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace ww {

std::string_view Input::actionOf(std::string_view buttonName) {
    if (buttonName == "Jump") return "jump";
    if (buttonName == "Fly") return "fly";
    if (buttonName == "Run") return "run";
    if (buttonName == "Sprint") return "sprint";
    return {};
}

bool Input::button(std::string_view name) const {
    const std::string_view a = actionOf(name);
    return !a.empty() && action(a);
}

bool Input::buttonDown(std::string_view name) const {
    const std::string_view a = actionOf(name);
    return !a.empty() && actionDown(a);
}

std::optional<InputControl> Input::controlWentDown() const {
    // Starts at 1 to pass over Key::Unknown. With several down in one frame the lowest enum value
    // wins, not the earliest press, and keys come before gamepad buttons.
    for (std::size_t i = 1; i < kKeys; ++i)
        if (down_[i]) return InputControl::ofKey(static_cast<Key>(i));
    for (std::size_t i = 0; i < kPad; ++i)
        if (padDown_[i]) return InputControl::ofPad(static_cast<GamepadButton>(i));
    return std::nullopt;
}

float Input::gamepadAxis(GamepadAxis a) const {
    constexpr float kDeadZone = 0.15f;
    const float v = axes_[static_cast<std::size_t>(a)];
    // An axis at 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and -1 stays -1. Without the rescaling
    // the output would jump from 0 to 0.15 at the edge of the dead zone.
    if (std::fabs(v) < kDeadZone) return 0.0f;
    // Rescale so the output still spans the full range past the dead zone.
    return std::copysign((std::fabs(v) - kDeadZone) / (1.0f - kDeadZone), v);
}

// The result points into pointers_, which beginFrame refills, so it must not be kept across
// frames.
const Pointer* Input::pointer(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::pressKey(Key k) {
    if (k == Key::Unknown || k == Key::Count) return;
    lastDevice_ = InputDevice::keyboardMouse;
    hoverHeldBack_ = true;
    // Tested before held_ is set, so a repeated press of a key still held raises no second down
    // flag.
    if (!held_[index(k)]) pendingDown_.set(index(k));
    held_.set(index(k));
}

void Input::releaseKey(Key k) {
    if (k == Key::Unknown || k == Key::Count) return;
    // A pending down flag stays set, so a tap between frames shows as both down and up with the
    // key not held.
    if (held_[index(k)]) pendingUp_.set(index(k));
    held_.reset(index(k));
}

void Input::setGamepadButton(GamepadButton b, bool isHeld) {
    const auto i = static_cast<std::size_t>(b);
    if (isHeld && !padHeld_[i]) padPendingDown_.set(i);
    if (isHeld) {
        lastDevice_ = InputDevice::gamepad;
        hoverHeldBack_ = true;
    }
    padHeld_[i] = isHeld;
}

void Input::setGamepadAxis(GamepadAxis a, float value) {
    axes_[static_cast<std::size_t>(a)] = std::clamp(value, -1.0f, 1.0f);
    // Half way, so that a resting stick's drift never takes the touch controls away.
    if (std::abs(value) > 0.5f) {
        lastDevice_ = InputDevice::gamepad;
        hoverHeldBack_ = true;
    }
}

void Input::pointerDown(int id, glm::vec2 position, InputDevice device) {
    if (device == InputDevice::none)
        device = id == kMousePointer ? InputDevice::keyboardMouse : InputDevice::touch;
    lastDevice_ = device;
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const PendingPointer& p) { return p.state.id == id; });
    // A new pointer starts with lastFramePosition at the press point, so its first delta holds
    // only movement made since the press.
    if (it == pending_.end()) {
        pending_.push_back({});
        it = pending_.end() - 1;
        it->state.id = id;
        it->lastFramePosition = position;
    }
    it->state.position = position;
    if (!it->state.down) it->pendingDown = true;
    it->state.down = true;
    if (id == kMousePointer) {
        mousePosition_ = position;
        hoverHeldBack_ = false;
    } else {
        mouseHovering_ = false;  // a finger: nothing hovers on a touch screen
    }
}

void Input::pointerMove(int id, glm::vec2 position) {
    for (auto& p : pending_)
        if (p.state.id == id) p.state.position = position;
    if (id == kMousePointer) mousePosition_ = position;
}

void Input::pointerUp(int id, glm::vec2 position) {
    for (auto& p : pending_) {
        if (p.state.id != id) continue;
        p.state.position = position;
        if (p.state.down) p.pendingUp = true;
        p.state.down = false;
    }
    if (id == kMousePointer) mousePosition_ = position;
}

void Input::mouseMove(glm::vec2 position) {
    // A report of the same position is no sign of use, so it leaves lastDevice_ and the hover
    // block alone.
    if (position != mousePosition_) {
        lastDevice_ = InputDevice::keyboardMouse;
        hoverHeldBack_ = false;
    }
    mousePosition_ = position;
    mouseHovering_ = true;
    pointerMove(kMousePointer, position);
}

void Input::releaseGamepad() {
    padHeld_.reset();
    axes_.fill(0.0f);
}

void Input::gamepadUnplugged(bool othersLeft) {
    releaseGamepad();
    gamepadConnected_ = othersLeft;
    ++gamepadLosses_;
}

void Input::releaseAll() {
    // Goes through releaseKey and pointerUp so that up flags are raised as for real releases.
    // pointerUp edits entries in place, which the loop over pending_ below relies on.
    for (std::size_t i = 0; i < kKeys; ++i)
        if (held_[i]) releaseKey(static_cast<Key>(i));
    for (auto& p : pending_)
        if (p.state.down) pointerUp(p.state.id, p.state.position);
    releaseGamepad();
}

void Input::beginFrame() {
    down_ = pendingDown_;
    up_ = pendingUp_;
    pendingDown_.reset();
    pendingUp_.reset();
    padDown_ = padPendingDown_;
    padPendingDown_.reset();
    scrollThisFrame_ = scrollPending_;
    scrollPending_ = 0.0f;

    // A pointer that went up last frame is gone now; one that went down and
    // up between frames is reported once with both flags.
    std::erase_if(pending_,
                  [](const PendingPointer& p) { return !p.state.down && !p.pendingUp && !p.pendingDown; });
    pointers_.clear();
    for (auto& p : pending_) {
        Pointer out = p.state;
        out.wentDown = p.pendingDown;
        out.wentUp = p.pendingUp;
        // Measured before lastFramePosition moves on: x at 100 last frame, then moved to 104 and
        // 110, gives a delta of 10.
        out.delta = p.state.position - p.lastFramePosition;
        p.lastFramePosition = p.state.position;
        p.pendingDown = p.pendingUp = false;
        pointers_.push_back(out);
    }
}

}  // namespace ww

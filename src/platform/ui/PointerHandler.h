#pragma once
// What the UI system delivers to the element a pointer went down on.
//
// A pointer (the mouse's left button or one finger) that goes down on a
// raycast-target graphic is captured by the nearest PointerHandler on that
// graphic's object or its parents, and every later event of that pointer
// goes to the same handler until it lifts, wherever it moves. Each pointer is
// tracked on its own, so one finger can hold a tool button while another
// drags the joystick.

#include <glm/glm.hpp>

namespace ww {

class Input;

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // window pixels, origin top-left, y down
    glm::vec2 delta{0.0f};          // movement since the last frame, window pixels
    glm::vec2 pressPosition{0.0f};  // where this pointer went down
    // pointerUp only: the pointer lifted over the handler that captured it
    // (its topmost hit climbs to that same handler). A click needs this.
    bool overHandler = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The pointer went down on this element (it is active and enabled).
    virtual void pointerDown(const PointerEvent& event) = 0;
    // The captured pointer moved; only delivered while this element is active
    // and enabled.
    virtual void pointerDrag(const PointerEvent& /*event*/) {}
    // The captured pointer lifted (or vanished, or is being reused by a new
    // press). Delivered whenever the handler still exists, even if it has been
    // hidden meanwhile, so every pointerDown is paired with one pointerUp.
    virtual void pointerUp(const PointerEvent& /*event*/) {}
};

// A UI element that reads keys or the gamepad in the same phase as pointers,
// so its values are settled before any component's everyFrame reads them
// (the joystick's WASD and left-stick following). Registered with
// UISystem::addFollower while it is active.
class InputFollower {
public:
    virtual ~InputFollower() = default;
    virtual void followInput(const Input& input) = 0;
};

}  // namespace ww

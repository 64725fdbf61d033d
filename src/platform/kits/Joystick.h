#pragma once
// The on-screen joystick: a UI object (RectTransform + background Image,
// below a Canvas) with the handle as a child whose RectTransform is anchored
// at the background's centre.
//
// A finger or the mouse that goes down on the background (or the handle)
// deflects it: the handle follows the pointer, held within `movementRange`
// reference pixels of the centre, and the axes are the offset divided by the
// range (a circle: a full diagonal gives about 0.71 on each axis). A press
// elsewhere never moves it, and other fingers are left to the rest of the UI.
//
// When no finger drags it, it follows WASD / the arrow keys (-1, 0 or +1 per
// axis) and, failing those, the gamepad's left stick past its dead zone. A
// key tapped for less than `minKeyHold` seconds holds the stick that long,
// so a tap moves a step a player can aim with rather than a twitch.
//
// Letting go (finger lifted, keys released, stick centred) returns the handle
// to the centre and sets joystickUp, but leaves the axes at their last
// reading, as the game expects; release() also zeroes them. Hiding the
// object lets go of a dragging finger in the same way.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <span>

namespace ww {

class Joystick : public Component, public PointerHandler, public InputFollower {
public:
    Joystick() = default;
    Joystick(const Joystick& other);  // a copy is not being held

    // Deflection, -1..1: right and up (forward) are positive.
    float horizontalJoyStick_Movement = 0.0f;
    float verticalJoyStick_Movement = 0.0f;
    // False while something holds the stick, true once it is let go. The game
    // writes it too (hiding the stick sets it).
    bool joystickUp = true;
    float movementRange = 75.0f;  // reference pixels from the centre to full deflection
    float minKeyHold = 0.0f;      // game seconds a key tap holds the stick at least
    // The handle; when empty at creation, the RectTransform of child 0.
    Ref<RectTransform> handle;

    // Returns the stick to rest: handle centred, axes 0, joystickUp true, and
    // a finger still on it is ignored until it lifts. Also the operation "release".
    void release();

    // Which input holds the stick now.
    enum class Source { none, pointer, keys, gamepad };
    Source source() const { return source_; }

    std::span<const Operation> operations() const override;

    void pointerDown(const PointerEvent& event) override;
    void pointerDrag(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event) override;
    void followInput(const Input& input) override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void deflectToward(glm::vec2 windowPoint);
    void hold(glm::vec2 axes, Source source);
    void letGo();
    void placeHandle(glm::vec2 axes);

    Source source_ = Source::none;
    int pointerId_ = -1;
    // The keys' direction and when it was first held (game seconds): a tap
    // shorter than minKeyHold keeps it until then.
    glm::vec2 keyAxes_{0.0f};
    double keysSince_ = 0.0;
};

}  // namespace ww

/*
 * Merges three inputs into one pair of axes and a handle position. Pointer events arrive through
 * pointerDown, pointerDrag and pointerUp, while followInput polls keys and gamepad. Each
 * deflection goes through hold and each return to rest through letGo, which keep source_,
 * joystickUp and the handle in step. While pointerId_ names a finger, followInput returns at once,
 * so polled input cannot take the stick from a drag.
 */
#include "platform/kits/Joystick.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

#include <cmath>

namespace ww {

Joystick::Joystick(const Joystick& other)
    : Component(other),
      PointerHandler(other),
      InputFollower(other),
      horizontalJoyStick_Movement(other.horizontalJoyStick_Movement),
      verticalJoyStick_Movement(other.verticalJoyStick_Movement),
      movementRange(other.movementRange),
      handle(other.handle) {}

std::span<const Operation> Joystick::operations() const {
    static constexpr Operation ops[] = {
        op<&Joystick::release>("release"),
    };
    return ops;
}

void Joystick::onCreate() {
    if (handle) return;
    if (object().transform().childCount() == 0) return;
    if (auto* rt = object().transform().children()[0]->object().getComponent<RectTransform>())
        handle.reset(rt);
}

void Joystick::onEnable() { engine().service<UISystem>().addFollower(*this); }

void Joystick::onDisable() {
    // The service may already be gone here, so it is looked up with a null check, unlike in
    // onEnable.
    if (UISystem* ui = engine().findService<UISystem>()) ui->removeFollower(*this);
    if (source_ != Source::none) letGo();
    pointerId_ = -1;
}

void Joystick::placeHandle(glm::vec2 axes) {
    // Screen y runs down, the vertical axis up.
    if (RectTransform* h = handle.get()) h->anchoredPosition = glm::vec2(axes.x, -axes.y) * movementRange;
}

void Joystick::hold(glm::vec2 axes, Source source) {
    source_ = source;
    horizontalJoyStick_Movement = axes.x;
    verticalJoyStick_Movement = axes.y;
    joystickUp = false;
    placeHandle(axes);
}

void Joystick::letGo() {
    source_ = Source::none;
    joystickUp = true;
    placeHandle({0.0f, 0.0f});
}

void Joystick::release() {
    horizontalJoyStick_Movement = 0.0f;
    verticalJoyStick_Movement = 0.0f;
    letGo();
    // A finger still on the stick stays ignored until it lifts: releasing
    // hands control back to the game, not to that finger.
    pointerId_ = -1;
}

void Joystick::deflectToward(glm::vec2 p) {
    const RectTransform* rt = object().getComponent<RectTransform>();
    // Written as a negated comparison so that NaN is refused along with zero and negative ranges,
    // before the division below.
    if (!rt || !(movementRange > 0.0f)) return;
    const glm::vec2 window = engine().input().windowSize();
    const glm::vec2 centre = rt->screenRectFor(window).center();
    const float scale = rt->screenScaleFor(window);
    if (!(scale > 0.0f)) return;
    // With a range of 75 and a scale of 2, a pointer 150 window pixels right of the centre gives
    // 1.0; at 300 it gives 2.0, cut back to 1.0 below.
    glm::vec2 offset = (p - centre) / (scale * movementRange);
    offset.y = -offset.y;
    const float length = glm::length(offset);
    if (length > 1.0f) offset /= length;
    hold(offset, Source::pointer);
}

void Joystick::pointerDown(const PointerEvent& e) {
    if (pointerId_ >= 0) return;  // one finger steers; others are ignored
    pointerId_ = e.pointerId;
    deflectToward(e.position);
}

void Joystick::pointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointerId_) deflectToward(e.position);
}

void Joystick::pointerUp(const PointerEvent& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = -1;
    // A press that never deflected the stick has nothing to let go.
    if (source_ == Source::pointer) letGo();
}

void Joystick::followInput(const Input& in) {
    if (pointerId_ >= 0) return;
    const bool right = in.action("walk_right"), left = in.action("walk_left");
    const bool forward = in.action("walk_forward"), back = in.action("walk_back");
    const float kx = static_cast<float>(right - left);
    const float ky = static_cast<float>(forward - back);
    // Opposite keys cancel to 0 on their axis but still count as held, so joystickUp stays false.
    const bool anyKey = right || left || forward || back;
    const double now = engine().gameTime();
    if (anyKey) {
        const glm::vec2 k{kx, ky};
        // A change of direction restarts the minimum hold, so each new direction gets its full
        // time.
        if (source_ != Source::keys || k != keyAxes_) keysSince_ = now;
        keyAxes_ = k;
        hold(k, Source::keys);
        // Keep the handle on the rim for a diagonal instead of past it.
        placeHandle(glm::length(k) > 1.0f ? k / glm::length(k) : k);
        return;
    }
    // With minKeyHold 0.2, a key pressed at 10.0 and lifted at 10.05 keeps the stick until 10.2,
    // and the gamepad waits too.
    if (source_ == Source::keys && now - keysSince_ < static_cast<double>(minKeyHold)) return;
    const glm::vec2 stick{in.gamepadAxis(GamepadAxis::LeftX), in.gamepadAxis(GamepadAxis::LeftY)};
    if (in.gamepadConnected() && stick != glm::vec2(0.0f)) {
        const float length = glm::length(stick);
        hold(length > 1.0f ? stick / length : stick, Source::gamepad);
        return;
    }
    // Runs only on the change from held to free, so an idle stick doesn't overwrite a joystickUp
    // the game has set.
    if (source_ == Source::keys || source_ == Source::gamepad) letGo();
}

}  // namespace ww

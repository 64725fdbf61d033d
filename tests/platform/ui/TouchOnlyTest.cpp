/*
 * These tests drive a joystick object carrying TouchOnly with one kind of input after another and
 * check whether its graphics are still active and enabled. Each input is followed by a frame,
 * since the component gets to react only when the engine runs. They also check that hiding the
 * graphics leaves the joystick's own key handling, and graphics disabled by other code, as they
 * were.
 */
#include "platform/ui/TouchOnly.h"

#include "platform/input/Input.h"
#include "platform/kits/Joystick.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

// A joystick (ring and knob) drawn for touch alone, at the top-left corner.
class TouchOnlyTest : public UITest {
protected:
    TouchOnlyTest() {
        stick = &element("Stick", {0.0f, 0.0f}, {200.0f, 200.0f});
        ring = &stick->addComponent<Image>();
        SceneObject& knob = engine.createObject("Knob", stick);
        knob.addComponent<RectTransform>().place({0.5f, 0.5f}, glm::vec2(0.0f), {80.0f, 80.0f});
        knobImage = &knob.addComponent<Image>();
        joystick = &stick->addComponent<Joystick>();
        touchOnly = &stick->addComponent<TouchOnly>();
        frame();
    }
    // Both the ring and the child knob must show, so hiding only the graphic on the component's
    // own object would not pass.
    bool drawn() const { return ring->isActiveAndEnabled() && knobImage->isActiveAndEnabled(); }
    void tap(int id, glm::vec2 at) {
        engine.input().pointerDown(id, at);
        frame();
        engine.input().pointerUp(id, at);
        frame();
    }

    SceneObject* stick = nullptr;
    Image* ring = nullptr;
    Image* knobImage = nullptr;
    Joystick* joystick = nullptr;
    TouchOnly* touchOnly = nullptr;
};

TEST_F(TouchOnlyTest, HiddenByEachKindOfNonTouchInputAndBackWithTheFirstTouch) {
    EXPECT_TRUE(drawn()) << "before any input the touch controls show";
    const std::function<void(Input&)> nonTouch[] = {
        [](Input& in) { in.pressKey(Key::W); },
        [](Input& in) {
            in.pointerDown(Input::kMousePointer, {600.0f, 400.0f});
        },
        [](Input& in) {
            in.mouseMove({700.0f, 420.0f});
        },
        [](Input& in) { in.setGamepadButton(GamepadButton::A, true); },
        [](Input& in) { in.setGamepadAxis(GamepadAxis::LeftX, 0.9f); },
    };
    // Every round ends with the controls showing again, so each input has to hide them by itself.
    for (std::size_t i = 0; i < std::size(nonTouch); ++i) {
        nonTouch[i](engine.input());
        frame();
        EXPECT_FALSE(drawn()) << "input " << i;
        // (100, 100) is the centre of the 200x200 stick.
        EXPECT_FALSE(ui().raycast({100.0f, 100.0f})) << "input " << i << ": a hidden stick takes no pointer";
        engine.input().releaseAll();
        // The axis is set back to rest so that the 0.9 push of the last case cannot count as fresh
        // gamepad input during the tap.
        engine.input().setGamepadAxis(GamepadAxis::LeftX, 0.0f);
        tap(3, {900.0f, 600.0f});  // a finger elsewhere
        EXPECT_TRUE(drawn()) << "after input " << i;
    }
}

TEST_F(TouchOnlyTest, TheHiddenJoystickStillFollowsTheKeys) {
    engine.input().pressKey(Key::D);
    frame();

    EXPECT_FALSE(drawn());
    EXPECT_FALSE(joystick->joystickUp);
    EXPECT_FLOAT_EQ(joystick->horizontalJoyStick_Movement, 1.0f);
}

TEST_F(TouchOnlyTest, AStickAtRestOrAGraphicDisabledElsewhereIsLeftAlone) {
    engine.input().setGamepadAxis(GamepadAxis::LeftX, 0.3f);  // drift, not a push
    frame();
    EXPECT_TRUE(drawn());

    // The knob is disabled before the key hides the controls. After the tap brings them back the
    // ring must be enabled and the knob not, so showing again may not simply enable every graphic.
    knobImage->setEnabled(false);  // someone else's choice
    engine.input().pressKey(Key::W);
    frame();
    tap(2, {900.0f, 600.0f});
    EXPECT_TRUE(ring->enabled());
    EXPECT_FALSE(knobImage->enabled());
}

}  // namespace
}  // namespace ww::test

/*
 * Drives an on-screen joystick with simulated fingers, keys and a gamepad, and checks its two
 * axes, its handle and its joystickUp flag. Offsets from the centre are divided by the 75 px
 * range, and the vertical axis is flipped because screen y grows downwards. Several tests bring in
 * two kinds of input or several fingers, to settle which one steers. Letting go and releasing are
 * kept apart: the first leaves the axes at their last value, the second sets them to zero.
 */
#include "platform/kits/Joystick.h"

#include "../ui/UITestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ww::test {
namespace {

// Joystick at the bottom left: background 200x200 centred on (200, 520),
// handle anchored at its centre, full deflection 75 px from the centre.
class JoystickTest : public UITest {
protected:
    JoystickTest() {
        // The corner (100, 420) plus half of the 200 px size gives the centre (200, 520) that the
        // tests measure from.
        SceneObject& background = element("joystick", {100.0f, 420.0f}, {200.0f, 200.0f});
        background.addComponent<Image>();
        SceneObject& knob = engine.createObject("handle", &background);
        knob.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
        knob.addComponent<Image>();
        // Nothing in the fixture assigns stick->handle, so handlePosition() relies on the joystick
        // having picked up the knob itself.
        stick = &background.addComponent<Joystick>();
        stick->movementRange = 75.0f;
    }
    glm::vec2 axes() const { return {stick->horizontalJoyStick_Movement, stick->verticalJoyStick_Movement}; }
    glm::vec2 handlePosition() const { return stick->handle->anchoredPosition; }

    const glm::vec2 centre{200.0f, 520.0f};
    Joystick* stick = nullptr;
};

void expectAxes(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(JoystickTest, DragInsideDeflectsByOffsetOverRange) {
    down(1, centre + glm::vec2(10.0f, 0.0f));
    EXPECT_FALSE(stick->joystickUp);
    expectAxes(axes(), {10.0f / 75.0f, 0.0f});

    struct Case {
        glm::vec2 offset;
        glm::vec2 axes;
    };
    // Each axis of a full diagonal deflection, about 0.707. The offset (300, 300) is 424 px long
    // and is cut to 75, so both axes end at this size.
    const float d = std::sqrt(0.5f);
    for (Case c :
         {Case{{75.0f, 0.0f}, {1.0f, 0.0f}}, Case{{0.0f, -37.5f}, {0.0f, 0.5f}},      // screen up = forward
          Case{{-30.0f, 15.0f}, {-0.4f, -0.2f}}, Case{{300.0f, 300.0f}, {d, -d}}}) {  // held to the rim
        move(1, centre + c.offset);
        expectAxes(axes(), c.axes);
    }
    EXPECT_NEAR(handlePosition().x, 75.0f * d, 1e-3f);  // the handle stops at the rim too
    // Positive although the vertical axis is negative: the handle follows the screen direction,
    // the axis does not.
    EXPECT_NEAR(handlePosition().y, 75.0f * d, 1e-3f);
}

TEST_F(JoystickTest, DragThatStartsOutsideItsAreaDoesNotMoveIt) {
    // Outside the background, which spans 100 to 300 by 420 to 620. The place of the press
    // decides, so sliding onto the stick later changes nothing.
    down(1, {700.0f, 300.0f});
    move(1, centre + glm::vec2(60.0f, 0.0f));
    move(1, centre);

    expectAxes(axes(), {0.0f, 0.0f});
    EXPECT_TRUE(stick->joystickUp);
    EXPECT_EQ(stick->source(), Joystick::Source::none);
}

TEST_F(JoystickTest, LettingGoKeepsTheAxesButReleaseZeroesThem) {
    down(1, centre + glm::vec2(0.0f, -75.0f));
    up(1, centre + glm::vec2(0.0f, -75.0f));
    EXPECT_TRUE(stick->joystickUp);
    expectAxes(axes(), {0.0f, 1.0f});
    EXPECT_EQ(handlePosition(), glm::vec2(0.0f));

    down(2, centre + glm::vec2(75.0f, 0.0f));
    // Invoked while finger 2 is still down, so it must also drop that finger.
    ASSERT_TRUE(stick->invoke("release"));
    EXPECT_TRUE(stick->joystickUp);
    expectAxes(axes(), {0.0f, 0.0f});

    move(2, centre + glm::vec2(-75.0f, 0.0f));  // that finger no longer steers
    expectAxes(axes(), {0.0f, 0.0f});
    EXPECT_TRUE(stick->joystickUp);
}

TEST_F(JoystickTest, KeysGiveFullDeflectionPerAxis) {
    struct Case {
        std::vector<Key> keys;
        glm::vec2 axes;
    };
    // Keys act on each axis separately, so W with D gives (1, 1), longer than a drag can reach. A
    // with D cancels to zero, yet the stick still counts as held.
    const Case cases[] = {
        {{Key::W}, {0, 1}},  {{Key::S}, {0, -1}},    {{Key::A}, {-1, 0}},        {{Key::D}, {1, 0}},
        {{Key::Up}, {0, 1}}, {{Key::Left}, {-1, 0}}, {{Key::W, Key::D}, {1, 1}}, {{Key::A, Key::D}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) engine.input().pressKey(k);
        frame();
        expectAxes(axes(), c.axes);
        EXPECT_FALSE(stick->joystickUp);

        for (Key k : c.keys) engine.input().releaseKey(k);
        frame();
        EXPECT_TRUE(stick->joystickUp);
    }
}

TEST_F(JoystickTest, SecondFingerOnAButtonLeavesTheStickAlone) {
    Button& tool = button("tool", {1000.0f, 500.0f}, {150.0f, 150.0f});
    tool.onPress.push_back(UIBinding::to(*log, "pressA"));
    tool.onRelease.push_back(UIBinding::to(*log, "releaseA"));
    down(1, centre + glm::vec2(75.0f, 0.0f));

    down(2, {1050.0f, 550.0f});
    move(2, {1060.0f, 560.0f});
    // Lands inside the background, but finger 1 already holds the stick, so the axes stay at (1,
    // 0).
    down(3, centre + glm::vec2(-75.0f, 0.0f));  // a third finger on the stick itself
    up(2, {1060.0f, 560.0f});

    expectAxes(axes(), {1.0f, 0.0f});
    EXPECT_FALSE(stick->joystickUp);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"press A", "release A"}));
}

TEST_F(JoystickTest, FollowsTheLeftStickWhenNoFingerHoldsIt) {
    engine.input().setGamepadConnected(true);
    engine.input().setGamepadAxis(GamepadAxis::LeftX, 0.05f);  // inside the dead zone
    frame();
    EXPECT_TRUE(stick->joystickUp);

    engine.input().setGamepadAxis(GamepadAxis::LeftX, 1.0f);
    frame();
    EXPECT_FALSE(stick->joystickUp);
    expectAxes(axes(), {1.0f, 0.0f});

    down(1, centre + glm::vec2(0.0f, 75.0f));  // a finger takes over
    expectAxes(axes(), {0.0f, -1.0f});

    up(1, centre);
    // Centred before the frame, since a stick still pushed over would take control again as soon
    // as the finger is gone.
    engine.input().setGamepadAxis(GamepadAxis::LeftX, 0.0f);
    frame();
    EXPECT_TRUE(stick->joystickUp);
}

TEST_F(JoystickTest, HiddenStickLetsGoAndIgnoresKeys) {
    down(1, centre + glm::vec2(75.0f, 0.0f));
    stick->object().setActive(false);
    EXPECT_TRUE(stick->joystickUp);

    move(1, centre + glm::vec2(-75.0f, 0.0f));
    engine.input().pressKey(Key::W);
    frame();

    // The value from before hiding stays: neither the finger still down nor the W key changes it.
    expectAxes(axes(), {1.0f, 0.0f});
    EXPECT_TRUE(stick->joystickUp);
}

}  // namespace
}  // namespace ww::test

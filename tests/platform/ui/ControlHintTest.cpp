/*
 * Checks that a hint's text names the control bound to its action on the device used last. The
 * fixture puts a Text and a ControlHint on one object; each test sends input, runs a frame and
 * reads the text the hint has written. The touch wording also serves before any input and for a
 * device without a binding.
 */
#include "platform/ui/ControlHint.h"
#include "platform/ui/Text.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace ww::test {
namespace {

class ControlHintTest : public UITest {
protected:
    ControlHintTest() {
        SceneObject& o = element("Hint", {0.0f, 0.0f}, {300.0f, 40.0f});
        text = &o.addComponent<Text>();
        auto& hint = o.addComponent<ControlHint>();
        hint.action = "use_tool";
        hint.pattern = "Hold {} to repair";
        hint.touchText = "Hold the tool button to repair";
        // The hint needs a frame to write its words, and the first test reads them before it sends
        // any input.
        frame();
    }
    Text* text = nullptr;
};

// The words follow the device of the last input, back and forth.
TEST_F(ControlHintTest, NamesTheControlOfTheDeviceInUse) {
    struct Case {
        const char* device;
        std::function<void(Input&)> use;
        const char* shown;
    };
    // The rows run in order on one hint, so each one also tests the switch from the device before.
    // The inputs are not the action's own controls: any use of a device is enough, and the mouse
    // brings up the key.
    const Case cases[] = {
        {"the pad", [](Input& in) { in.setGamepadButton(GamepadButton::DpadLeft, true); },
         "Hold B to repair"},
        {"a key", [](Input& in) { in.pressKey(Key::W); }, "Hold E to repair"},
        {"a touch",
         [](Input& in) {
             in.pointerDown(1000, {500.0f, 500.0f});
         },
         "Hold the tool button to repair"},
        {"the pad again", [](Input& in) { in.setGamepadAxis(GamepadAxis::LeftX, 1.0f); }, "Hold B to repair"},
        {"the mouse",
         [](Input& in) {
             in.mouseMove({700.0f, 10.0f});
         },
         "Hold E to repair"},
    };
    EXPECT_EQ(text->text(), "Hold the tool button to repair") << "before any input";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        c.use(engine.input());
        frame();
        EXPECT_EQ(text->text(), c.shown);
        engine.input().releaseAll();
        frame();
    }
}

TEST_F(ControlHintTest, FollowsTheBindingsAndFallsBackWhenADeviceHasNone) {
    ASSERT_EQ(engine.input().actions().bind(
                  "use_tool", {InputControl::ofKey(Key::R), InputControl::ofPad(GamepadButton::X)}),
              "");
    // Y is pressed but X is shown: the press only picks the device, the binding supplies the name.
    engine.input().setGamepadButton(GamepadButton::Y, true);
    frame();
    EXPECT_EQ(text->text(), "Hold X to repair");
    engine.input().pressKey(Key::W);
    frame();
    EXPECT_EQ(text->text(), "Hold R to repair");

    // This bind replaces the earlier list rather than adding to it, so X is gone and the pad has
    // no control left.
    ASSERT_EQ(engine.input().actions().bind("use_tool", {InputControl::ofKey(Key::R)}), "");
    engine.input().setGamepadButton(GamepadButton::A, true);
    frame();
    EXPECT_EQ(text->text(), "Hold the tool button to repair") << "no pad button bound: the on-screen button";
}

}  // namespace
}  // namespace ww::test

/*
 * Drives a button through a ButtonShortcut, by key and by gamepad, and compares the logged calls
 * with what a pointer would cause. Input is set on the engine first and takes effect when a frame
 * runs, so the tests control which changes fall into the same frame.
 */
#include "platform/ui/ButtonShortcut.h"

#include "UITestScene.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using Calls = std::vector<std::string>;

class ButtonShortcutTest : public UITest {
protected:
    ButtonShortcutTest() {
        a = &button("A", {100.0f, 100.0f}, {100.0f, 100.0f});
        a->onPress.push_back(UIBinding::to(*log, "pressA"));
        a->onRelease.push_back(UIBinding::to(*log, "releaseA"));
        a->onClick.push_back(UIBinding::to(*log, "ping"));
        shortcut = &a->object().addComponent<ButtonShortcut>();
        shortcut->keys = {Key::E};
        shortcut->gamepadButtons = {GamepadButton::B};
        frame();
    }
    // Changes the key and runs a frame, so the button has already reacted when this returns.
    void key(bool down) {
        if (down)
            engine.input().pressKey(Key::E);
        else
            engine.input().releaseKey(Key::E);
        frame();
    }
    Button* a = nullptr;
    ButtonShortcut* shortcut = nullptr;
};

TEST_F(ButtonShortcutTest, AKeyOrAGamepadButtonPressesHoldsAndClicksAsAPointerWould) {
    key(true);
    EXPECT_EQ(log->calls, Calls{"press A"});
    EXPECT_TRUE(a->pressed());
    frame();  // held: nothing more
    EXPECT_EQ(log->calls, Calls{"press A"});
    key(false);
    // The extra parentheses keep the preprocessor from splitting the list at its commas into
    // separate macro arguments.
    EXPECT_EQ(log->calls, (Calls{"press A", "release A", "ping"}));

    log->calls.clear();
    engine.input().setGamepadConnected(true);
    engine.input().setGamepadButton(GamepadButton::B, true);
    frame();
    engine.input().setGamepadButton(GamepadButton::B, false);
    frame();
    EXPECT_EQ(log->calls, (Calls{"press A", "release A", "ping"}));
}

TEST_F(ButtonShortcutTest, ATapBetweenTwoFramesStillClicks) {
    // Both events fall before one frame, so the key is already up when the frame looks. Checking
    // just whether it is held would miss the tap.
    engine.input().pressKey(Key::E);
    engine.input().releaseKey(Key::E);
    frame();
    EXPECT_EQ(log->calls, (Calls{"press A", "release A", "ping"}));
    EXPECT_FALSE(a->pressed());
}

TEST_F(ButtonShortcutTest, AKeyHeldAsTheButtonAppearsWaitsForAFreshPress) {
    a->object().setActive(false);
    // The key goes down and a frame passes while the button is inactive. Showing the button must
    // not turn that old press into a new one, and letting go must not click.
    key(true);
    a->object().setActive(true);
    frame();
    frame();
    EXPECT_TRUE(log->calls.empty());
    key(false);
    EXPECT_TRUE(log->calls.empty());
    key(true);
    EXPECT_EQ(log->calls, Calls{"press A"});
}

TEST_F(ButtonShortcutTest, HiddenWhileHeldReleasesWithoutAClick) {
    key(true);
    a->object().setActive(false);
    // No frame runs after setActive, so the release has to come from the deactivation itself.
    // Letting the key go later must not add a second release or a click.
    EXPECT_EQ(log->calls, (Calls{"press A", "release A"}));
    key(false);
    EXPECT_EQ(log->calls, (Calls{"press A", "release A"}));
}

TEST_F(ButtonShortcutTest, ANonInteractableButtonIgnoresTheKey) {
    // Switched off before the key goes down, so press, release and click must all stay away.
    a->interactable = false;
    key(true);
    key(false);
    EXPECT_TRUE(log->calls.empty());
}

}  // namespace
}  // namespace ww::test

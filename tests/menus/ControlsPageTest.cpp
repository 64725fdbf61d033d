/*
 * Works the settings dialog's controls and options pages inside the real main menu, using
 * simulated clicks, keys and pad buttons, then checks the labels, the action bindings and the
 * stored preferences. openPage loads the menu and clicks through to one page; rebind clicks a
 * row's Change button and then sends the key to capture. Steps within a test build on each other,
 * because each rebinding starts from the bindings the one before it left.
 */
#include "menus/ControlsPage.h"

#include "menus/MenuTestScene.h"
#include "menus/OptionsPage.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"
#include "state/PlayerOptions.h"

namespace {

using menutest::kFrame;
using ww::Key;

// The settings dialog's two pages in the real main menu, worked as a player
// works them: clicks, then keys.
class SettingsPagesTest : public menutest::MenuTest {
protected:
    // The scale is static on Canvas and so outlives this test's engine. The options test raises it
    // to 1.25, which would carry over into later tests without this reset.
    ~SettingsPagesTest() override { ww::Canvas::setInterfaceScale(1.0f); }

    void openPage(const char* button) {
        enterMainMenu();
        press("MainMenu", "SettingsButton");
        run(0.5);
        press("settingsDialogue", button);
        run(0.5);
    }
    ControlsPage& controls() { return *object("ControlsPage").getComponent<ControlsPage>(); }
    // The row counts within the page now shown, not over all actions, so the same number means
    // another action after NextButton.
    std::string keysOf(int row) { return controls().rows[static_cast<std::size_t>(row)].controls->text(); }
    std::string message() { return controls().messageText->text(); }
    // Down and up each get a frame of their own, so a second tap of the same key counts as a new
    // press.
    void tap(Key k) {
        engine.input().pressKey(k);
        engine.frame(kFrame);
        engine.input().releaseKey(k);
        engine.frame(kFrame);
    }
    // Change on `row`, then the key.
    void rebind(int row, Key k) {
        press("ControlsPage", "Change" + std::to_string(row));
        tap(k);
    }
};

TEST_F(SettingsPagesTest, RebindingShowsTheKeyStoresItRefusesAConflictAndResets) {
    openPage("ControlsButton");
    ASSERT_TRUE(object("ControlsPage").activeSelf());
    ASSERT_EQ(controls().actionAt(0), "walk_forward");
    EXPECT_EQ(keysOf(0), "W, Up");

    rebind(0, Key::I);
    EXPECT_EQ(keysOf(0), "I");
    EXPECT_TRUE(engine.input().actions().uses("walk_forward", ww::InputControl::ofKey(Key::I)));
    // The fallback of -1 tells a stored value from a missing key; the refused change to jump below
    // must leave its key missing.
    EXPECT_EQ(ww::Prefs::getInt("Binding.walk_forward", -1), 1);

    ASSERT_EQ(controls().actionAt(4), "jump");
    rebind(4, Key::S);  // walk back's key
    EXPECT_EQ(message(), "\"S\" already works Walk back at the same time; Jump is not changed.");
    EXPECT_EQ(keysOf(4), "Space, Gamepad A");
    EXPECT_EQ(ww::Prefs::getInt("Binding.jump", -1), -1);

    rebind(4, Key::Escape);  // keeps it
    EXPECT_EQ(message(), "Not changed.");
    EXPECT_FALSE(controls().waiting());

    press("ControlsPage", "ResetButton");
    EXPECT_EQ(keysOf(0), "W, Up");
    EXPECT_TRUE(engine.input().actions().isDefault("walk_forward"));
}

// A player rebinding with the keys or the pad keeps the focus on the row
// they changed, to check it or change the next one.
TEST_F(SettingsPagesTest, AfterARebindTheFocusStaysOnThatRow) {
    openPage("ControlsButton");
    auto pad = [&](ww::GamepadButton b) {
        engine.input().setGamepadButton(b, true);
        engine.frame(kFrame);
        engine.input().setGamepadButton(b, false);
        engine.frame(kFrame);
    };
    auto* navigator = object("MenuCanvas").getComponent<ww::FocusNavigator>();
    // The first press only brings up the focus and the second moves it, so two presses reach
    // Change1.
    pad(ww::GamepadButton::DpadDown);
    pad(ww::GamepadButton::DpadDown);
    ASSERT_NE(navigator->focused(), nullptr);
    const std::string row = navigator->focused()->object().name();
    ASSERT_EQ(row, "Change1");

    pad(ww::GamepadButton::A);     // Change
    pad(ww::GamepadButton::Back);  // the new button (Back is free while walking)
    // A new control replaces only those of its own device and is listed first: the pad button
    // leaves S and Down alone, and K below replaces both of them but keeps Gamepad Back.
    EXPECT_EQ(keysOf(1), "Gamepad Back, S, Down");
    ASSERT_NE(navigator->focused(), nullptr) << "the focus is still shown";
    EXPECT_EQ(navigator->focused()->object().name(), row);

    tap(Key::Enter);  // Change again, by the keyboard this time
    tap(Key::K);
    EXPECT_EQ(keysOf(1), "K, Gamepad Back");
    ASSERT_NE(navigator->focused(), nullptr);
    EXPECT_EQ(navigator->focused()->object().name(), row);
}

TEST_F(SettingsPagesTest, TheToolTakesReturnWhichStillConfirmsInMenus) {
    openPage("ControlsButton");
    press("ControlsPage", "NextButton");
    press("ControlsPage", "NextButton");
    ASSERT_EQ(controls().actionAt(3), "use_tool");

    // Return already confirms in menus, yet it is accepted here, while S for jump was refused:
    // only actions that work at the same time conflict.
    rebind(3, Key::Enter);

    EXPECT_EQ(keysOf(3), "Return, Gamepad B");
    EXPECT_EQ(keysOf(4), "Return, Gamepad A");  // "OK, Next, Restart" keeps it
}

TEST_F(SettingsPagesTest, TheKeyboardReachesAndStepsEveryOption) {
    openPage("OptionsButton");
    auto& page = *object("OptionsPage").getComponent<OptionsPage>();
    EXPECT_EQ(page.timerValue->text(), "Normal");

    tap(Key::Down);   // shows the focus on the first option
    tap(Key::Enter);  // and steps it
    EXPECT_EQ(page.timerValue->text(), "Relaxed (x1.5)");
    tap(Key::Down);
    tap(Key::Enter);
    EXPECT_EQ(page.uiScaleValue->text(), "125 %");
    EXPECT_EQ(ww::Canvas::interfaceScale(), 1.25f);
    tap(Key::Down);
    tap(Key::Enter);
    EXPECT_EQ(page.captionsValue->text(), "On");
    EXPECT_EQ(PlayerOptions::current(),
              (ww::Settings::Accessibility{PlayerOptions::Timer::relaxed, 125, true}));

    // press reads the button's rect afresh, so the click still lands after the interface has grown
    // to 125 %.
    press("OptionsPage", "ResetButton");
    EXPECT_EQ(PlayerOptions::current(), ww::Settings::Accessibility{});
    EXPECT_EQ(page.timerValue->text(), "Normal");
}

}  // namespace

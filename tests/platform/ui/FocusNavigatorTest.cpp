#include "platform/ui/FocusNavigator.h"

#include "UITestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFocus.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using Calls = std::vector<std::string>;

// Three buttons in a row and one below the middle; a dialog that covers the
// row when shown, with a button of its own.
class FocusNavigatorTest : public UITest {
protected:
    FocusNavigatorTest() {
        left = &named("A", {100.0f, 100.0f});
        middle = &named("B", {400.0f, 100.0f});
        right = &named("C", {700.0f, 100.0f});
        below = &named("D", {420.0f, 400.0f});
        dialog = &element("Dialog", {0.0f, 0.0f}, {1280.0f, 300.0f});
        dialog->addComponent<Image>();
        inDialog = &button("E", {600.0f, 100.0f}, {100.0f, 80.0f}, dialog);
        inDialog->onClick.push_back(UIBinding::to(*log, "objectNamed", OpArg::of(inDialog->object())));
        dialog->setActive(false);
        navigator = &canvas->object().addComponent<FocusNavigator>();
        frame();
    }
    Button& named(const char* name, glm::vec2 at) {
        Button& b = button(name, at, {100.0f, 80.0f});
        b.onClick.push_back(UIBinding::to(*log, "objectNamed", OpArg::of(b.object())));
        return b;
    }
    void key(Key k) {
        engine.input().pressKey(k);
        frame();
        engine.input().releaseKey(k);
        frame();
    }
    Button *left = nullptr, *middle = nullptr, *right = nullptr, *below = nullptr, *inDialog = nullptr;
    SceneObject* dialog = nullptr;
    FocusNavigator* navigator = nullptr;
};

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestButtonThatWayAndEnterClicksIt) {
    EXPECT_EQ(navigator->focused(), nullptr) << "no focus until a key asks for it";
    key(Key::Right);
    EXPECT_EQ(navigator->focused(), left) << "the first key shows the focus top left";
    EXPECT_TRUE(left->focused);
    key(Key::Right);
    EXPECT_EQ(navigator->focused(), middle);
    EXPECT_FALSE(left->focused);
    key(Key::Down);
    EXPECT_EQ(navigator->focused(), below);
    key(Key::Down);
    EXPECT_EQ(navigator->focused(), below) << "nothing further down: it stays";
    key(Key::Up);
    key(Key::Right);
    EXPECT_EQ(navigator->focused(), right);
    key(Key::Enter);
    EXPECT_EQ(log->calls, Calls{"object C"});
}

TEST_F(FocusNavigatorTest, ADialogOnTopTakesTheFocusFromWhatItCovers) {
    key(Key::Right);
    dialog->setActive(true);
    frame();
    EXPECT_EQ(navigator->focused(), nullptr) << "the focused button is covered: the focus hides";
    key(Key::Enter);
    EXPECT_TRUE(log->calls.empty()) << "Enter only shows where the focus is now";
    EXPECT_EQ(navigator->focused(), inDialog);
    key(Key::Right);
    EXPECT_EQ(navigator->focused(), inDialog) << "the covered row is out of reach";
    key(Key::Enter);
    EXPECT_EQ(log->calls, Calls{"object E"});
}

TEST_F(FocusNavigatorTest, APointerHidesTheFocusAndTheGamepadWorksItToo) {
    key(Key::Right);
    tap(0, {1200.0f, 700.0f});
    EXPECT_EQ(navigator->focused(), nullptr);
    EXPECT_FALSE(left->focused);

    engine.input().setGamepadConnected(true);
    for (GamepadButton b : {GamepadButton::DpadRight, GamepadButton::DpadRight, GamepadButton::A}) {
        engine.input().setGamepadButton(b, true);
        frame();
        engine.input().setGamepadButton(b, false);
        frame();
    }
    EXPECT_EQ(log->calls, Calls{"object B"}) << "shown again on the focus it had, then one step right";
}

// A slider takes the focus like a button; left and right then move it by a
// tenth of its range, up and down leave it.
TEST_F(FocusNavigatorTest, ASliderTakesTheFocusAndLeftAndRightMoveIt) {
    SceneObject& track = element("Volume", {380.0f, 600.0f}, {300.0f, 40.0f});
    track.addComponent<Image>();
    auto& slider = track.addComponent<Slider>();
    slider.setValueWithoutNotify(0.5f);
    frame();
    key(Key::Right);  // shows the focus top left
    key(Key::Right);
    key(Key::Down);
    key(Key::Down);
    ASSERT_EQ(navigator->focusedControl(), &slider);
    EXPECT_TRUE(slider.focused);
    key(Key::Right);
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    key(Key::Left);
    key(Key::Left);
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
    key(Key::Up);
    EXPECT_EQ(navigator->focused(), below);
    EXPECT_FALSE(slider.focused);
}

// A button's own A shortcut gives way while the focus is on show: A then
// clicks the focused button alone. The keyboard's shortcut keys still work.
TEST_F(FocusNavigatorTest, WhileAFocusShowsTheGamepadsAIsItsAlone) {
    auto& shortcut = right->object().addComponent<ButtonShortcut>();
    shortcut.keys = {Key::Enter};
    shortcut.gamepadButtons = {GamepadButton::A};
    navigator->enterKey = false;
    engine.input().setGamepadConnected(true);
    auto pad = [&](GamepadButton b) {
        engine.input().setGamepadButton(b, true);
        frame();
        engine.input().setGamepadButton(b, false);
        frame();
    };
    pad(GamepadButton::A);
    EXPECT_EQ(log->calls, Calls{"object C"}) << "no focus yet: the shortcut's";
    log->calls.clear();
    pad(GamepadButton::DpadRight);
    pad(GamepadButton::A);
    EXPECT_EQ(log->calls, Calls{"object A"}) << "the focus's";
    log->calls.clear();
    key(Key::Enter);
    EXPECT_EQ(log->calls, Calls{"object C"}) << "the keys stay the shortcut's";
}

// The dialog names E its main action: opened from the keys it has the focus
// at once; opened by a pointer it shows none until Enter, which shows it
// there. Closing it sends the focus to the row's own main action.
TEST_F(FocusNavigatorTest, APanelThatOpensGivesItsMainActionTheFocus) {
    auto& rowFocus = canvas->object().addComponent<PanelFocus>();
    rowFocus.mainActions = {Ref<Component>(*right)};
    dialog->addComponent<PanelFocus>().mainActions = {Ref<Component>(*left), Ref<Component>(*inDialog)};
    frame();

    key(Key::Down);
    EXPECT_EQ(navigator->focused(), right) << "the row's main action starts the focus";
    key(Key::Left);
    key(Key::Enter);
    dialog->setActive(true);  // as B would open it
    frame();
    EXPECT_EQ(navigator->focused(), inDialog) << "A is covered, so the dialog's next choice";
    key(Key::Enter);
    EXPECT_EQ(log->calls, (Calls{"object B", "object E"}));

    dialog->setActive(false);
    frame();
    EXPECT_EQ(navigator->focused(), right) << "back on the row's main action";

    // A quick click, down and up in one frame, that opens the dialog.
    engine.input().pointerDown(0, {1200.0f, 700.0f});
    engine.input().pointerUp(0, {1200.0f, 700.0f});
    dialog->setActive(true);
    frame();
    frame();
    EXPECT_EQ(navigator->focused(), nullptr) << "a pointer player sees no focus";
    key(Key::Enter);
    EXPECT_EQ(navigator->focused(), inDialog);
    EXPECT_EQ(log->calls.size(), 2u) << "that Enter only showed it";
}

// In play the navigator leaves the arrows and Enter alone; a dialog that
// stops play lends them to it, so the keyboard reaches every button there.
// Enter stays a button's shortcut until an arrow shows the focus.
TEST_F(FocusNavigatorTest, ADialogThatTakesTheKeysIsWorkedByArrowsAndEnter) {
    navigator->arrowKeys = false;
    navigator->enterKey = false;
    auto& extra = button("F", {800.0f, 100.0f}, {100.0f, 80.0f}, dialog);
    extra.onClick.push_back(UIBinding::to(*log, "objectNamed", OpArg::of(extra.object())));
    auto& shortcut = inDialog->object().addComponent<ButtonShortcut>();
    shortcut.keys = {Key::Enter};
    key(Key::Right);
    EXPECT_EQ(navigator->focused(), nullptr) << "in play the arrows are not the navigator's";

    auto& panel = dialog->addComponent<PanelFocus>();
    panel.mainActions = {Ref<Component>(*inDialog)};
    panel.takesKeys = true;
    dialog->setActive(true);
    frame();
    key(Key::Enter);
    EXPECT_EQ(log->calls, Calls{"object E"}) << "no focus yet: the shortcut's";

    key(Key::Right);
    EXPECT_EQ(navigator->focused(), inDialog) << "the first arrow shows it";
    key(Key::Right);
    key(Key::Enter);
    EXPECT_EQ(log->calls, (Calls{"object E", "object F"})) << "Enter works the focus alone";
}

}  // namespace
}  // namespace ww::test

/*
 * Checks bindings at three levels: one control's name and stored code, the action map's rules for
 * taking a new binding, and the named buttons that Input answers from those bindings. bind returns
 * an empty string when it accepts and a reason when it refuses, and a refusal leaves the old
 * binding in place. The tests press a control first, then call beginFrame, and only then ask what
 * is held or went down.
 */
#include "platform/input/ActionMap.h"

#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

InputControl key(Key k) { return InputControl::ofKey(k); }

TEST(InputControl, NamesRoundTripAndStoredCodesKeepTheirMeaning) {
    for (const char* name : {"W", "7", "Up", "Return", "Left Shift", "Space", "F11", ",", "Gamepad A",
                             "Gamepad DPad Left", "Gamepad Right Shoulder"}) {
        SCOPED_TRACE(name);
        const auto c = InputControl::fromName(name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name(), name);
        EXPECT_EQ(InputControl::fromCode(c->code()), c);
    }
    // Lookup ignores case and takes "enter" as a second word for the key whose own name is Return.
    EXPECT_EQ(InputControl::fromName("enter"), key(Key::Enter));
    EXPECT_EQ(InputControl::fromName("left shift"), key(Key::LeftShift));
    for (const char* bad : {"", "Hyper", "WW", "Gamepad Z"}) EXPECT_FALSE(InputControl::fromName(bad)) << bad;
    for (int bad : {0, -1, 999, 1012, 5000}) EXPECT_FALSE(InputControl::fromCode(bad)) << bad;
    EXPECT_EQ(key(Key::W).code(), 23);  // a stored binding from an earlier version still means W
}

// The rebinding table: what a player sees after each change.
TEST(ActionMap, DefaultReboundConflictRefusedAndReset) {
    ActionMap map;
    Input input;
    EXPECT_EQ(ActionMap::describe(map.controls("walk_forward")), "W, Up");
    EXPECT_EQ(ActionMap::describe(map.controls("use_tool")), "E, Gamepad B");
    EXPECT_EQ(ActionMap::describe(map.controls("confirm")), "Return, Gamepad A");

    struct Case {
        const char* action;
        Key key;
        const char* conflict;  // empty: accepted
    };
    const Case cases[] = {
        {"walk_forward", Key::I, ""},
        {"use_tool", Key::Enter, ""},        // Return is OK in menus, never live in repair mode
        {"jump", Key::S, "walk_back"},       // both while walking
        {"pause", Key::Enter, "use_tool"},   // pause works in repair mode too
        {"drive_accelerate", Key::I, ""},    // walking and driving never overlap
        {"tool_1", Key::F11, "fullscreen"},  // fullscreen works everywhere
        {"menu_up", Key::Enter, "confirm"},
    };
    // The cases share one map and run in order, so accepted bindings stay for the later ones.
    // Enter for pause clashes with use_tool only because the second case has just moved use_tool
    // there from E.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const auto before = map.controls(c.action);
        const std::string why = map.bind(c.action, {key(c.key)});
        if (*c.conflict) {
            EXPECT_NE(why.find(c.conflict), std::string::npos) << why;
            EXPECT_EQ(map.controls(c.action), before);
        } else {
            EXPECT_EQ(why, "");
            EXPECT_EQ(map.controls(c.action), std::vector{key(c.key)});
        }
    }

    input.pressKey(Key::I);
    input.beginFrame();
    EXPECT_TRUE(map.held("walk_forward", input));
    // The same key answers for walking and driving, since the map is asked about an action and is
    // told nothing here of the mode the game is in.
    EXPECT_TRUE(map.wentDown("drive_accelerate", input));
    EXPECT_FALSE(map.held("walk_back", input));

    map.resetToDefaults();
    EXPECT_TRUE(map.isDefault("walk_forward"));
    EXPECT_FALSE(map.held("walk_forward", input));
}

TEST(ActionMap, RefusesEmptyRepeatedOrTooManyControlsAndUnknownActions) {
    ActionMap map;
    EXPECT_NE(map.bind("walk_forward", {}), "");
    EXPECT_NE(map.bind("walk_forward", {key(Key::I), key(Key::I)}), "");
    // Five different controls, none repeated, so it is the number that gets refused.
    EXPECT_NE(map.bind("walk_forward", {key(Key::I), key(Key::J), key(Key::K), key(Key::L), key(Key::O)}),
              "");
    EXPECT_NE(map.bind("moonwalk", {key(Key::I)}), "");
    // No refused call may leave part of its list behind.
    EXPECT_TRUE(map.isDefault("walk_forward"));
}

// Asks an untouched map about each default of each action, so a new table row that clashes with
// another fails here and prints its action and control.
TEST(ActionMap, NoDefaultControlWorksTwoActionsAtOnce) {
    const ActionMap map;
    for (const ActionInfo& a : ActionMap::actionTable())
        for (const InputControl& c : a.defaults)
            EXPECT_EQ(map.conflictFor(a.name, c), "") << a.name << " " << c.name();
}

TEST(Input, NamedButtonsAndTheFirstControlDownFollowTheBindings) {
    Input input;
    ASSERT_EQ(input.actions().bind("jump", {key(Key::J)}), "");

    input.pressKey(Key::J);
    input.setGamepadButton(GamepadButton::X, true);
    input.beginFrame();

    EXPECT_TRUE(input.buttonDown("Jump"));
    EXPECT_TRUE(input.button("Run"));  // gamepad X, still the default
    // A key and a gamepad button went down in the same frame, and the key is the one reported.
    EXPECT_EQ(input.controlWentDown(), key(Key::J));
    input.beginFrame();
    // J has not been released, but going down counts for one frame only.
    EXPECT_FALSE(input.controlWentDown());
}

}  // namespace
}  // namespace ww

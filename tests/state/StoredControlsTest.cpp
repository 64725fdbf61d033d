/*
 * Checks how a player's key choices are stored, refused, reset and laid over the defaults. A test
 * changes one ActionMap through choose, then loads a second one from the store to see what the
 * next run would get. The preference store and the active Settings are both shared by the whole
 * process, so the fixture puts back both after each test.
 */
#include "state/StoredControls.h"

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ww::ActionMap;
using ww::InputControl;
using ww::Key;

InputControl key(Key k) { return InputControl::ofKey(k); }

class StoredControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>()); }
    void TearDown() override {
        ww::Prefs::uninstall();
        ww::Settings::setActive(ww::Settings::defaults());
    }

    // What the next run of the game starts with.
    static std::string afterRestart(const char* action) {
        // Loads a new map instead of asking the test's own, so a choice that changed only memory
        // would show as lost.
        return ActionMap::describe(StoredControls::load().controls(action));
    }
};

TEST_F(StoredControlsTest, ChoicesSurviveARestartAndResetForgetsThem) {
    ActionMap map = StoredControls::load();
    // An empty result from choose means the choice was accepted; a refusal comes back as the
    // reason.
    for (auto [action, k] : {std::pair{"walk_forward", Key::I},
                             {"walk_left", Key::J},
                             {"walk_back", Key::K},
                             {"walk_right", Key::L},
                             {"use_tool", Key::Enter}})
        EXPECT_EQ(StoredControls::choose(map, action, key(k)), "") << action;

    EXPECT_EQ(afterRestart("walk_forward"), "I");
    EXPECT_EQ(afterRestart("use_tool"), "Return, Gamepad B");  // the pad button stays
    EXPECT_EQ(afterRestart("confirm"), "Return, Gamepad A");   // untouched, and no clash: other context

    StoredControls::resetToDefaults(map);
    EXPECT_TRUE(map.isDefault("walk_forward"));
    EXPECT_EQ(afterRestart("walk_forward"), "W, Up");
    EXPECT_EQ(afterRestart("use_tool"), "E, Gamepad B");
}

TEST_F(StoredControlsTest, AConflictIsRefusedAndNothingIsStored) {
    ActionMap map = StoredControls::load();

    // W already belongs to walk_forward, so the reason must name that action and jump must keep
    // its old controls.
    const std::string why = StoredControls::choose(map, "jump", key(Key::W));

    EXPECT_NE(why.find("walk_forward"), std::string::npos) << why;
    EXPECT_EQ(ActionMap::describe(map.controls("jump")), "Space, Gamepad A");
    // Getting the fallback -1 back proves that the key was not written at all.
    EXPECT_EQ(ww::Prefs::getInt("Binding.jump", -1), -1);
}

TEST_F(StoredControlsTest, TheSettingsFileGivesTheDefaultsAndAStoredChoiceWins) {
    ww::Settings file = ww::Settings::defaults();
    // An entry here replaces the action's whole list: after the reset jump reads "J", without
    // Space or the pad button.
    file.controls = {{"jump", {key(Key::J)}}, {"fly", {key(Key::G)}}};
    ww::Settings::setActive(file);
    ActionMap map = StoredControls::load();
    ASSERT_EQ(StoredControls::choose(map, "jump", key(Key::H)), "");

    EXPECT_EQ(afterRestart("jump"), "H");
    EXPECT_EQ(afterRestart("fly"), "G");

    StoredControls::resetToDefaults(map);
    EXPECT_EQ(ActionMap::describe(map.controls("jump")), "J");  // back to the file's, not the built-in
}

TEST_F(StoredControlsTest, ABrokenStoredBindingIsIgnoredWithALogLineAndKept) {
    struct Case {
        std::vector<std::pair<const char*, int>> stored;
        const char* logged;
    };
    // The cases go from a first number out of range, through a code that names no key, to readable
    // bindings that are refused for their effect on play.
    const Case cases[] = {
        {{{"Binding.jump", 9}}, "Binding.jump holds 9, not 1 to 4"},
        {{{"Binding.jump", 1}, {"Binding.jump.0", 4242}}, "Binding.jump.0 holds 4242, which names no key"},
        // W would walk and jump at once.
        {{{"Binding.jump", 1}, {"Binding.jump.0", key(Key::W).code()}},
         "stored binding of jump (W) is ignored"},
        // The keyboard would have no way to jump.
        {{{"Binding.jump", 1}, {"Binding.jump.0", ww::InputControl::ofPad(ww::GamepadButton::Y).code()}},
         "stored binding of jump (Gamepad Y) is ignored: it would leave the keyboard no key for Jump"},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps Binding.jump.0 of one case out of the next.
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        for (const auto& [k, v] : c.stored) ww::Prefs::setInt(k, v);

        EXPECT_EQ(afterRestart("jump"), "Space, Gamepad A") << c.logged;
        // The log is not cleared between cases, so each expected text must be one that no earlier
        // case produces.
        EXPECT_TRUE(ww::Log::contains(c.logged)) << c.logged;
        // Loading must leave the unusable number as it was, neither erased nor overwritten with
        // the default.
        EXPECT_EQ(ww::Prefs::getInt(c.stored.front().first, -1), c.stored.front().second);
    }
}

}  // namespace

#include "menus/panelSwitch.h"

#include "MenuTestScene.h"

namespace {

class PanelSwitchTest : public menutest::MenuTest {};

// The scene's plain panel buttons: none dead-ends, each back button leads
// to the panel it came from.
TEST_F(PanelSwitchTest, MenuButtonsLeadToTheirPanelAndBackAgain) {
    struct Case {
        const char* from;
        const char* buttonPanel;
        const char* button;
        std::vector<std::string> to;
    };
    // The dialogs open over the main-menu panel; the character, customer
    // and settings panels close through their own components.
    const std::vector<Case> cases = {
        {"MainMenu", "MainMenu", "SettingsButton", {"MainMenu", "settingsDialogue"}},
        {"MainMenu", "MainMenu", "FeedbackButton", {"MainMenu", "RateUsDialogue"}},
        {"MainMenu", "MainMenu", "StoreButton", {"MainMenu", "StoreDialogue"}},
        {"MainMenu", "MainMenu", "AboutButton", {"aboutUsDialogue"}},
        {"aboutUsDialogue", "aboutUsDialogue", "BackButton", {"MainMenu"}},
        {"MainMenu", "MainMenu", "ToolsButton", {"ToolsDialogue"}},
        {"ToolsDialogue", "ToolsDialogue", "BackButton", {"MainMenu"}},
    };
    for (const Case& c : cases) {
        enterMainMenu();
        run(1.3);  // past the intro
        object("MainMenu").setActive(false);
        object(c.from).setActive(true);
        engine.frame(menutest::kFrame);
        const std::size_t from = sounds->voices.size();
        press(c.buttonPanel, c.button);
        EXPECT_EQ(shownPanels(), c.to) << c.from << " " << c.button;
        ASSERT_GT(sounds->voices.size(), from) << c.from << " " << c.button;
        EXPECT_EQ(sounds->voices[from].clip, "ButtonClick") << c.from << " " << c.button;
    }
}

TEST_F(PanelSwitchTest, EitherSideMayBeEmpty) {
    auto& a = engine.createObject("A");
    auto& s = engine.createObject("Switch").addComponent<panelSwitch>();
    s.hide = &a;
    s.switchPanels();
    EXPECT_FALSE(a.activeSelf());
    s.hide = nullptr;
    s.show = &a;
    s.switchPanels();
    EXPECT_TRUE(a.activeSelf());
}

}  // namespace

/*
 * Follows the main menu's intro through mmAnimHandler, which relays two events to the menu
 * controller: playAnim shows the Play button still locked, and playOtherAnims makes it pressable.
 */
#include "menus/mmAnimHandler.h"

#include "MenuTestScene.h"

namespace {

using menutest::kFrame;

class MmAnimHandlerTest : public menutest::MenuTest {
protected:
    ww::Button& play() { return *object("PlayButton").getComponent<ww::Button>(); }
};

// The intro's two events: the Play button appears but cannot be pressed,
// then it can.
TEST_F(MmAnimHandlerTest, ThePlayButtonShowsFirstAndBecomesPressableWhenTheIntroEnds) {
    enterMainMenu();
    EXPECT_FALSE(object("PlayButton").activeSelf());
    // This stops between the two events; the further 0.7 s below goes past the second.
    run(0.6);
    ASSERT_TRUE(object("PlayButton").activeSelf());
    EXPECT_FALSE(play().interactable);
    press(object("PlayButton"));
    EXPECT_TRUE(object("MainMenu").activeSelf()) << "Play was pressable during the intro";
    run(0.7);
    EXPECT_TRUE(play().interactable);
    press(object("PlayButton"));
    EXPECT_FALSE(object("MainMenu").activeSelf());
    EXPECT_TRUE(object("characterSelection").activeSelf());
}

TEST_F(MmAnimHandlerTest, RelaysOnlyToItsHandlerAndLogsWhenItHasNone) {
    mainMenuHandler& menu = enterMainMenu();
    auto& relay = *object("MainMenu").getComponent<mmAnimHandler>();
    EXPECT_EQ(relay.mmHandler.get(), &menu);
    // Only one frame has run, so the intro has not shown the button yet and the changes come from
    // these direct calls.
    relay.playAnim();
    EXPECT_TRUE(object("PlayButton").activeSelf());
    EXPECT_FALSE(play().interactable);
    relay.playOtherAnims();
    EXPECT_TRUE(play().interactable);

    ww::Log::clearRecent();
    auto& orphan = engine.createObject("Orphan").addComponent<mmAnimHandler>();
    engine.frame(kFrame);  // a component added during play is checked when it starts
    orphan.playAnim();
    // Both calls must return without a handler to relay to.
    orphan.playOtherAnims();
    EXPECT_TRUE(ww::Log::contains("mmAnimHandler on 'Orphan': mmHandler is not set in the scene"));
}

}  // namespace

// Every text of every scene sits inside its box with room to spare, and
// every box inside the window, at the window sizes the game is played at and
// at every interface size: nothing clipped, nothing touching an edge,
// whichever panel or dialog the player opens.

#include "menus/MenuTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/WebPageNotice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayoutCheck.h"
#include "scenes/ConsentScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "state/PlayerOptions.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using menutest::kFrame;

struct Screen {
    glm::vec2 window;
    int interfaceSize;  // per cent
};

class TextLayoutTest : public menutest::MenuTest, public ::testing::WithParamInterface<Screen> {
protected:
    TextLayoutTest() {
        scenes::registerGameScenes(engine);
        engine.input().setWindowSize(GetParam().window);
        PlayerOptions::setUiScale(GetParam().interfaceSize);  // every scene starts with it
    }
    ~TextLayoutTest() override { ww::Canvas::setInterfaceScale(1.0f); }

    void load(const char* scene) {
        engine.loadSceneNow(scene);
        engine.frame(kFrame);
    }
    void expectRoomForEveryText(const char* scene) {
        const glm::vec2 window = GetParam().window;
        const auto faults = ww::test::textLayoutFaults(engine, window);
        EXPECT_TRUE(faults.empty()) << scene << " at " << window.x << "x" << window.y << ", "
                                    << GetParam().interfaceSize << " %:\n"
                                    << ww::test::describe(faults);
    }
    // Puts `text` on the object of that name's Text, as the game would.
    void say(const char* object, const std::string& text) {
        ww::SceneObject* o = engine.findIncludingInactive(object);
        ASSERT_NE(o, nullptr) << object;
        o->getComponent<ww::Text>()->setText(text);
    }
};

TEST_P(TextLayoutTest, SplashAndConsent) {
    load(scenes::kFirstScene);
    expectRoomForEveryText("Splash");
    load(scenes::kConsentScene);
    expectRoomForEveryText("ConsentScene");
}

// Every panel is built at load, shown or not; the balances are given more
// digits than a long career earns.
TEST_P(TextLayoutTest, EveryMenuPanel) {
    ww::Prefs::setInt(MyPlayerPrefs::Total_coins, 999999);
    ww::Prefs::setInt("Coins", 999999);
    ww::Prefs::setInt("HealthPacks", 999);
    load(scenes::kMainMenuScene);
    run(1.5);  // the intro slides the title in from above the screen
    expectRoomForEveryText("MainMenu");
    // A long store address, as a settings file may give.
    engine.findFirst<ww::WebPageNotice>()->show(
        "https://play.example-store.com/store/apps/details?id=com.example.wrenchworks&hl=en");
    expectRoomForEveryText("MainMenu");
}

// The longest level, its objective dialog open, and the longest messages the
// level can show in its alert bar and dialogs.
TEST_P(TextLayoutTest, EveryGameplayTextAtItsLongest) {
    ww::Prefs::setInt(MyPlayerPrefs::Total_coins, 999999);
    ww::Prefs::setInt(MyPlayerPrefs::Customerbill, 1000);
    MyGameConstants::currentLevel = 14;
    load(scenes::kGamePlayScene);
    for (int i = 0; i < 12 * 60 && !engine.findIncludingInactive("ObjectiveDialogue")->activeSelf(); ++i)
        engine.frame(kFrame);
    ASSERT_TRUE(engine.findIncludingInactive("ObjectiveDialogue")->activeSelf());
    const uiHandler* hud = engine.findFirst<uiHandler>();
    ASSERT_NE(hud, nullptr);
    for (const std::string& greeting : hud->levelObjectives) {  // the greeting is random: try each
        say("objText", greeting);
        expectRoomForEveryText("GamePlay");
    }
    for (const char* alert : {"Pass through all the checkpoints to reach the destination",
                              "That's a wrong tool. Bring the right one.", "Task 10 Completed"}) {
        say("alertText", alert);
        expectRoomForEveryText("GamePlay");
    }
    say("WinRewardText", "1000");
    say("coinstext", "999999");
    say("Time_comp", "300");
    expectRoomForEveryText("GamePlay");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TextLayoutTest,
                         ::testing::Values(Screen{{1280.0f, 720.0f}, 100}, Screen{{1920.0f, 1080.0f}, 100},
                                           Screen{{1280.0f, 720.0f}, 125}, Screen{{1280.0f, 720.0f}, 150},
                                           Screen{{1920.0f, 1080.0f}, 150}),
                         [](const auto& info) {
                             const Screen& s = info.param;
                             return std::to_string(static_cast<int>(s.window.x)) + "x" +
                                    std::to_string(static_cast<int>(s.window.y)) +
                                    (s.interfaceSize == 100 ? "" : "_at" + std::to_string(s.interfaceSize));
                         });

}  // namespace

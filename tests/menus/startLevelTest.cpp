#include "menus/startLevel.h"

#include "MenuTestScene.h"
#include "state/MyPlayerPrefs.h"

namespace {

using menutest::kFrame;

class StartLevelTest : public menutest::MenuTest {
protected:
    // The menu with the selection music on and level selection shown.
    void openLevels(int unlocked) {
        ww::Prefs::setInt(MyPlayerPrefs::levelsUnlocked, unlocked);
        mainMenuHandler& menu = enterMainMenu();
        menu.playButtonClicked();
        menu.characterSelection->setActive(false);
        menu.levelSelection->setActive(true);
        engine.frame(kFrame);
        MyGameConstants::currentLevel = 7;
    }
    void pressLevel(int level) { press("Levels", "Level" + std::to_string(level)); }
};

TEST_F(StartLevelTest, ALockedLevelOnlyClicks) {
    openLevels(3);
    const std::size_t from = sounds->voices.size();
    pressLevel(4);
    ASSERT_EQ(sounds->voices.size(), from + 1);
    EXPECT_EQ(sounds->voices[from].clip, "ButtonClick");
    EXPECT_TRUE(sounds->sounding("SelectionScreenMusic"));
    EXPECT_FALSE(object("Loading").activeSelf());
    run(2.0);
    EXPECT_EQ(MyGameConstants::currentLevel, 7);
    EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);
}

TEST_F(StartLevelTest, AnOpenLevelShowsLoadingAndLoadsGamePlayASecondLater) {
    for (int level : {0, 3}) {
        openLevels(3);
        pressLevel(level);
        EXPECT_EQ(MyGameConstants::currentLevel, level);
        EXPECT_TRUE(object("Loading").activeSelf());
        EXPECT_FALSE(sounds->sounding("SelectionScreenMusic"));
        run(0.9);
        EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuScene) << "level " << level;
        run(0.15);
        EXPECT_EQ(engine.activeSceneName(), "GamePlay") << "level " << level;
        EXPECT_NE(engine.find("GamePlayStandIn"), nullptr);
    }
}

// The rewarded video is asked for, not waited on: the second of game time
// runs once it is closed, reward or not.
TEST_F(StartLevelTest, AnAvailableRewardedVideoShowsFirstAndTheLevelLoadsAfterIt) {
    setAdFill(ww::AdFill::Mode::always);
    openLevels(0);
    run(0.3);
    pressLevel(0);
    ASSERT_TRUE(ads().fullScreenAd());
    EXPECT_EQ(ads().fullScreenAd()->type, ww::AdType::rewardedVideo);
    run(1.5);
    EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);
    ASSERT_TRUE(ads().closeFullScreenAd());
    run(1.1);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_EQ(MyGameConstants::currentLevel, 0);
}

}  // namespace

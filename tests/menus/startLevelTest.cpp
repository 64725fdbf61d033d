#include "menus/startLevel.h"

#include "MenuTestScene.h"
#include "state/MyPlayerPrefs.h"

namespace {

using menutest::kFrame;

class StartLevelTest : public menutest::MenuTest {
protected:
    // The menu with the selection music on and level selection shown; a
    // negative `unlocked` leaves the key unwritten, as on a fresh install.
    void openLevels(int unlocked) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        if (unlocked >= 0) ww::Prefs::setInt(MyPlayerPrefs::levelsUnlocked, unlocked);
        mainMenuHandler& menu = enterMainMenu();
        menu.playButtonClicked();
        menu.characterSelection->setActive(false);
        menu.levelSelection->setActive(true);
        engine.frame(kFrame);
        MyGameConstants::currentLevel = 7;
    }
    void pressLevel(int level) { press("Levels", "Level" + std::to_string(level)); }
};

// Even with an advertisement ready, a locked level asks for none.
TEST_F(StartLevelTest, ALockedLevelOnlyClicks) {
    const std::vector<std::pair<int, int>> cases = {{-1, 1}, {-1, 14}, {3, 4}, {13, 14}};
    setAdFill(ww::AdFill::Mode::always);
    for (const auto& [unlocked, level] : cases) {
        openLevels(unlocked);
        run(0.3);  // the facade's first loads complete
        const std::size_t from = sounds->voices.size();
        pressLevel(level);
        ASSERT_EQ(sounds->voices.size(), from + 1) << "LevelsUnlocked " << unlocked << ", level " << level;
        EXPECT_EQ(sounds->voices[from].clip, "ButtonClick");
        ASSERT_FALSE(ads().fullScreenAd()) << "LevelsUnlocked " << unlocked << ", level " << level;
        EXPECT_TRUE(sounds->sounding("SelectionScreenMusic"));
        EXPECT_FALSE(object("Loading").activeSelf());
        run(2.0);
        EXPECT_EQ(MyGameConstants::currentLevel, 7);
        EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);
    }
}

TEST_F(StartLevelTest, AnOpenLevelShowsLoadingAndLoadsGamePlayASecondLater) {
    const std::vector<std::pair<int, int>> cases = {{-1, 0}, {3, 0}, {3, 3}, {15, 14}};
    for (const auto& [unlocked, level] : cases) {
        openLevels(unlocked);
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

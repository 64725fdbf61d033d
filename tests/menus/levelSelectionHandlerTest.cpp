/*
 * Checks which level buttons show a lock for the stored progress, where Back leads, and what the
 * handler logs when its references are missing. lockedLevels loads the menu anew on each call and
 * reads the locks from the scene, so the progress must be in the store before it is called.
 */
#include "menus/levelSelectionHandler.h"

#include "MenuTestScene.h"
#include "state/MyPlayerPrefs.h"

namespace {

using menutest::kFrame;

class LevelSelectionHandlerTest : public menutest::MenuTest {
protected:
    // Opens level selection the way the menu does and returns the levels
    // that show a lock.
    std::vector<int> lockedLevels() {
        mainMenuHandler& menu = enterMainMenu();
        menu.mainMenu->setActive(false);
        menu.levelSelection->setActive(true);
        // The handler sets the locks in its first frame after the panel is shown; reading them
        // earlier would miss that.
        engine.frame(kFrame);
        std::vector<int> locked;
        ww::SceneObject& levels = button("levelSelection", "Levels");
        EXPECT_EQ(levels.transform().childCount(), 15u);
        // Child 1 of each level button is its lock, and levels count from 0.
        for (int i = 0; i < static_cast<int>(levels.transform().childCount()); ++i)
            if (levels.child(static_cast<std::size_t>(i))->child(1)->activeSelf()) locked.push_back(i);
        return locked;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
};

TEST_F(LevelSelectionHandlerTest, LocksEveryLevelAboveTheHighestUnlocked) {
    // -1 stores nothing and gives the same result as 0: only level 0 is open. A stored 3 opens
    // levels 0 to 3 and locks 4 to 14; 15, one past the last level, locks none.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {-1, range(1, 14)}, {0, range(1, 14)}, {3, range(4, 14)}, {14, {}}, {15, {}}};
    for (const auto& [unlocked, locked] : cases) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        if (unlocked >= 0) ww::Prefs::setInt(MyPlayerPrefs::levelsUnlocked, unlocked);
        EXPECT_EQ(lockedLevels(), locked) << "LevelsUnlocked = " << unlocked;
    }
}

TEST_F(LevelSelectionHandlerTest, BackReturnsToCharacterSelectionWithAnInterstitial) {
    setAdFill(ww::AdFill::Mode::always);
    lockedLevels();
    run(0.3);  // the facade's first loads complete
    // The index of the next sound to start, so voices[from] is the first one the Back press
    // causes.
    const std::size_t from = sounds->voices.size();
    press("levelSelection", "BackButton");
    EXPECT_FALSE(object("levelSelection").activeSelf());
    EXPECT_TRUE(object("characterSelection").activeSelf());
    EXPECT_FALSE(object("MainMenu").activeSelf());
    ASSERT_TRUE(ads().fullScreenAd());
    EXPECT_EQ(ads().fullScreenAd()->type, ww::AdType::interstitial);
    ASSERT_GT(sounds->voices.size(), from);
    EXPECT_EQ(sounds->voices[from].clip, "ButtonClick");
}

TEST_F(LevelSelectionHandlerTest, AMissingLevelsParentOrLockIsLoggedNotFollowed) {
    ww::Log::clearRecent();
    auto& handler = engine.createObject("Bare").addComponent<levelSelectionHandler>();
    engine.frame(kFrame);  // checked when it starts; its first frame unlocks the levels
    handler.unlockLevels();
    EXPECT_TRUE(ww::Log::contains("levelSelectionHandler on 'Bare': levels is not set in the scene"));
    // This parent gets a single child, so the walk over the levels runs out at child 1.
    handler.levels = &engine.createObject("TooFewButtons");
    engine.createObject("Level0", handler.levels.get());
    handler.unlockLevels();  // children missing: logged by the platform, no crash
    EXPECT_TRUE(ww::Log::contains("'TooFewButtons' has no child 1"));
    handler.backButtonPressed();  // no main menu loaded
    EXPECT_TRUE(ww::Log::contains("levelSelectionHandler: no main-menu controller to go back to"));
}

}  // namespace

#include "scenes/MainMenuScene.h"

#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "menus/MenuTestScene.h"
#include "menus/levelSelectionHandler.h"
#include "menus/startLevel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"

#include <algorithm>

namespace {

using menutest::kFrame;

class MainMenuSceneTest : public menutest::MenuTest {
protected:
    ~MainMenuSceneTest() override { LevelData::uninstall(); }

    // Runs frames until `done` holds; false when it never does within `seconds`.
    template <class Done>
    bool runUntil(Done done, double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n && !done(); ++i) engine.frame(kFrame);
        return done();
    }
};

TEST_F(MainMenuSceneTest, StartsWithOnlyTheMainMenuAndEveryControllerReferenceSet) {
    mainMenuHandler& menu = enterMainMenu();
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"MainMenu"});
    for (const ww::Ref<ww::SceneObject>* field :
         {&menu.playButton, &menu.levelSelection, &menu.mainMenu, &menu.aboutUsDialogue, &menu.settingsDialogue,
          &menu.ToolsDialogue, &menu.CustomerDialogue, &menu.characterSelection})
        EXPECT_TRUE(*field);
    EXPECT_TRUE(menu.soundManager);
    EXPECT_EQ(menu.CoinsText.get(), object("CoinsText").getComponent<ww::Text>());
    EXPECT_NE(AdManager::find(), nullptr);
}

TEST_F(MainMenuSceneTest, FifteenNumberedLevelButtonsWithTheirLockAndTheSharedLoadingScreen) {
    enterMainMenu();
    ww::SceneObject& levels = button("levelSelection", "Levels");
    ASSERT_EQ(levels.transform().childCount(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        ww::SceneObject& b = *levels.child(i);
        const auto* start = b.getComponent<startLevel>();
        ASSERT_NE(start, nullptr) << b.name();
        EXPECT_EQ(start->levelNo, static_cast<int>(i));
        EXPECT_EQ(start->loading.get(), &object("Loading"));
        EXPECT_EQ(b.child(0)->getComponent<ww::Text>()->text(), std::to_string(i + 1));
        EXPECT_EQ(b.child(1)->name(), "Lock");
    }
    EXPECT_EQ(object("levelSelection").getComponent<levelSelectionHandler>()->levels.get(), &levels);
}

// A button bound to a name its target does not offer would only log when
// pressed; every binding of the scene must name a real operation.
TEST_F(MainMenuSceneTest, EveryButtonRunsAnOperationItsTargetOffers) {
    enterMainMenu();
    const ww::Canvas* menuCanvas = object("MenuCanvas").getComponent<ww::Canvas>();
    std::size_t count = 0;
    for (const ww::Button* b : engine.findAll<ww::Button>(true)) {
        if (b->object().getComponentInParent<ww::Canvas>() != menuCanvas) continue;  // the advert overlay's
        ++count;
        // The shop's tiles show ownership through their button's state; their Buy buttons act.
        const bool shopTile = b->object().name().starts_with("Tool") && b->object().name() != "ToolsButton";
        if (!shopTile) {
            EXPECT_FALSE(b->onClick.empty()) << b->object().name() << " does nothing";
        }
        for (const ww::UIBinding& binding : b->onClick) {
            ASSERT_TRUE(binding.target) << b->object().name();
            const auto ops = binding.target->operations();
            EXPECT_TRUE(std::any_of(ops.begin(), ops.end(),
                                    [&](const ww::Operation& op) { return op.name == binding.operation; }))
                << b->object().name() << " -> " << binding.operation;
        }
    }
    // Main row, Play, Store and Feedback; levels and Back; two outfit rows of four with
    // Select, Watch video and Back each, and the two arrows; three customers
    // and Skip; four tool tiles, four Buy, OK and Back; settings' close;
    // about's Back; five stars, Submit, Not now and OK; the store's eight.
    EXPECT_EQ(count, 9u + 16u + 16u + 4u + 10u + 1u + 1u + 8u + 8u);
}

// A first launch played through by pointer presses on the buttons' rects:
// splash, consent, main menu, Play, character panel, level selection, level 1.
TEST_F(MainMenuSceneTest, AFreshInstallReachesTheFirstLevelByPressingButtons) {
    scenes::registerGameScenes(engine);
    engine.loadSceneNow(scenes::kFirstScene);
    ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == scenes::kConsentScene; }, 4.5));
    engine.frame(kFrame);
    press("Card", "AcceptButton");
    ASSERT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);
    EXPECT_EQ(object("CoinsText").getComponent<ww::Text>()->text(), "500");

    ww::SceneObject& play = object("PlayButton");
    ASSERT_TRUE(runUntil([&] { return play.activeSelf() && play.getComponent<ww::Button>()->interactable; }, 2.0));
    press(play);
    ASSERT_TRUE(object("characterSelection").activeSelf());
    press("MaleOutfits", "SelectButton");
    ASSERT_TRUE(object("levelSelection").activeSelf());
    press("Levels", "Level1");  // locked on a fresh install: only a click
    EXPECT_FALSE(object("Loading").activeSelf());
    press("Levels", "Level0");
    EXPECT_TRUE(object("Loading").activeSelf());

    ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == "GamePlay"; }, 1.2));
    EXPECT_EQ(MyGameConstants::currentLevel, 0);
    engine.frame(kFrame);
    ASSERT_TRUE(LevelHandler::LH);
    EXPECT_EQ(LevelHandler::LH->currentLevel, 0);
    EXPECT_EQ(ww::Prefs::getInt("Customerbill", 0), 500);
}

// No mouse: the arrow keys and Enter accept the consent, press Play and keep
// to the panel that is open.
TEST_F(MainMenuSceneTest, TheKeyboardAloneGetsFromTheConsentToTheMechanicPanel) {
    scenes::registerGameScenes(engine);
    engine.loadSceneNow(scenes::kFirstScene);
    ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == scenes::kConsentScene; }, 4.5));
    auto key = [&](ww::Key k) {
        engine.input().pressKey(k);
        engine.frame(kFrame);
        engine.input().releaseKey(k);
        engine.frame(kFrame);
    };
    auto focusedName = [&]() -> std::string {
        const auto all = engine.findAll<ww::FocusNavigator>();
        const ww::Button* b = all.empty() ? nullptr : all.front()->focused();
        return b ? b->object().name() : "<none>";
    };
    key(ww::Key::Right);
    EXPECT_EQ(focusedName(), "AcceptButton");
    key(ww::Key::Enter);
    ASSERT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);

    ww::SceneObject& play = object("PlayButton");
    ASSERT_TRUE(runUntil([&] { return play.activeSelf() && play.getComponent<ww::Button>()->interactable; }, 2.0));
    key(ww::Key::Down);
    EXPECT_EQ(focusedName(), "PlayButton");
    key(ww::Key::Enter);
    ASSERT_TRUE(object("characterSelection").activeSelf());
    EXPECT_EQ(focusedName(), "SelectButton") << "the panel's main action has the focus as it opens";
    for (ww::Key k : {ww::Key::Down, ww::Key::Right, ww::Key::Down, ww::Key::Left, ww::Key::Up}) {
        key(k);
        ww::SceneObject* focused = engine.findIncludingInactive(focusedName());
        ASSERT_NE(focused, nullptr) << focusedName();
        EXPECT_EQ(focused->transform().root(), &object("MenuCanvas").transform());
        bool inPanel = false;
        for (const ww::SceneObject* o = focused; o; o = o->parentObject()) inPanel |= o->name() == "characterSelection";
        EXPECT_TRUE(inPanel) << focusedName() << " is not on the open panel";
    }
}

}  // namespace

#include "scenes/MainMenuScene.h"

#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "menus/MenuTestScene.h"
#include "menus/levelSelectionHandler.h"
#include "menus/startLevel.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Settings.h"
#include "platform/services/WebPages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameScenes.h"
#include "state/PlayerOptions.h"
#include "ui/uiHandler.h"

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
         {&menu.playButton, &menu.levelSelection, &menu.mainMenu, &menu.aboutUsDialogue,
          &menu.settingsDialogue, &menu.ToolsDialogue, &menu.CustomerDialogue, &menu.characterSelection})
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
    // Main row, Play, Store, Feedback and Quit; levels and Back; two outfit rows of four with
    // Select, Watch video and Back each, and the two arrows; three customers
    // and Skip; four tool tiles, four Buy, OK and Back; settings' close;
    // about's Back; five stars, Submit, Not now and OK; the store's eight;
    // settings' Controls and Options; the Controls page's six Change buttons,
    // Previous, Next, Reset and Back; the Options page's three, Reset and Back.
    EXPECT_EQ(count, 10u + 16u + 16u + 4u + 10u + 1u + 1u + 8u + 8u + 2u + 10u + 5u);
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
    ASSERT_TRUE(
        runUntil([&] { return play.activeSelf() && play.getComponent<ww::Button>()->interactable; }, 2.0));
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
    ASSERT_TRUE(
        runUntil([&] { return play.activeSelf() && play.getComponent<ww::Button>()->interactable; }, 2.0));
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
        for (const ww::SceneObject* o = focused; o; o = o->parentObject())
            inPanel |= o->name() == "characterSelection";
        EXPECT_TRUE(inPanel) << focusedName() << " is not on the open panel";
    }
}

// Escape stays without effect in the main menu; its Quit button ends the game.
TEST_F(MainMenuSceneTest, QuitEndsTheGameWhereEscapeDoesNothing) {
    enterMainMenu();
    run(1.5);  // the intro
    engine.input().pressKey(ww::Key::Escape);
    run(0.5);
    engine.input().releaseKey(ww::Key::Escape);
    run(0.1);
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_TRUE(object("MainMenu").activeSelf());

    press("MainMenu", "QuitButton");
    EXPECT_TRUE(engine.quitRequested());
}

// A closing dialog lets go of the pointer as its closing clip starts: a
// click on what is behind it, well before the dialog is hidden, works.
TEST_F(MainMenuSceneTest, AClickRightAfterADialogStartsClosingReachesWhatIsBehind) {
    enterMainMenu();
    run(1.5);  // the intro
    press("MainMenu", "SettingsButton");
    ASSERT_TRUE(object("settingsDialogue").activeSelf());
    press("settingsDialogue", "CloseButton");
    run(0.5);
    ASSERT_TRUE(object("settingsDialogue").activeSelf()) << "still closing";

    press("MainMenu", "AboutButton");
    EXPECT_TRUE(object("aboutUsDialogue").activeSelf());
}

// Where the desktop cannot open a page, the player is told so on screen,
// with the address, and the note goes again after a few seconds.
TEST_F(MainMenuSceneTest, AWebPageThatCannotOpenShowsANoteWithItsAddress) {
    ww::WebPages::setLauncher([](const std::string&) { return false; });
    enterMainMenu();
    run(1.5);
    ww::SceneObject& note = object("WebPageNotice");
    EXPECT_FALSE(note.activeSelf());

    press("MainMenu", "PrivacyButton");
    ASSERT_TRUE(note.activeSelf());
    const std::string shown = note.getComponentInChildren<ww::Text>()->text();
    EXPECT_NE(shown.find(ww::Settings::active().web.privacyPolicy), std::string::npos) << shown;

    run(6.5);
    EXPECT_FALSE(note.activeSelf());
}

// Calls `f` with each corner, in world space, of the bounds of every shown
// mesh under `root`.
template <class F>
void forEachShownCorner(const ww::SceneObject& root, F f) {
    std::vector<const ww::SceneObject*> todo{&root};
    while (!todo.empty()) {
        const ww::SceneObject* o = todo.back();
        todo.pop_back();
        if (!o->activeSelf()) continue;
        for (ww::Transform* c : o->transform().children()) todo.push_back(&c->object());
        const auto* renderer = o->getComponent<ww::MeshRenderer>();
        if (!renderer || !renderer->mesh) continue;
        const glm::vec3 lo = renderer->mesh->boundsMin(), hi = renderer->mesh->boundsMax();
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
            f(glm::vec3(o->transform().localToWorld() * glm::vec4(corner, 1.0f)));
        }
    }
}

// Where the models under `root` fall on a 1280x720 screen: the union of
// their meshes' bounds as the menu camera projects them.
ww::UIRect onScreen(const ww::SceneObject& root) {
    const ww::Camera* camera = ww::Camera::main();
    const glm::mat4 viewProjection = camera->projection(1280.0f / 720.0f) * camera->view();
    ww::UIRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    forEachShownCorner(root, [&](glm::vec3 world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        if (clip.w <= 0.0f) return;
        const glm::vec2 p{(clip.x / clip.w * 0.5f + 0.5f) * 1280.0f,
                          (0.5f - clip.y / clip.w * 0.5f) * 720.0f};
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    });
    return r;
}

bool overlap(const ww::UIRect& a, const ww::UIRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The arrow that brings Sam back stands beside Alex, not over the car.
TEST_F(MainMenuSceneTest, TheMechanicArrowsStandClearOfTheCarAndThePreview) {
    enterMainMenu();
    run(1.5);
    press("MainMenu", "PlayButton");
    press("characterSelection", "RightArrow");
    engine.frame(kFrame);
    const ww::UIRect car = onScreen(object("ShowCar"));
    ASSERT_LT(car.min.x, car.max.x);
    for (const char* name : {"LeftArrow", "RightArrow"}) {
        const ww::UIRect arrow =
            object(name).getComponent<ww::RectTransform>()->screenRectFor({1280.0f, 720.0f});
        EXPECT_FALSE(overlap(arrow, car)) << name;
        EXPECT_FALSE(overlap(arrow, onScreen(object("FemaleMechanic")))) << name;
    }
}

struct Box {
    glm::vec3 min{1e9f}, max{-1e9f};
};

// The world-space box round the shown meshes under `root`.
Box worldBounds(const ww::SceneObject& root) {
    Box b;
    forEachShownCorner(root, [&](glm::vec3 p) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    });
    return b;
}

// Each mechanic of the selection view stands in the open, between the
// camera and the car, not inside the show car's body, on every visit.
TEST_F(MainMenuSceneTest, TheSelectionPreviewStandsClearOfTheShowCar) {
    enterMainMenu();
    run(1.5);
    press("MainMenu", "PlayButton");
    engine.frame(kFrame);
    const Box car = worldBounds(object("ShowCar"));
    ASSERT_LT(car.min.x, car.max.x);
    const glm::vec3 eye = ww::Camera::main()->transform().position();
    for (const char* name : {"MaleMechanic", "FemaleMechanic"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "FemaleMechanic") {
            press("characterSelection", "RightArrow");
            engine.frame(kFrame);
        }
        const Box him = worldBounds(object(name));
        ASSERT_LT(him.min.x, him.max.x);
        const bool apart =
            him.max.x < car.min.x || car.max.x < him.min.x || him.max.z < car.min.z || car.max.z < him.min.z;
        EXPECT_TRUE(apart) << "preview x " << him.min.x << ".." << him.max.x << ", z " << him.min.z << ".."
                           << him.max.z << "; car x " << car.min.x << ".." << car.max.x << ", z " << car.min.z
                           << ".." << car.max.z;
        const glm::vec3 centre = (him.min + him.max) / 2.0f;
        EXPECT_LT(glm::distance(eye, centre), glm::distance(eye, (car.min + car.max) / 2.0f))
            << "in front of it";
    }
}

// Each customer card promises the time the level then gives, under the
// timer option in force: stretched when relaxed, none at all when off.
TEST_F(MainMenuSceneTest, EachCustomerCardShowsTheTimeItsLevelGives) {
    using Timer = PlayerOptions::Timer;
    scenes::registerGameScenes(engine);
    for (const Timer timer : {Timer::normal, Timer::relaxed, Timer::off}) {
        PlayerOptions::setTimer(timer);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("timer " + std::to_string(static_cast<int>(timer)) + ", customer " +
                         std::to_string(i));
            enterMainMenu();
            run(1.5);
            press("MainMenu", "PlayButton");
            press("characterSelection", "RightArrow");
            press("FemaleOutfits", "SelectButton");
            ASSERT_TRUE(object("CustomerDialogue").activeSelf());
            const std::string card =
                button("Customer" + std::to_string(i), "Time").getComponentInChildren<ww::Text>()->text();
            press("CustomerDialogue", "Customer" + std::to_string(i));
            press("Levels", "Level0");
            ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == "GamePlay"; }, 1.2));
            engine.frame(kFrame);
            ASSERT_TRUE(LevelHandler::LH);
            const uiHandler& ui = *LevelHandler::LH->uiHandlerScript;
            if (timer == Timer::off) {
                EXPECT_EQ(ui.Time_comp->text(), "No time limit");
                EXPECT_EQ(card, "No time limit");
                continue;
            }
            const int seconds = static_cast<int>(std::lround(ui.totaltime));
            const int s = seconds % 60;
            EXPECT_EQ(card,
                      "Time " + std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s));
        }
    }
}

// The worn outfit's swatch is framed, and the log says which outfit it is.
TEST_F(MainMenuSceneTest, TheWornOutfitIsFramedAndLoggedAsAnOutfit) {
    enterMainMenu();
    run(1.5);
    press("MainMenu", "PlayButton");
    ww::Log::clearRecent();
    press("MaleOutfits", "Outfit2");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(button("MaleOutfits", "Outfit" + std::to_string(i)).getComponent<ww::Button>()->selected,
                  i == 2);
    EXPECT_TRUE(ww::Log::contains("Male outfit shown: 2"));
}

// What the player sees of a locked level is the lock: the shade over the
// number is opaque, and drawn over all of it.
TEST_F(MainMenuSceneTest, ALockedLevelsNumberDoesNotShowThroughItsLock) {
    enterMainMenu();
    run(1.5);
    press("MainMenu", "PlayButton");
    press("characterSelection", "SelectButton");
    ASSERT_TRUE(object("levelSelection").activeSelf());
    engine.frame(kFrame);
    ww::SceneObject& level = button("levelSelection", "Level5");
    ww::SceneObject& lock = *level.child(1);
    ASSERT_TRUE(lock.activeSelf());
    const ww::UIDrawList list = engine.service<ww::UISystem>().buildDrawList({1280.0f, 720.0f});
    const ww::UIRect shade = lock.getComponent<ww::RectTransform>()->screenRectFor({1280.0f, 720.0f});
    // The shade has the button's rect: the last quad of that rect is it.
    std::size_t shadeAt = list.quads.size(), lastGlyph = 0;
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const ww::UIQuad& q = list.quads[i];
        if (q.min == shade.min && q.max == shade.max) shadeAt = i;
        if (q.font && q.min.x >= shade.min.x && q.max.x <= shade.max.x && q.min.y >= shade.min.y &&
            q.max.y <= shade.max.y)
            lastGlyph = i;
    }
    ASSERT_LT(shadeAt, list.quads.size());
    ASSERT_GT(lastGlyph, 0u) << "the number is drawn";
    EXPECT_GT(shadeAt, lastGlyph) << "the shade covers the number";
    EXPECT_GE(list.quads[shadeAt].color.w, 0.99f);
}

// The store's refusal says why: its balance is its own.
TEST_F(MainMenuSceneTest, TheStoresNotEnoughCoinsPopupSaysWhy) {
    enterMainMenu();
    run(1.5);
    press("MainMenu", "StoreButton");
    press("StoreDialogue", "HealthPacksButton");
    run(0.5);
    press("HealthPacks", "Buy1");
    ww::SceneObject& popup = button("StoreDialogue", "NotEnoughCoins");
    ASSERT_TRUE(popup.activeSelf());
    const ww::SceneObject* why = below(popup, "Why");
    ASSERT_NE(why, nullptr);
    EXPECT_NE(why->getComponentInChildren<ww::Text>()->text().find("store coins"), std::string::npos);
}

}  // namespace

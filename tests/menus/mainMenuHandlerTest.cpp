/*
 * Exercises the main-menu controller: what entering the menu resets, how its operations switch
 * panels and start sounds, how the escape key is guarded, and when advertisements and web pages
 * open. Most operations are called directly on the controller returned by enterMainMenu, and
 * results are read from the panels, the recorded voices and the opened addresses. Timing checks
 * count fixed 1/60 s frames. Advertisements are off unless a test turns them on, and they need a
 * short run to load before one can be shown.
 */
#include "menus/mainMenuHandler.h"

#include "MenuTestScene.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "state/MyPlayerPrefs.h"

namespace {

using menutest::kFrame;
using Panels = std::vector<std::string>;

class MainMenuHandlerTest : public menutest::MenuTest {
protected:
    std::string coinsShown() { return object("CoinsText").getComponent<ww::Text>()->text(); }
    // Sounds started since `from`, by clip name.
    std::vector<std::string> soundsSince(std::size_t from) {
        const auto all = sounds->started();
        // The start is clamped to the number of sounds, so a `from` past the end gives an empty
        // list and not an invalid range.
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
};

TEST_F(MainMenuHandlerTest, EnteringResetsTheBillAndTheTestDriveAndShowsTheStoredCoins) {
    // -1 stands for nothing stored and shows the default of 500. A stored 0 must show as 0 and not
    // be taken for a missing value.
    const std::vector<std::pair<int, std::string>> cases = {{-1, "500"}, {1234, "1234"}, {0, "0"}};
    for (const auto& [stored, shown] : cases) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        if (stored >= 0) ww::Prefs::setInt(MyPlayerPrefs::Total_coins, stored);
        // The bill, the checkpoints and the time scale all start away from their reset values;
        // otherwise the checks below would pass even if entering the menu did nothing.
        ww::Prefs::setInt(MyPlayerPrefs::Customer1, 1000);
        ww::Prefs::setInt(MyPlayerPrefs::Customerbill, 1000);
        MyGameConstants::checkPointsPassed = 3;
        engine.setTimeScale(0.00001f);
        enterMainMenu();
        EXPECT_EQ(coinsShown(), shown) << "stored " << stored;
        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Customer1, 0), 500);
        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0), 500);
        EXPECT_EQ(MyGameConstants::checkPointsPassed, 0);
        EXPECT_EQ(engine.timeScale(), 1.0f);
        EXPECT_TRUE(sounds->sounding("MainMenuMusic"));
        EXPECT_EQ(shownPanels(), Panels{"MainMenu"});
    }
}

// The panels of a later menu must never reach the controller of an ended one.
TEST_F(MainMenuHandlerTest, IsPublishedOnlyWhileItsSceneIsLoaded) {
    mainMenuHandler& first = enterMainMenu();
    EXPECT_EQ(mainMenuHandler::mmh.get(), &first);

    // From here on `first` refers to a controller of an ended scene, so it is not touched again.
    engine.loadSceneNow("GamePlay");
    EXPECT_EQ(mainMenuHandler::mmh.get(), nullptr);

    mainMenuHandler& second = enterMainMenu();
    EXPECT_EQ(mainMenuHandler::mmh.get(), &second);
    // The new controller must point at the panel of its own scene, not at the one from the first
    // load.
    EXPECT_EQ(second.mainMenu.get(), &object("MainMenu"));
}

TEST_F(MainMenuHandlerTest, HoldingEscapeChangesNothingAndTheGuardLiftsAfterASecond) {
    mainMenuHandler& menu = enterMainMenu();
    run(1.5);  // past the intro
    engine.input().pressKey(ww::Key::Escape);
    engine.frame(kFrame);
    EXPECT_TRUE(menu.backKeyGuarded());
    // With the frame above this makes 55 frames, about 0.92 s, so the guard set by the first press
    // is still up. The 0.2 s after the release bring it to about 1.12 s, past the one-second
    // limit.
    run(0.9);
    EXPECT_TRUE(menu.backKeyGuarded()) << "a held key is taken once a second at most";
    engine.input().releaseKey(ww::Key::Escape);
    run(0.2);
    EXPECT_FALSE(menu.backKeyGuarded());
    EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuScene);
    // Taking the key sets the guard but has no visible effect: same scene, same panel, no
    // advertisement.
    EXPECT_EQ(shownPanels(), Panels{"MainMenu"});
    EXPECT_FALSE(ads().fullScreenAd());
    EXPECT_TRUE(object("PlayButton").activeSelf());
}

TEST_F(MainMenuHandlerTest, EscapeIsIgnoredWhileAnotherPanelIsShown) {
    mainMenuHandler& menu = enterMainMenu();
    menu.showToolsMenu();
    engine.input().pressKey(ww::Key::Escape);
    run(0.1);
    // With another panel shown the key is not even taken, so the guard is never set.
    EXPECT_FALSE(menu.backKeyGuarded());
    EXPECT_EQ(shownPanels(), Panels{"ToolsDialogue"});
}

// Every panel operation: the click cue comes first, then the panels switch.
TEST_F(MainMenuHandlerTest, PanelOperationsClickFirstAndSwitchPanels) {
    struct Case {
        const char* operation;
        Panels before;  // shown before the operation
        Panels after;
        std::vector<std::string> sounds;
    };
    // The first two operations open the same panel, but only playButtonClicked changes the music.
    // backToMmClicked leaves its dialog showing, because the dialog goes away only after its
    // closing clip and the check comes right after the call.
    const std::vector<Case> cases = {
        {"playButtonClicked", {"MainMenu"}, {"characterSelection"}, {"ButtonClick", "SelectionScreenMusic"}},
        {"CharacterSelectionButton", {"MainMenu"}, {"characterSelection"}, {"ButtonClick"}},
        {"showToolsMenu", {"MainMenu"}, {"ToolsDialogue"}, {"ButtonClick"}},
        {"backToolsMenu", {"ToolsDialogue"}, {"MainMenu"}, {"ButtonClick"}},
        {"showlevelsMenu", {"CustomerDialogue"}, {"levelSelection"}, {"ButtonClick"}},
        {"backToMmClicked", {"settingsDialogue"}, {"settingsDialogue"}, {"ButtonClick", "DialogueBox"}},
    };
    for (const Case& c : cases) {
        mainMenuHandler& menu = enterMainMenu();
        // The panels are put into the starting state by hand, so each operation is tried alone and
        // not on the leftovers of another.
        for (const char* p : {"MainMenu", "characterSelection", "CustomerDialogue", "levelSelection",
                              "ToolsDialogue", "settingsDialogue", "aboutUsDialogue"})
            object(p).setActive(std::find(c.before.begin(), c.before.end(), p) != c.before.end());
        // Counted after the menu has loaded, so its own music is not part of the comparison.
        const std::size_t from = sounds->voices.size();
        // The operation is found by name, and the assertion keeps a name that is not known from
        // going unnoticed.
        ASSERT_TRUE(menu.invoke(c.operation)) << c.operation;
        EXPECT_EQ(shownPanels(), c.after) << c.operation;
        EXPECT_EQ(soundsSince(from), c.sounds) << c.operation;
    }
}

TEST_F(MainMenuHandlerTest, PlayStopsTheMenuMusicForTheSelectionMusic) {
    mainMenuHandler& menu = enterMainMenu();
    ASSERT_TRUE(sounds->sounding("MainMenuMusic"));
    // A nearly stopped clock, as a pause could leave behind; starting play must set it back to 1.
    engine.setTimeScale(0.00001f);
    menu.playButtonClicked();
    EXPECT_FALSE(sounds->sounding("MainMenuMusic"));
    EXPECT_TRUE(sounds->sounding("SelectionScreenMusic"));
    EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(MainMenuHandlerTest, BackFromTheToolShopAsksForAnInterstitial) {
    setAdFill(ww::AdFill::Mode::always);
    mainMenuHandler& menu = enterMainMenu();
    // An advertisement loads 0.1 s after it is requested; without this wait there would be none
    // ready for the back button to show.
    run(0.3);  // the facade's first loads complete
    menu.showToolsMenu();
    menu.backToolsMenu();
    ASSERT_TRUE(ads().fullScreenAd());
    EXPECT_EQ(ads().fullScreenAd()->type, ww::AdType::interstitial);
}

TEST_F(MainMenuHandlerTest, PrivacyOpensThePageAtOnce) {
    enterMainMenu().PrivacyPolicyButton();
    // No frame runs between the call and this check, so the page must open within the call itself.
    EXPECT_EQ(opened, std::vector<std::string>{menutest::kPrivacy});
}

// More games and rate us: the advertisement is asked for at once, the page
// opens 0.3 s of game time later (the advertisement holds game time while up).
TEST_F(MainMenuHandlerTest, StorePagesOpenAFractionOfASecondAfterTheAdvertisement) {
    const std::vector<std::tuple<const char*, ww::AdType, const char*>> cases = {
        {"moreAppsButton", ww::AdType::rewardedVideo, menutest::kMoreGames},
        {"RateUsButton", ww::AdType::interstitial, menutest::kStore}};
    setAdFill(ww::AdFill::Mode::always);
    for (const auto& [operation, kind, page] : cases) {
        // The list of opened pages belongs to the fixture and outlives a scene load, so the first
        // round's page is removed here.
        opened.clear();
        mainMenuHandler& menu = enterMainMenu();
        run(0.3);
        menu.invoke(operation);
        ASSERT_TRUE(ads().fullScreenAd()) << operation;
        EXPECT_EQ(ads().fullScreenAd()->type, kind) << operation;
        // Longer than the 0.3 s delay, so a timer that kept running behind the advertisement would
        // have opened the page by now. It is also past the 0.2 s after which the advertisement can
        // be closed.
        run(0.5);
        EXPECT_TRUE(opened.empty()) << operation << ": no game time passes behind the advertisement";
        ASSERT_TRUE(ads().closeFullScreenAd()) << operation;
        // Counting starts over from the closing: 0.25 s is still short of the delay, and the next
        // 0.1 s make 0.35 s.
        run(0.25);
        EXPECT_TRUE(opened.empty()) << operation;
        run(0.1);
        EXPECT_EQ(opened, std::vector<std::string>{page}) << operation;
    }
}

TEST_F(MainMenuHandlerTest, StorePagesOpenEvenWithoutAnAdvertisementToShow) {
    mainMenuHandler& menu = enterMainMenu();
    menu.moreAppsButton();
    menu.RateUsButton();
    EXPECT_FALSE(ads().fullScreenAd());
    run(0.25);
    EXPECT_TRUE(opened.empty());
    run(0.1);
    // Both delays run side by side, so the two pages open within the same 0.35 s, in the order of
    // the calls.
    EXPECT_EQ(opened, (std::vector<std::string>{menutest::kMoreGames, menutest::kStore}));
}

TEST_F(MainMenuHandlerTest, MissingSceneReferencesAreLoggedNotFollowed) {
    ww::Log::clearRecent();
    // This controller sits on an object with none of its references set. Its first frame and the
    // two calls must each carry on, with the missing fields logged by name together with the
    // object.
    auto& bare = engine.createObject("BareMenu").addComponent<mainMenuHandler>();
    engine.frame(kFrame);
    bare.playButtonClicked();
    bare.playButtonAnim();
    EXPECT_TRUE(ww::Log::contains("mainMenuHandler on 'BareMenu': CoinsText is not set"));
    EXPECT_TRUE(ww::Log::contains("mainMenuHandler on 'BareMenu': characterSelection is not set"));
    EXPECT_TRUE(ww::Log::contains("mainMenuHandler on 'BareMenu': playButton is not set"));
}

}  // namespace

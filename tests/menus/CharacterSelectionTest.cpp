#include "menus/CharacterSelectionScript.h"
#include "menus/CharacterSelectionScriptfemale.h"
#include "menus/CustomerSelection.h"

#include "MenuPanelsScene.h"
#include "state/MyPlayerPrefs.h"

namespace {

using menutest::kFrame;

// Buttons of one mechanic's row.
struct RowState {
    bool select, watch, lock;
    // Lets one EXPECT_EQ compare all three buttons of a row.
    bool operator==(const RowState&) const = default;
};
// The values follow the field order select, watch, lock. A locked outfit offers the video in place
// of the select button.
constexpr RowState kSelectable{true, false, false};
constexpr RowState kLocked{false, true, true};

class CharacterSelectionTest : public menutest::PanelsTest {
protected:
    // The menu, with the selection panel opened by Play (selection music on).
    mainMenuHandler& openSelection() {
        mainMenuHandler& menu = enterMainMenu();
        menu.playButtonClicked();
        // Gives the scripts on the newly shown panel a frame to start before a test presses
        // anything.
        engine.frame(kFrame);
        return menu;
    }
    CharacterSelectionScript& male() {
        // Looked up anew on each call, so it still finds the right script after the menu scene has
        // been loaded again.
        return *object("characterSelection").getComponent<CharacterSelectionScript>();
    }
    // r: "MaleOutfits" or "FemaleOutfits".
    RowState row(std::string_view r) {
        // Both rows use the same button names, so the row's name is what tells them apart.
        return {shown(r, "SelectButton"), shown(r, "WatchVideoButton"), shown(r, "Lock")};
    }
    // Press Watch video with a video loaded, then close it after `watchSeconds`.
    void watchVideo(std::string_view r, double watchSeconds) {
        run(0.2);  // the stand-in loads a video 0.1 s after the panel asked
        // A failed ASSERT leaves only this helper; the test that called it goes on with its own
        // checks.
        ASSERT_TRUE(ads().isLoaded(ww::AdType::rewardedVideo));
        press(r, "WatchVideoButton");
        ASSERT_TRUE(ads().fullScreenAd());
        // Whether this counts as watched to the end depends on the video length in the active
        // settings, which a test may set beforehand.
        run(watchSeconds);
        ASSERT_TRUE(ads().closeFullScreenAd());
        run(0.1);
    }
};

TEST_F(CharacterSelectionTest, FreshInstallOffersOutfitZeroOfBothAndLocksTheRest) {
    openSelection();

    for (const char* r : {"MaleOutfits", "FemaleOutfits"}) {
        // The female row is hidden until the arrow switches to it.
        if (std::string_view(r) == "FemaleOutfits") press("characterSelection", "RightArrow");
        for (int outfit = 0; outfit < 4; ++outfit) {
            press(r, "Outfit" + std::to_string(outfit));
            EXPECT_EQ(row(r), outfit == 0 ? kSelectable : kLocked) << r << " outfit " << outfit;
        }
    }
    EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(0), 1);
    EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlockedfemale(0), 1);
    // The last press was Outfit3, so the number follows the outfit shown even when that outfit is
    // locked.
    EXPECT_EQ(MyGameConstants::textureNofemale, 3);
}

TEST_F(CharacterSelectionTest, ReopeningStartsBothAtOutfitZeroAndTakesTheListenerBack) {
    openSelection();
    press("MaleOutfits", "Outfit2");
    press("characterSelection", "RightArrow");
    press("FemaleOutfits", "Outfit3");
    // Gives the listener's place to someone else, so the check at the end proves that reopening
    // took it back and did not merely keep it.
    ads().setRewardedVideoCallbacks(AdManager::instance.get());
    ww::SceneObject& panel = object("characterSelection");
    auto& female = *panel.getComponent<CharacterSelectionScriptfemale>();

    // The panel is switched off and on within the same scene, so the script references taken above
    // stay valid.
    panel.setActive(false);
    engine.frame(kFrame);
    panel.setActive(true);
    engine.frame(kFrame);

    EXPECT_EQ(MyGameConstants::textureNo, 0);
    EXPECT_EQ(MyGameConstants::textureNofemale, 0);
    EXPECT_EQ(male().SelectionMat->mainTexture(), male().characterTexture[0]);
    EXPECT_EQ(female.SelectionMat->mainTexture(), female.characterTexture[0]);
    // Reopening resets both textures to outfit 0 but leaves the cap as the press on Outfit2
    // coloured it.
    EXPECT_EQ(male().CapMat->color(), CharacterSelectionScript::capColour(2)) << "the cap keeps its colour";
    EXPECT_EQ(row("FemaleOutfits"), kSelectable);
    // The cast gives the address of the listener base, which is what the service holds and which
    // may differ from the script's own address.
    EXPECT_EQ(ads().rewardedVideoCallbacks(), static_cast<ww::RewardedVideoAdListener*>(&male()));
}

// Its own initialisation of the service passes no consent, so a consent
// record the facade gave the service stays.
TEST_F(CharacterSelectionTest, OpeningKeepsTheConsentRecordTheServiceHolds) {
    enterMainMenu();
    const ww::ConsentRecord record(ww::ConsentStatus::nonPersonalized, ww::ConsentZone::gdpr,
                                   ww::ConsentAuthorizationStatus::denied, "CQ", {});
    // This call names interstitials only; the rewarded video and banner checked below come from
    // other calls.
    ASSERT_TRUE(ads().initialize(AdManager::appKey(), ww::AdType::interstitial, record));

    // Opens the panel by hand, because openSelection would enter the main menu a second time,
    // after the record was given.
    mainMenuHandler::mmh->playButtonClicked();
    engine.frame(kFrame);

    EXPECT_TRUE(ads().isInitialized(ww::AdType::rewardedVideo | ww::AdType::banner));
    EXPECT_EQ(ads().consentRecord(), std::optional<ww::ConsentRecord>(record));
    EXPECT_FALSE(ads().consentGiven());
}

TEST_F(CharacterSelectionTest, ArrowsSwitchPreviewAndRowBetweenTheMechanics) {
    openSelection();
    // The six flags form three pairs: arrows, previews and rows. In each pair just one is set, and
    // an arrow press flips all six.
    auto state = [&] {
        return std::vector<bool>{
            shown("characterSelection", "LeftArrow"), shown("characterSelection", "RightArrow"),
            object("MaleMechanic").activeSelf(),      object("FemaleMechanic").activeSelf(),
            object("MaleOutfits").activeSelf(),       object("FemaleOutfits").activeSelf()};
    };
    EXPECT_EQ(state(), (std::vector<bool>{false, true, true, false, true, false}));

    press("characterSelection", "RightArrow");
    EXPECT_EQ(state(), (std::vector<bool>{true, false, false, true, false, true}));

    press("characterSelection", "LeftArrow");
    EXPECT_EQ(state(), (std::vector<bool>{false, true, true, false, true, false}));
}

TEST_F(CharacterSelectionTest, CapFollowsTheMaleOutfitWithItsOwnYellow) {
    openSelection();
    const std::vector<std::pair<int, glm::vec4>> cases = {
        {0, {0.0f, 1.0f, 0.0f, 1.0f}},
        {1, {0.0f, 0.0f, 1.0f, 1.0f}},
        {2, {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
        {3, {1.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& [outfit, colour] : cases) {
        press("MaleOutfits", "Outfit" + std::to_string(outfit));
        // glm compares exactly, with no tolerance: a rounded 0.92 would not match 235 / 255, which
        // is about 0.9216.
        EXPECT_EQ(male().CapMat->color(), colour) << "outfit " << outfit;
        EXPECT_EQ(male().SelectionMat->mainTexture(),
                  male().characterTexture[static_cast<std::size_t>(outfit)]);
    }
    EXPECT_NE(male().CapMat->color(), glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(CharacterSelectionTest, OnlyAVideoWatchedToTheEndUnlocksTheMaleOutfitShown) {
    struct Case {
        double videoSeconds, watchSeconds;
        bool unlocked;
    };
    // A 0.2 s video closed after 0.3 s has run to its end; a 3 s video closed after 1.2 s has not.
    for (const Case c : {Case{0.2, 0.3, true}, Case{3.0, 1.2, false}}) {
        // An empty store for each case. Otherwise outfit 2, unlocked by the first case, would
        // still be unlocked in the second, where it has to stay locked.
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        setAdFill(ww::AdFill::Mode::always);
        // Changes a copy and makes it active before the panel opens, so the new length is in force
        // when the video is asked for.
        ww::Settings s = ww::Settings::active();
        s.ads.videoSeconds = c.videoSeconds;
        ww::Settings::setActive(s);
        openSelection();
        press("MaleOutfits", "Outfit2");
        // The music has to be playing here, or its silence after a reward would prove nothing.
        ASSERT_TRUE(sounds->sounding("SelectionScreenMusic"));

        watchVideo("MaleOutfits", c.watchSeconds);

        EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(2), c.unlocked ? 1 : 0) << c.videoSeconds;
        // A sum of zero means that neither neighbour was unlocked along with outfit 2.
        EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(1) + MyPlayerPrefs::GetCharacterUnlocked(3), 0);
        EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlockedfemale(2), 0);
        // A finished video leaves the selection music off; after one closed early it is sounding
        // again.
        EXPECT_EQ(sounds->sounding("SelectionScreenMusic"), !c.unlocked);
        EXPECT_EQ(row("MaleOutfits"), c.unlocked ? kSelectable : kLocked);
    }
}

TEST_F(CharacterSelectionTest, FemaleWatchVideoUnlocksTheFemaleOutfitAndHandsTheListenerBack) {
    setAdFill(ww::AdFill::Mode::always);
    openSelection();
    press("characterSelection", "RightArrow");
    press("FemaleOutfits", "Outfit3");
    MyGameConstants::textureNo = 3;  // a male outfit that a misrouted reward would unlock

    watchVideo("FemaleOutfits", 0.3);

    EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlockedfemale(3), 1);
    EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(3), 0);
    EXPECT_EQ(row("FemaleOutfits"), kSelectable);
    EXPECT_FALSE(sounds->sounding("SelectionScreenMusic"));
    // Once the female reward is done the male script listens again, so a later video in the male
    // row reports to the right script.
    EXPECT_EQ(ads().rewardedVideoCallbacks(), static_cast<ww::RewardedVideoAdListener*>(&male()));
}

TEST_F(CharacterSelectionTest, WithNoVideoTheNoticeShowsForTwoSecondsAndNothingUnlocks) {
    for (const char* r : {"MaleOutfits", "FemaleOutfits"}) {
        openSelection();
        if (std::string_view(r) == "FemaleOutfits") press("characterSelection", "RightArrow");
        press(r, "Outfit1");
        // The notice shows and hides through the enabled flag of its text, so that flag is what
        // the test watches.
        const auto* notice = button("characterSelection", "Notice").getComponentInChildren<ww::Text>(true);

        press(r, "WatchVideoButton");
        EXPECT_TRUE(notice->enabled()) << r;
        EXPECT_EQ(notice->text(), "Video Not Available..!!");
        run(1.8);
        EXPECT_TRUE(notice->enabled()) << r;
        // 1.8 + 0.3 = 2.1 s, so the two looks lie on either side of the two seconds.
        run(0.3);
        EXPECT_FALSE(notice->enabled()) << r;

        EXPECT_FALSE(ads().fullScreenAd());
        EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(1) + MyPlayerPrefs::GetCharacterUnlockedfemale(1), 0);
        EXPECT_EQ(row(r), kLocked);
    }
}

TEST_F(CharacterSelectionTest, EachPressWithNoVideoSchedulesItsOwnHide) {
    openSelection();
    press("MaleOutfits", "Outfit1");
    const auto* notice = button("characterSelection", "Notice").getComponentInChildren<ww::Text>(true);

    press("MaleOutfits", "WatchVideoButton");
    run(1.5);
    // The first press set a hide for 2.0 s and this one, at 1.5 s, sets another for 3.5 s. Half a
    // second from here the earlier hide takes the notice away, as a new press does not cancel it.
    press("MaleOutfits", "WatchVideoButton");
    EXPECT_TRUE(notice->enabled());
    run(0.5);
    EXPECT_FALSE(notice->enabled()) << "the first press's hide falls due";
}

TEST_F(CharacterSelectionTest, SelectingLeadsOnWithTheBillOfTheCustomerChosen) {
    struct Case {
        const char* row;
        const char* customer;  // pressed in the customer dialogue, if it opens
        // The mechanic is the number stored on Select: 0 for the male, 1 for the female.
        int mechanic, bill;
    };
    // The male goes straight to level selection with a bill of 500; the female passes through the
    // customer dialogue, where the button pressed sets the bill. The preferences carry over from
    // case to case, but each bill differs from the one before, so a bill that was not written
    // would be noticed.
    for (const Case c : {Case{"MaleOutfits", nullptr, 0, 500}, Case{"FemaleOutfits", "Customer2", 1, 1000},
                         Case{"FemaleOutfits", "Customer1", 1, 750}}) {
        // Stores the other mechanic first, so the right number afterwards can only come from the
        // press on Select.
        ww::Prefs::setInt("CharaterSelect", 1 - c.mechanic);
        openSelection();
        if (c.mechanic == 1) press("characterSelection", "RightArrow");

        press(c.row, "SelectButton");
        EXPECT_EQ(ww::Prefs::getInt("CharaterSelect", -1), c.mechanic);
        EXPECT_FALSE(object("characterSelection").activeSelf());
        EXPECT_EQ(object("CustomerDialogue").activeSelf(), c.customer != nullptr) << c.row;
        if (c.customer) press("CustomerDialogue", c.customer);

        EXPECT_TRUE(object("levelSelection").activeSelf()) << c.row;
        EXPECT_FALSE(object("CustomerDialogue").activeSelf());
        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0), c.bill) << c.row;
    }
    // The keys run one ahead of the buttons: button Customer1 stores 750 under the key Customer2,
    // and button Customer2 stores 1000 under Customer3.
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Customer2, 0), 750);
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Customer3, 0), 1000);
}

TEST_F(CharacterSelectionTest, CustomerOutsideTheThreeMovesOnAndStoresNothing) {
    mainMenuHandler& menu = enterMainMenu();
    menu.CustomerDialogue->setActive(true);
    engine.frame(kFrame);
    EXPECT_EQ(textOf("CustomerDialogue", "CoinsText"), "500");
    auto& customers = *object("CustomerDialogue").getComponent<CustomerSelection>();

    // The valid customers are 0 to 2, so -1 and 3 lie just outside and 5 further off.
    for (int customer : {5, -1, 3}) {
        // SetCustomer closes the dialogue even for a bad number, so it has to be opened again for
        // each one.
        menu.CustomerDialogue->setActive(true);
        customers.SetCustomer(customer);
        EXPECT_TRUE(menu.levelSelection->activeSelf());
        EXPECT_FALSE(menu.CustomerDialogue->activeSelf());
    }
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Customerbill, 0), 500);
    // -7 is the fallback for a key that is not stored, so -14 means that neither key was written.
    EXPECT_EQ(
        ww::Prefs::getInt(MyPlayerPrefs::Customer2, -7) + ww::Prefs::getInt(MyPlayerPrefs::Customer3, -7),
        -14);
    EXPECT_EQ(customers.Customers_reward, 0);
}

TEST_F(CharacterSelectionTest, BackReloadsTheMenuAndOnlyTheMaleBackAsksForAVideo) {
    for (const char* r : {"FemaleOutfits", "MaleOutfits"}) {
        setAdFill(ww::AdFill::Mode::always);
        openSelection();
        if (std::string_view(r) == "FemaleOutfits") press("characterSelection", "RightArrow");
        // Lets a video load in both turns, so that the female Back shows none although one was
        // there to show.
        run(0.2);
        // Taken after openSelection, which loads the menu itself; one more than this afterwards
        // means that Back loaded the scene exactly once.
        const auto generation = engine.sceneGeneration();

        press(r, "BackButton");
        EXPECT_EQ(engine.sceneGeneration(), generation + 1) << r;
        EXPECT_EQ(ads().fullScreenAd().has_value(), std::string_view(r) == "MaleOutfits") << r;
        // Only the male turn gets here. The ad is closed before the menu is checked, so that it
        // does not stay open over it.
        if (ads().fullScreenAd()) {
            run(0.3);
            ads().closeFullScreenAd();
            run(0.1);
        }
        EXPECT_TRUE(object("MainMenu").activeSelf());
        EXPECT_FALSE(object("characterSelection").activeSelf());
    }
}

TEST_F(CharacterSelectionTest, ListenerCallbacksWriteTheirLines) {
    openSelection();
    CharacterSelectionScript& m = male();
    // Each callback is called directly, with no ad running. A bool is joined to the text without a
    // space and with a capital, as in loadedTrue.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { m.onRewardedVideoLoaded(true); }, "Video loadedTrue"},
        {[&] { m.onRewardedVideoLoaded(false); }, "Video loadedFalse"},
        {[&] { m.onRewardedVideoFailedToLoad(); }, "Video failed"},
        {[&] { m.onRewardedVideoShown(); }, "Video shown"},
        {[&] { m.onRewardedVideoClosed(false); }, "Video closedFalse"},
        {[&] { m.onRewardedVideoExpired(); }, "Rewarded Video Expired"},
        {[&] { m.onRewardedVideoClicked(); }, "Rewarded Video Clicked."},
        {[&] { m.onRewardedVideoShowFailed(); }, "Rewarded Video Shown Failed."},
    };
    for (const auto& [call, line] : cases) {
        // Emptied before each call, so that the last line found must come from this callback and
        // not from an earlier one.
        ww::Log::clearRecent();
        call();
        ASSERT_FALSE(ww::Log::recent().empty()) << line;
        // Looks for the text within the line, so anything the log puts around it does not matter.
        EXPECT_NE(ww::Log::recent().back().find(line), std::string::npos) << ww::Log::recent().back();
    }
    // Outfit 0 is unlocked from the start, so after the reopened panel only outfit 1 can show a
    // wrongly given reward.
    EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(0), 1);
    EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(1), 0) << "only the finished event grants";
}

}  // namespace

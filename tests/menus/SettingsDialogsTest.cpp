/*
 * Opens the rating, store and settings dialogs in the panels scene, presses their controls with
 * pointer events and checks what is shown, stored, logged and played. Loops that try several cases
 * install an empty store and reload the menu for each one, so no coins, packs or rating carry
 * over. The store and settings dialogs close only after a delay, so those tests run frames on both
 * sides of it.
 */
#include "menus/MySettings.h"
#include "menus/StoreScript.h"
#include "menus/handleRateUs.h"

#include "MenuPanelsScene.h"
#include "art/UiSprites.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

namespace {

using menutest::kFrame;

// The helpers look up their objects on each call and keep no pointers, so they stay valid when a
// test loads the menu again.
class SettingsDialogsTest : public menutest::PanelsTest {
protected:
    // "*" for a lit star, "." for an unlit one, left to right.
    std::string stars() {
        std::string out;
        for (int i = 1; i <= 5; ++i) {
            const auto* image =
                button("RateUsDialogue", "Star" + std::to_string(i)).getComponent<ww::Image>();
            // A sprite that is neither of the two gives "?", so a wrong image fails the comparison
            // and is not taken for an unlit star.
            out += image->sprite == art::uiSprites().starLit     ? '*'
                   : image->sprite == art::uiSprites().starUnlit ? '.'
                                                                 : '?';
        }
        return out;
    }
    handleRateUs& rating() { return *object("RateUsDialogue").getComponent<handleRateUs>(); }
    StoreScript& store() { return *object("StoreDialogue").getComponent<StoreScript>(); }
    int storedCoins() { return ww::Prefs::getInt(MyPlayerPrefs::coins, 0); }
    // With nothing stored a player owns one pack, so the fallback is 1 here but 0 for coins.
    int storedPacks() { return ww::Prefs::getInt(MyPlayerPrefs::healthPacks, 1); }
    // Presses a point of a control's rect, `across` 0 (left edge) to 1 (right edge).
    void pressAt(ww::SceneObject& control, float across) {
        const ww::UIRect r = control.getComponent<ww::RectTransform>()->screenRect();
        // The width is cut by one so that 1 still lands inside the rect: from x 100 to 300,
        // `across` 0 gives 100 and 1 gives 299.
        const glm::vec2 at{r.min.x + (r.max.x - r.min.x - 1.0f) * across, r.center().y};
        engine.input().pointerDown(0, at);
        engine.frame(kFrame);
        engine.input().pointerUp(0, at);
        engine.frame(kFrame);
    }
};

TEST_F(SettingsDialogsTest, ChoosingThreeStarsThenOneLeavesOneLit) {
    enterMainMenu();
    open("RateUsDialogue");
    EXPECT_FALSE(shown("RateUsDialogue", "SubmitButton"));

    press("RateUsDialogue", "Star3");
    EXPECT_EQ(stars(), "***..");
    press("RateUsDialogue", "Star1");

    // The lower choice puts out stars 2 and 3 again; the row shows the last choice, not the
    // highest.
    EXPECT_EQ(stars(), "*....");
    EXPECT_EQ(rating().StarsRatted, 1);
    EXPECT_TRUE(shown("RateUsDialogue", "SubmitButton"));
    EXPECT_TRUE(ww::Log::contains("SRRR:3"));
    EXPECT_TRUE(ww::Log::contains("SRRR:1"));
}

TEST_F(SettingsDialogsTest, SubmittingWithOneOrFiveStarsDoesTheSame) {
    for (const char* star : {"Star1", "Star5"}) {
        // Without an empty store the "RateUs" value from the first pass would satisfy the check in
        // the second.
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        enterMainMenu();
        open("RateUsDialogue");
        press("RateUsDialogue", star);

        press("RateUsDialogue", "SubmitButton");

        EXPECT_EQ(ww::Prefs::getInt("RateUs", 0), 1) << star;
        EXPECT_FALSE(shown("RateUsDialogue", "RateUsBox")) << star;
        EXPECT_TRUE(shown("RateUsDialogue", "ThanksBox")) << star;
        EXPECT_TRUE(opened.empty()) << "submitting opens no page";
    }
}

TEST_F(SettingsDialogsTest, ReopeningResetsTheStarsButNotTheSubmitButton) {
    enterMainMenu();
    open("RateUsDialogue");
    press("RateUsDialogue", "Star4");
    press("RateUsDialogue", "NotNowButton");
    // This dialog is gone as soon as the press ends, with no closing delay to run through.
    EXPECT_FALSE(object("RateUsDialogue").activeSelf());

    open("RateUsDialogue");

    EXPECT_EQ(stars(), ".....");
    EXPECT_EQ(rating().StarsRatted, 0);
    EXPECT_TRUE(shown("RateUsDialogue", "SubmitButton"));
}

TEST_F(SettingsDialogsTest, EmptyStoreShowsNoCoinsOnePackAndRefusesEveryOffer) {
    enterMainMenu();
    open("StoreDialogue");
    EXPECT_EQ(textOf("StoreDialogue", "CoinsText"), "0");
    EXPECT_EQ(textOf("StoreDialogue", "PacksText"), "1");
    press("StoreDialogue", "HealthPacksButton");
    ASSERT_TRUE(object("HealthPacks").activeSelf());

    for (const char* offer : {"Buy1", "Buy2", "Buy3", "Buy4"}) {
        ww::SceneObject& refusal = *store().notEnoughCoinsDialog;
        press("HealthPacks", offer);
        EXPECT_TRUE(refusal.activeSelf()) << offer;
        press(*below(refusal, "OkButton"));
        // The refusal takes about 1.5 s to close. It must be gone before the next offer, or the
        // check that it appears would pass on the old one.
        run(1.6);
        EXPECT_FALSE(refusal.activeSelf()) << offer;
    }
    EXPECT_EQ(storedCoins(), 0);
    EXPECT_EQ(storedPacks(), 1);
    EXPECT_EQ(textOf("StoreDialogue", "PacksText"), "1");
}

TEST_F(SettingsDialogsTest, StoreOffersFollowTheButtonNameAndStopAtAHundredPacks) {
    struct Case {
        int coins, packsStored;  // packsStored < 0: none stored
        const char* offer;
        int coinsAfter, packsAfter;
    };
    // Buy2 takes 800 coins and adds 3 packs to the one a new player has, making 4. Buy4 takes 3000
    // and adds 12: the limit is tested before the purchase, so 99 packs may grow to 111, while at
    // 100 nothing is sold and the coins stay. Buy1 costs 300, and having exactly that much is
    // enough.
    for (const Case c : {Case{1000, -1, "Buy2", 200, 4}, Case{5000, 99, "Buy4", 2000, 111},
                         Case{5000, 100, "Buy1", 5000, 100}, Case{300, 5, "Buy1", 0, 6}}) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        ww::Prefs::setInt(MyPlayerPrefs::coins, c.coins);
        if (c.packsStored >= 0) ww::Prefs::setInt(MyPlayerPrefs::healthPacks, c.packsStored);
        enterMainMenu();
        open("StoreDialogue");
        press("StoreDialogue", "HealthPacksButton");

        press("HealthPacks", c.offer);

        EXPECT_EQ(storedCoins(), c.coinsAfter) << c.offer << " with " << c.coins;
        EXPECT_EQ(storedPacks(), c.packsAfter) << c.offer << " with " << c.coins;
        // The name is set even when the pack limit stops the sale, as in the third case.
        EXPECT_EQ(store().name, c.offer);
        EXPECT_EQ(textOf("StoreDialogue", "CoinsText"), std::to_string(c.coinsAfter));
        // Reaching the pack limit does not bring up the refusal, which is for missing coins.
        EXPECT_FALSE(store().notEnoughCoinsDialog->activeSelf());
    }
}

TEST_F(SettingsDialogsTest, StoreDialogsCloseOneAndAHalfSecondsAfterTheirButton) {
    enterMainMenu();
    open("StoreDialogue");
    press("StoreDialogue", "HealthPacksButton");

    press("HealthPacks", "CloseButton");
    // The checks at about 1.3 s and 1.6 s bracket the delay of 1.5 s without depending on the
    // exact frame.
    run(1.3);
    EXPECT_TRUE(object("HealthPacks").activeSelf());
    run(0.3);
    EXPECT_FALSE(object("HealthPacks").activeSelf());

    press("StoreDialogue", "HealthPacksButton");
    // Read straight after the press, before the card has had time to grow; a card left at full
    // size from the first opening would fail here.
    EXPECT_EQ(button("HealthPacks", "Card").transform().localScale(), glm::vec3(0.7f)) << "it pops in again";
}

TEST_F(SettingsDialogsTest, MusicSliderAtZeroSilencesTheMenuMusicAtOnce) {
    enterMainMenu();
    auto& sound = *engine.findFirst<soundManagerGamePlay>();
    // Music must be audible first, or the silence checked below would prove nothing.
    ASSERT_GT(sound.MainMenuMusic->volume(), 0.0f);
    open("settingsDialogue");
    EXPECT_FLOAT_EQ(button("settingsDialogue", "MusicSlider").getComponent<ww::Slider>()->value(), 0.4f);

    pressAt(button("settingsDialogue", "MusicSlider"), 0.0f);

    EXPECT_EQ(sound.MainMenuMusic->volume(), 0.0f);
    EXPECT_EQ(sound.SelectionScreenMusic->volume(), 0.0f);
    // The fallback of -1 shows that a zero was really stored.
    EXPECT_EQ(ww::Prefs::getFloat(MyPlayerPrefs::musicValue, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ww::Prefs::getFloat(MyPlayerPrefs::fxValue, 0.8f), 0.8f);

    pressAt(button("settingsDialogue", "SoundSlider"), 0.5f);
    // The press lands half a unit left of the middle because of the shortened width in pressAt,
    // hence the tolerance.
    EXPECT_NEAR(ww::Prefs::getFloat(MyPlayerPrefs::fxValue, -1.0f), 0.5f, 0.01f);
    EXPECT_EQ(sound.MainMenuMusic->volume(), 0.0f) << "effects leave the music alone";
}

TEST_F(SettingsDialogsTest, SettingsCloseAfterTheirClipAndReopenWhole) {
    enterMainMenu();
    open("settingsDialogue");
    // Sounds from loading the menu and opening the dialog are counted here and skipped below, so
    // only those of the close press are compared, in order.
    const std::size_t before = sounds->started().size();

    press("settingsDialogue", "CloseButton");
    const auto started = sounds->started();
    EXPECT_EQ(std::vector<std::string>(started.begin() + static_cast<long>(before), started.end()),
              (std::vector<std::string>{"ButtonClick", "DialogueBox"}));
    run(1.3);
    EXPECT_TRUE(object("settingsDialogue").activeSelf());
    run(0.3);
    EXPECT_FALSE(object("settingsDialogue").activeSelf());

    open("settingsDialogue");
    run(0.5);
    EXPECT_EQ(button("settingsDialogue", "Card").transform().localScale(), glm::vec3(1.0f));
}

}  // namespace

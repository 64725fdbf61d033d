/*
 * Checks the stored preferences' key texts, fallbacks and per-character keys against literals
 * written out here, so that a changed key fails a test instead of silently losing saved values.
 * The fixture puts a new in-memory store in place for each of its tests and takes it away
 * afterwards, so nothing written in one test is read in another. The reset of the per-run globals
 * is tested without the fixture, with no store installed by the test.
 */
#include "state/GameConstants.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MyPlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>()); }
    void TearDown() override { ww::Prefs::uninstall(); }
};

TEST_F(MyPlayerPrefsTest, KeyStringsAreSpelledExactly) {
    struct Case {
        const std::string& field;
        const char* key;
    };
    // The stored text need not match the member's name: coins is kept under "Coins" and fxValue
    // under "FXValue".
    for (Case c :
         {Case{MyPlayerPrefs::Total_coins, "TotalCoins"}, Case{MyPlayerPrefs::Tool1, "Tool1"},
          Case{MyPlayerPrefs::Tool4, "Tool4"}, Case{MyPlayerPrefs::Customer1, "Customer1"},
          Case{MyPlayerPrefs::Customer3, "Customer3"}, Case{MyPlayerPrefs::Customerbill, "Customerbill"},
          Case{MyPlayerPrefs::coins, "Coins"}, Case{MyPlayerPrefs::healthPacks, "HealthPacks"},
          Case{MyPlayerPrefs::musicValue, "MusicValue"}, Case{MyPlayerPrefs::fxValue, "FXValue"},
          Case{MyPlayerPrefs::charcterUnlockedfemale, "CharacterUnlockedfemale"},
          Case{MyPlayerPrefs::levelsUnlocked, "LevelsUnlocked"},
          Case{MyPlayerPrefs::charcterUnlocked, "CharacterUnlocked"},
          Case{MyGameConstants::RateUs, "RateUs"}})
        EXPECT_EQ(c.field, c.key);
    EXPECT_EQ(MyPlayerPrefs::Default_coins, 500);
    EXPECT_EQ(GameConstants::TotalLevels, 14);
    EXPECT_EQ(GameConstants::TotalCharacters, 4);
}

TEST_F(MyPlayerPrefsTest, FreshStoreReadsEveryDefault) {
    struct IntCase {
        const char* key;
        int fallback;
        int expected;
    };
    // Nothing is stored yet, so getInt hands back the fallback it is given; HealthPacks reads 1
    // only because its caller passes 1.
    for (IntCase c :
         {IntCase{"TotalCoins", MyPlayerPrefs::Default_coins, 500}, IntCase{"LevelsUnlocked", 0, 0},
          IntCase{"CharaterSelect", 0, 0}, IntCase{"Customerbill", 0, 0}, IntCase{"Tool1", 0, 0},
          IntCase{"Stickersunlock0", 0, 0}, IntCase{"paintsunlock4", 0, 0}, IntCase{"ConsentDialouge", 0, 0},
          IntCase{"Coins", 0, 0}, IntCase{"HealthPacks", 1, 1}})
        EXPECT_EQ(ww::Prefs::getInt(c.key, c.fallback), c.expected) << c.key;
    EXPECT_FLOAT_EQ(ww::Prefs::getFloat("MusicValue", 0.4f), 0.4f);
    EXPECT_FLOAT_EQ(ww::Prefs::getFloat("FXValue", 0.8f), 0.8f);
    for (int n = 0; n < GameConstants::TotalCharacters; ++n) {
        EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(n), 0);
        EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlockedfemale(n), 0);
    }
}

// The two keys share the prefix "CharacterUnlocked" and differ by "female" before the number, so
// one outfit is written and the other read.
TEST_F(MyPlayerPrefsTest, FemaleOutfitKeysNeverCollideWithMaleOnes) {
    MyPlayerPrefs::SetCharacterUnlockedfemale(2, 1);
    EXPECT_EQ(ww::Prefs::getInt("CharacterUnlockedfemale2", 0), 1);
    EXPECT_EQ(MyPlayerPrefs::GetCharacterUnlocked(2), 0);

    MyPlayerPrefs::SetCharacterUnlocked(2, 1);
    EXPECT_EQ(ww::Prefs::getInt("CharacterUnlocked2", 0), 1);
    // The number follows the prefix in plain decimal, with no separator or padding.
    EXPECT_EQ(MyPlayerPrefs::key("CharacterUnlocked", 12), "CharacterUnlocked12");
}

TEST(MyGameConstants, RunStartsFromInitialValues) {
    // Values other than the initial ones go in first, so the checks can tell a reset from doing
    // nothing.
    MyGameConstants::currentLevel = 7;
    MyGameConstants::toolInHand = 3;
    MyGameConstants::isPickingUp = true;
    MyGameConstants::resetForNewRun();
    EXPECT_EQ(MyGameConstants::currentLevel, 0);
    EXPECT_EQ(MyGameConstants::toolInHand, 0);
    EXPECT_FALSE(MyGameConstants::isPickingUp);
    EXPECT_EQ(MyGameConstants::RateUs, "RateUs");
}

}  // namespace

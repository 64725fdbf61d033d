/*
 * Checks the static Prefs functions, which pass their calls to one store shared by the whole
 * process. Tests install a store or let the first call make one, then take it back with uninstall
 * to look inside. Since that store outlives a single test, the fixture removes it on both sides of
 * each one.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

// Leaves no store behind for the next test, whatever this one installed.
class PrefsTest : public testing::Test {
protected:
    void SetUp() override { Prefs::uninstall(); }
    void TearDown() override { Prefs::uninstall(); }
};

TEST_F(PrefsTest, WithNoStoreInstalledUsesAFreshMemoryStore) {
    EXPECT_EQ(Prefs::getInt("TotalCoins", 500), 500);
    Prefs::setInt("TotalCoins", 750);
    Prefs::setFloat("MusicVolume", 0.25f);

    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&Prefs::store()), nullptr);
    EXPECT_EQ(Prefs::getInt("TotalCoins", 500), 750);
    EXPECT_EQ(Prefs::getFloat("MusicVolume", 0.4f), 0.25f);

    // Hands back ownership, so the values can still be read from the removed store.
    std::unique_ptr<PreferenceStore> removed = Prefs::uninstall();
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->getInt("TotalCoins", 500), 750);
    // This call gets another new store, where the 750 is unknown.
    EXPECT_EQ(Prefs::getInt("TotalCoins", 500), 500);
}

TEST_F(PrefsTest, CallsReachTheInstalledStoreUntilItIsRemoved) {
    auto owned = std::make_unique<MemoryPreferenceStore>();
    owned->setInt("LevelsUnlocked", 4);
    // Ownership moves but the object stays put, so this pointer can be compared later.
    PreferenceStore* installed = owned.get();
    Prefs::install(std::move(owned));

    Prefs::setInt("TotalCoins", 900);
    Prefs::setFloat("EffectsVolume", 0.5f);

    EXPECT_EQ(&Prefs::store(), installed);
    EXPECT_EQ(Prefs::getInt("LevelsUnlocked", 0), 4);
    std::unique_ptr<PreferenceStore> removed = Prefs::uninstall();
    EXPECT_EQ(removed.get(), installed);
    EXPECT_EQ(removed->getInt("TotalCoins", 500), 900);
    EXPECT_EQ(removed->getFloat("EffectsVolume", 0.8f), 0.5f);
    EXPECT_EQ(Prefs::getInt("LevelsUnlocked", 0), 0);
}

TEST_F(PrefsTest, InstallingNothingLeavesAWorkingStore) {
    Prefs::setInt("TotalCoins", 750);

    Prefs::install(nullptr);

    // The earlier store is gone along with its 750.
    EXPECT_EQ(Prefs::getInt("TotalCoins", 500), 500);
    Prefs::setInt("TotalCoins", 600);
    EXPECT_EQ(Prefs::getInt("TotalCoins", 500), 600);
}

}  // namespace
}  // namespace ww

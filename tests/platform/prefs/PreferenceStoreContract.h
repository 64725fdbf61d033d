/*
 * Drives a preference store through its public reads and writes, for whichever store type the kind
 * supplies. Each test either leaves the store untouched or writes through the fixture, then hands
 * a lambda of expectations to a shared helper, which runs it on the live store and again once the
 * kind has reopened it. The lambdas see the store as const, so the second run checks the same
 * writes as the first. The suite is declared, then its tests are defined, then their names are
 * registered; an including test file instantiates it after that.
 */
#pragma once
// What every PreferenceStore promises, as a typed test pattern each store's
// test file instantiates with a "kind": a type whose open() makes a store and
// whose reopen(store) closes and opens it again as a new run of the game would.
// Every check is made before and after reopening, so a file store is held to
// what reached its file and not only to what it remembers.

#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ww::test {

// GoogleTest builds a new fixture for each test, and with it a new kind and store. open() must
// give a store without values from earlier tests: several share keys such as TotalCoins, and one
// expects that key to be unwritten.
template <class Kind>
class PreferenceStoreContract : public testing::Test {
protected:
    // Runs `check` on the store as written, then again on the reopened store.
    template <class Check>
    void checkBeforeAndAfterReopen(Check check) {
        {
            SCOPED_TRACE("before reopening");
            check(*store);
        }
        // The pointer goes by reference, so a kind may replace the store or keep it; a reference
        // to the old store must not be used past this call.
        kind.reopen(store);
        // A failed ASSERT returns from this helper, so a null store is never dereferenced below.
        ASSERT_NE(store, nullptr);
        SCOPED_TRACE("after reopening");
        check(*store);
    }

    // Must stay above the store: members initialise in declaration order and the store's
    // initialiser calls kind.open(). The store is also destroyed first.
    Kind kind;
    std::unique_ptr<PreferenceStore> store = kind.open();
};

TYPED_TEST_SUITE_P(PreferenceStoreContract);

TYPED_TEST_P(PreferenceStoreContract, UnwrittenKeysReadTheirDefault) {
    this->checkBeforeAndAfterReopen([](const PreferenceStore& s) {
        EXPECT_EQ(s.getInt("TotalCoins", 500), 500);
        EXPECT_EQ(s.getInt("LevelsUnlocked", 0), 0);
        // A second default for a key already read shows that reading does not save the default: a
        // store that had kept 500 would return it here.
        EXPECT_EQ(s.getInt("TotalCoins", std::numeric_limits<std::int32_t>::min()),
                  std::numeric_limits<std::int32_t>::min());
        EXPECT_EQ(s.getFloat("MusicVolume", 0.4f), 0.4f);
        EXPECT_EQ(s.getFloat("EffectsVolume", -0.8f), -0.8f);
    });
}

TYPED_TEST_P(PreferenceStoreContract, IntAndFloatAreKeptApart) {
    this->store->setInt("TotalCoins", 750);
    this->store->setFloat("MusicVolume", 0.25f);

    this->checkBeforeAndAfterReopen([](const PreferenceStore& s) {
        EXPECT_EQ(s.getInt("TotalCoins", 500), 750);
        // The int 750 must not come back converted as 750.0f; a read of the other type gets its
        // default.
        EXPECT_EQ(s.getFloat("TotalCoins", 0.8f), 0.8f);
        EXPECT_EQ(s.getFloat("MusicVolume", 0.4f), 0.25f);
        EXPECT_EQ(s.getInt("MusicVolume", 7), 7);
    });
}

TYPED_TEST_P(PreferenceStoreContract, LaterWritesReplaceEarlierOnes) {
    this->store->setInt("TotalCoins", 500);
    this->store->setInt("TotalCoins", 1250);
    // A key holds one type at a time: the float 2.5 removes the int 3, so the int read falls to
    // -1. MusicVolume checks the opposite order.
    this->store->setInt("Customerbill", 3);
    this->store->setFloat("Customerbill", 2.5f);
    this->store->setFloat("MusicVolume", 0.4f);
    this->store->setInt("MusicVolume", 1);

    this->checkBeforeAndAfterReopen([](const PreferenceStore& s) {
        EXPECT_EQ(s.getInt("TotalCoins", 0), 1250);
        EXPECT_EQ(s.getInt("Customerbill", -1), -1);
        EXPECT_EQ(s.getFloat("Customerbill", 0.0f), 2.5f);
        EXPECT_EQ(s.getFloat("MusicVolume", 0.8f), 0.8f);
        EXPECT_EQ(s.getInt("MusicVolume", 0), 1);
    });
}

TYPED_TEST_P(PreferenceStoreContract, KeysAreExactCaseSensitiveStrings) {
    const std::vector<std::string> written = {"paintsunlock0", "CharacterUnlockedfemale2", "it's \"quoted\"",
                                              ""};
    // The last neighbour passes its length, 14, to keep the trailing NUL; without it the string
    // would end at 13 characters and equal a written key.
    const std::vector<std::string> neighbours = {"Paintsunlock0",
                                                 "paintsunlock",
                                                 "paintsunlock00",
                                                 "paintsunlock0 ",
                                                 " paintsunlock0",
                                                 "CharacterUnlocked2",
                                                 "characterunlockedfemale2",
                                                 "it's",
                                                 std::string("paintsunlock0\0", 14)};
    // Values start at 1, so none equals the default 0 that stands for a missing key.
    for (std::size_t i = 0; i < written.size(); ++i)
        this->store->setInt(written[i], static_cast<std::int32_t>(i) + 1);

    this->checkBeforeAndAfterReopen([&](const PreferenceStore& s) {
        for (std::size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(s.getInt(written[i], 0), static_cast<std::int32_t>(i) + 1) << written[i];
        for (const auto& key : neighbours) EXPECT_EQ(s.getInt(key, 0), 0) << key;
    });
}

TYPED_TEST_P(PreferenceStoreContract, ValuesRoundTripBitForBit) {
    using Int = std::numeric_limits<std::int32_t>;
    using Float = std::numeric_limits<float>;
    const std::vector<std::int32_t> ints = {0, -1, 500, Int::min(), Int::max()};
    const std::vector<float> floats = {0.1f,
                                       0.4f,
                                       2.0f,
                                       -3.5f,
                                       16777217.0f,
                                       1e19f,
                                       Float::max(),
                                       -Float::max(),
                                       Float::min(),
                                       Float::denorm_min(),
                                       Float::infinity(),
                                       -Float::infinity()};
    for (std::size_t i = 0; i < ints.size(); ++i) this->store->setInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
        this->store->setFloat("float" + std::to_string(i), floats[i]);

    this->checkBeforeAndAfterReopen([&](const PreferenceStore& s) {
        for (std::size_t i = 0; i < ints.size(); ++i)
            EXPECT_EQ(s.getInt("int" + std::to_string(i), 42), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const float read = s.getFloat("float" + std::to_string(i), 42.0f);
            // Comparing bit patterns is stricter than ==, which treats 0.0f and -0.0f as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i]))
                << "wrote " << floats[i] << ", read " << read;
        }
    });
}

// A new test must be added to this list too, or GoogleTest reports it as unregistered.
REGISTER_TYPED_TEST_SUITE_P(PreferenceStoreContract, UnwrittenKeysReadTheirDefault, IntAndFloatAreKeptApart,
                            LaterWritesReplaceEarlierOnes, KeysAreExactCaseSensitiveStrings,
                            ValuesRoundTripBitForBit);

}  // namespace ww::test

/*
 * Checks a fixed list of preference keys for values of the wrong type or out of range and writes
 * corrected ones back. Each key passes through two stages: a value found under the other number
 * type is converted and stored, then the result is held within the key's limits. The store has no
 * type query, so the type is inferred by reading with two defaults. All of it happens inside one
 * preference batch.
 */
#include "state/SavedGameRepair.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/GameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "state/PlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using ww::Prefs;

// Without limits the range is the whole 32-bit span, so clamping changes nothing and the key is
// checked for its type alone.
struct IntKey {
    std::string key;
    std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    std::int32_t hi = std::numeric_limits<std::int32_t>::max();
};

struct FloatKey {
    std::string key;
    float lo, hi;
};

// Only the first two keys carry limits: a negative coin total becomes 0, and a level count of 20
// becomes 14 + 1 = 15.
std::vector<IntKey> intKeys() {
    // LevelsUnlocked reaches one past the last level once it is finished.
    std::vector<IntKey> keys = {{MyPlayerPrefs::Total_coins, 0},
                                {MyPlayerPrefs::levelsUnlocked, 0, GameConstants::TotalLevels + 1}};
    for (const std::string& k :
         {MyPlayerPrefs::Customerbill, MyPlayerPrefs::Customer1, MyPlayerPrefs::Customer2,
          MyPlayerPrefs::Customer3, MyPlayerPrefs::coins, MyPlayerPrefs::healthPacks,
          std::string("CharaterSelect"), std::string("ConsentDialouge"), std::string("RateUs"),
          std::string(PlayerOptions::kTimerKey), std::string(PlayerOptions::kUiScaleKey),
          std::string(PlayerOptions::kCaptionsKey)})
        keys.push_back({k});
    // Tools are numbered from 1, while the outfits, stickers and paints below count from 0.
    for (int n = 1; n <= 4; ++n) keys.push_back({MyPlayerPrefs::key("Tool", n)});
    for (int n = 0; n < GameConstants::TotalCharacters; ++n) {
        keys.push_back({MyPlayerPrefs::key(MyPlayerPrefs::charcterUnlocked, n)});
        keys.push_back({MyPlayerPrefs::key(MyPlayerPrefs::charcterUnlockedfemale, n)});
    }
    for (int n = 0; n < 5; ++n) {
        keys.push_back({MyPlayerPrefs::key("Stickersunlock", n)});
        keys.push_back({MyPlayerPrefs::key("paintsunlock", n)});
    }
    return keys;
}

// The store says what a key holds only through defaults: two reads with
// different defaults agree exactly when a value of that type is stored.
std::optional<std::int32_t> storedInt(const std::string& key) {
    // A stored 7 reads as 7 both times; a key without an int reads as 0, then 1, and so counts as
    // absent.
    const std::int32_t a = Prefs::getInt(key, 0);
    return a == Prefs::getInt(key, 1) ? std::optional(a) : std::nullopt;
}

std::optional<float> storedFloat(const std::string& key) {
    const float a = Prefs::getFloat(key, 0.0f);
    return a == Prefs::getFloat(key, 1.0f) ? std::optional(a) : std::nullopt;
}

// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The limits are applied as
// doubles, which hold them exactly; a float would round 2147483647 up to a value the cast cannot
// represent. So 3e9 ends at 2147483647. The caller must keep NaN out, since clamp would pass it on
// to the cast.
std::int32_t wholeNumber(float value) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(static_cast<double>(value)), lo, hi));
}

// A key can be corrected twice: a coin total stored as -3.7 is first written as -3, then as 0,
// with a log line for each.
void repair(const IntKey& k) {
    std::optional<std::int32_t> value = storedInt(k.key);
    if (!value) {
        const std::optional<float> f = storedFloat(k.key);
        if (!f || std::isnan(*f)) return;
        value = wholeNumber(*f);
        ww::Log::warn("Preferences: \"", k.key, "\" held the number ", *f,
                      " where a whole number belongs; it now holds ", *value);
        // Written at once, because the range check below returns early when the converted value
        // already fits.
        Prefs::setInt(k.key, *value);
    }
    const std::int32_t clamped = std::clamp(*value, k.lo, k.hi);
    if (clamped == *value) return;
    ww::Log::warn("Preferences: \"", k.key, "\" held ", *value, ", which play cannot reach; it now holds ",
                  clamped);
    Prefs::setInt(k.key, clamped);
}

// The same two stages the other way round: a music value stored as the int 80 becomes 80.0, then
// 1.
void repair(const FloatKey& k) {
    std::optional<float> value = storedFloat(k.key);
    if (!value) {
        const std::optional<std::int32_t> i = storedInt(k.key);
        if (!i) return;
        value = static_cast<float>(*i);
        ww::Log::warn("Preferences: \"", k.key, "\" held the whole number ", *i,
                      " where a fraction belongs; it now holds ", *value);
        Prefs::setFloat(k.key, *value);
    }
    const float clamped = std::isnan(*value) ? k.hi : std::clamp(*value, k.lo, k.hi);
    if (clamped == *value) return;
    ww::Log::warn("Preferences: \"", k.key, "\" held ", *value, ", outside ", k.lo, " to ", k.hi,
                  "; it now holds ", clamped);
    Prefs::setFloat(k.key, clamped);
}

}  // namespace

namespace SavedGameRepair {

void run() {
    // Declared before the loops so that it stays open across every repair and ends when the
    // function returns.
    ww::PreferenceBatch batch;
    for (const IntKey& k : intKeys()) repair(k);
    for (const FloatKey& k :
         {FloatKey{MyPlayerPrefs::musicValue, 0.0f, 1.0f}, FloatKey{MyPlayerPrefs::fxValue, 0.0f, 1.0f}})
        repair(k);
}

}  // namespace SavedGameRepair

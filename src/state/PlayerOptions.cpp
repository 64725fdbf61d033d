/*
 * Layers the player's stored choices over the settings file's accessibility values. current()
 * rebuilds the result from the preference store on each call, so a setter only has to write its
 * key and the timer queries see it next time. The interface size is the exception: the canvas
 * holds its own copy, which has to be pushed after a change.
 */
#include "state/PlayerOptions.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "state/StoredControls.h"

namespace {

constexpr std::int32_t kNoChoice = -1;

// The stored choice under `key`, if one is stored and `valid` accepts it.
template <class Valid>
std::optional<std::int32_t> stored(const char* key, Valid valid) {
    const std::int32_t value = ww::Prefs::getInt(key, kNoChoice);
    // Tested before valid(), so an option never chosen is skipped without a warning.
    if (value == kNoChoice) return std::nullopt;
    if (valid(value)) return value;
    ww::Log::warn("Preferences: ", key, " holds ", value,
                  ", which is no choice of that option; it is ignored");
    return std::nullopt;
}

}  // namespace

ww::Settings::Accessibility PlayerOptions::current() {
    ww::Settings::Accessibility a = ww::Settings::active().accessibility;
    // The range test comes before the cast, so only 0, 1 or 2 becomes a Timer.
    if (auto t = stored(kTimerKey, [](std::int32_t v) { return v >= 0 && v <= 2; }))
        a.timer = static_cast<Timer>(*t);
    if (auto s = stored(kUiScaleKey, [](std::int32_t v) { return v == 100 || v == 125 || v == 150; }))
        a.uiScale = *s;
    if (auto c = stored(kCaptionsKey, [](std::int32_t v) { return v == 0 || v == 1; })) a.captions = *c == 1;
    return a;
}

void PlayerOptions::setTimer(Timer timer) { ww::Prefs::setInt(kTimerKey, static_cast<std::int32_t>(timer)); }

void PlayerOptions::setUiScale(int percent) {
    // Refused sizes leave both store and canvas as they were; 125 is stored as 125 and applied as
    // 1.25.
    if (percent != 100 && percent != 125 && percent != 150) {
        ww::Log::error("PlayerOptions: no interface size of ", percent, " %");
        return;
    }
    ww::Prefs::setInt(kUiScaleKey, percent);
    ww::Canvas::setInterfaceScale(static_cast<float>(percent) / 100.0f);
}

void PlayerOptions::setCaptions(bool on) { ww::Prefs::setInt(kCaptionsKey, on ? 1 : 0); }

void PlayerOptions::resetToDefaults() {
    for (const char* key : {kTimerKey, kUiScaleKey, kCaptionsKey}) ww::Prefs::setInt(key, kNoChoice);
    // Read after the loop, so current() no longer sees the old choice and yields the file's size.
    ww::Canvas::setInterfaceScale(static_cast<float>(current().uiScale) / 100.0f);
}

float PlayerOptions::timeLimitFactor() { return current().timer == Timer::relaxed ? 1.5f : 1.0f; }

bool PlayerOptions::countdownOn() { return current().timer != Timer::off; }

void PlayerOptions::applyTo(ww::Engine& engine) {
    ww::Canvas::setInterfaceScale(static_cast<float>(current().uiScale) / 100.0f);
    engine.input().actions() = StoredControls::load();
}

#pragma once
// The accessibility options a player chooses: the relaxed timer, the
// interface size and captions. The settings file's [accessibility] table
// gives the defaults; a choice made in the game is stored in the preference
// store and wins over the file until the player resets the options.
//
// Preference keys (ints; -1, the default, means "no choice stored"):
//   "OptionTimer"    0 normal, 1 relaxed, 2 off
//   "OptionUiScale"  100, 125 or 150
//   "OptionCaptions" 0 off, 1 on
// A stored value outside these is ignored with one log line, and kept.

#include "platform/services/Settings.h"

namespace ww {
class Engine;
}

class PlayerOptions {
public:
    using Timer = ww::Settings::Accessibility::Timer;

    // What is in force: the settings file's values under the stored choices.
    static ww::Settings::Accessibility current();

    static void setTimer(Timer timer);
    static void setUiScale(int percent);
    static void setCaptions(bool on);
    // Forgets the stored choices, back to the settings file's values.
    static void resetToDefaults();

    // The factor every level's time limit is multiplied by (1 or 1.5); the
    // timer "off" keeps the limit and stops the countdown instead.
    static float timeLimitFactor();
    static bool countdownOn();

    // Puts the interface size and the key bindings in force for `engine`.
    static void applyTo(ww::Engine& engine);

    static constexpr const char* kTimerKey = "OptionTimer";
    static constexpr const char* kUiScaleKey = "OptionUiScale";
    static constexpr const char* kCaptionsKey = "OptionCaptions";
};

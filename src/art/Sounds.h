#pragma once
// Every sound and music clip of the game, synthesised at start-up from our own
// recipes (see Synth.h): interface cues, jingles, the six tool sounds and the
// three music loops. Clips are 44100 Hz interleaved stereo, peak below 0.9 of
// full scale.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace art {

enum class Cue {
    ButtonClick,
    DialogueBox,      // a dialog opening or closing
    LevelComplete,    // happy jingle, about 2 s
    LevelFail,        // sad jingle, about 2 s
    TaskCompleted,    // bright chime
    CheckPointClear,  // short positive blip
    EngineTool,       // wrench ratchet over a motor
    WheelTool,        // pneumatic impact wrench
    LightTool,        // electric hum with small zaps
    PaintingTool,     // spray hiss
    DentingTool,      // hammer knocks
    StickeringTool,   // peel and rub squeaks
    MainMenuMusic,
    SelectionScreenMusic,
    GameplayMusic,
};

inline constexpr std::size_t kCueCount = 15;

// Every cue in declaration order.
const std::array<Cue, kCueCount>& allCues();

// Readable name of a cue, also given to its clip ("ButtonClick", "GameplayMusic", ...);
// "Unknown" for a value outside the enum.
std::string_view cueName(Cue cue);

// True for the tool sounds and the music: they are made to be played by a
// source with its loop flag set, and their last frame runs into their first
// without a click.
bool cueLoops(Cue cue);

// Synthesises one cue. The same cue always gives the same samples. A value
// outside the enum gives an empty clip named "Unknown".
ww::AudioClipPtr makeSound(Cue cue);

// Every cue, indexed by static_cast<std::size_t>(cue).
std::vector<ww::AudioClipPtr> makeAllSounds();

}  // namespace art

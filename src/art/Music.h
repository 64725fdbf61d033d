#pragma once
// The three music loops as finished mix buses, ready to become clips (see
// Sounds.h). Each loops seamlessly and keeps its peak below 0.9.

#include "art/Synth.h"

namespace art::music {

// C major, 100 bpm, 8 bars (19.2 s): bouncy electric piano, saw bass, square-wave tune.
synth::Buffer mainMenu();

// F major, 88 bpm, 8 bars (21.8 s): warm pads, round bass, a marimba tune, brushed drums.
synth::Buffer selectionScreens();

// A minor, 126 bpm, 12 bars (22.9 s): pulse arpeggios, octave bass, saw lead, four-on-the-floor.
synth::Buffer gameplay();

}  // namespace art::music

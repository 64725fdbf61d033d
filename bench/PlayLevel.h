#pragma once
// Into a level as a player gets there, for the benchmarks that time play.

namespace ww {
class Engine;
}

namespace bench {

constexpr int kBusiestLevel = 14;  // level 15 as the player counts

// Loads level `level` (from 0), plays up to its objective dialog and
// presses OK; with `drive`, starts the test drive and watches its advert
// to the end. False when the scene did not get there, or play stands
// suspended (an advert up).
bool playIntoLevel(ww::Engine& engine, int level, bool drive);

}  // namespace bench

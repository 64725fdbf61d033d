#pragma once
// Salvage before reset: the game's own keys, read once before the first
// scene, so a value a hand edit or an older build left under the other type
// or outside what play can produce is put right instead of being read as
// its default and then overwritten by the next write. Each repair writes the
// key back with its proper type and logs one line naming the key, what it
// held and what it holds now. Keys holding nothing, or a usable value, are
// not touched.

namespace SavedGameRepair {

void run();

}  // namespace SavedGameRepair

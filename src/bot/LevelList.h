#pragma once
// The levels an autoplay run plays, as the player counts them (1 to 15):
// "all", or numbers and ranges separated by commas ("1-3,7,12-15"), played
// in the order written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bot {

struct LevelListResult {
    std::vector<int> levels;  // counted from 0, as the game does
    std::string error;        // empty when the list is good
    bool ok() const { return error.empty(); }
};

LevelListResult parseLevelList(std::string_view text, int levelCount);

}  // namespace bot

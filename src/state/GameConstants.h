#pragma once

class GameConstants {
public:
    static constexpr int TotalLevels = 14;     // index of the last level (fifteen, 0..14)
    static constexpr int TotalCharacters = 4;  // outfits of each mechanic
};

#pragma once
// The autoplay run as JSON, for --report FILE:
//
//   {"levels":[{"level":1,"result":"completed","tasks":2,"game_seconds":97.5,
//     "bill":500,"paid":500,"time_limit":300,"coins_after":1000,
//     "levels_unlocked_after":1}, ...],
//    "mechanic":"male","seed":7,"wall_seconds":3.2}
//
// `level` counts from 1 as the level screen does; `result` is "completed",
// "failed" or "locked"; `tasks` the tasks done; `bill` the customer's bill
// ("Customerbill") the level started with, `paid` what the level added to
// the coins, `time_limit` its countdown in seconds; `coins_after` and
// `levels_unlocked_after` the stored "TotalCoins" and "LevelsUnlocked"
// after it.

#include "bot/AutoplayBot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bot {

struct CareerRun {
    std::vector<LevelResult> levels;
    bool female = false;
    std::uint64_t seed = 0;
    double wallSeconds = 0.0;
};

std::string careerReportJson(const CareerRun& run);

// Writes `text` to `path` as ww::OutputFile does ("-" for standard output;
// devices and FIFOs in place; a regular file replaced only once complete).
// Empty on success, else what went wrong.
std::string writeReportFile(const std::string& path, const std::string& text);

}  // namespace bot

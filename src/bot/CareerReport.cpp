/*
 * Joins the levels of a run, in the order given, and its mechanic, seed and wall time into one
 * JSON text, and hands finished text to the platform's output file as a separate step.
 */
#include "bot/CareerReport.h"

#include "platform/core/OutputFile.h"

#include <cstdio>

namespace bot {
namespace {

// One decimal place: 97.46 becomes "97.5". snprintf cuts anything longer than the buffer.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string row(const LevelResult& r) {
    return "{\"level\":" + std::to_string(r.level + 1) + ",\"result\":\"" + outcomeName(r.result) +
           "\",\"tasks\":" + std::to_string(r.tasks) + ",\"game_seconds\":" + number(r.seconds) +
           ",\"bill\":" + std::to_string(r.bill) + ",\"paid\":" + std::to_string(r.paid) +
           ",\"time_limit\":" + number(r.timeLimit) + ",\"coins_after\":" + std::to_string(r.coinsAfter) +
           ",\"levels_unlocked_after\":" + std::to_string(r.levelsUnlockedAfter) + "}";
}

}  // namespace

std::string careerReportJson(const CareerRun& run) {
    std::string json = "{\"levels\":[";
    for (std::size_t i = 0; i < run.levels.size(); ++i) {
        // The separator goes before each row but the first, so no comma trails and a run without
        // levels still gives a valid empty array.
        if (i > 0) json += ",\n";
        json += row(run.levels[i]);
    }
    json += "],\n\"mechanic\":\"" + std::string(run.female ? "female" : "male") +
            "\",\"seed\":" + std::to_string(run.seed) + ",\"wall_seconds\":" + number(run.wallSeconds) +
            "}\n";
    return json;
}

std::string writeReportFile(const std::string& path, const std::string& text) {
    return ww::writeOutputFile(path, text);
}

}  // namespace bot

/*
 * Builds the run's report as JSON text and, as a separate step that works on any text, puts text
 * on disk. The JSON is joined by hand with no escaping, so outcomeName must return words free of
 * quotes and backslashes.
 */
#include "bot/CareerReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace bot {
namespace {

// Rounds to one decimal, so 97.46 becomes "97.5".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Levels are held from 0, so level 0 is written as 1.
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
        // The comma goes before each row but the first, so a run without levels still gives a
        // valid empty list.
        if (i > 0) json += ",\n";
        json += row(run.levels[i]);
    }
    json += "],\n\"mechanic\":\"" + std::string(run.female ? "female" : "male") + "\",\"seed\":" +
            std::to_string(run.seed) + ",\"wall_seconds\":" + number(run.wallSeconds) + "}\n";
    return json;
}

std::string writeReportFile(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    std::filesystem::path partial = target;
    // Appends to the whole name: "run.json" becomes "run.json.partial" in the same directory.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + partial.string() + " (" + std::strerror(errno) + ")";
        out << text;
        // Pushes the buffered text out now, so that a full disk shows in the check below; the
        // destructor would swallow the error.
        out.flush();
        if (!out) return "cannot write " + partial.string() + " (" + std::strerror(errno) + ")";
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        // Taken before the removal below overwrites ec.
        const std::string why = ec.message();
        std::filesystem::remove(partial, ec);
        return "cannot put the report at " + path + " (" + why + ")";
    }
    return {};
}

}  // namespace bot

#pragma once
// Runs the real executable the way a script does and reads back what it
// left: its exit status and output, its --report JSON, its preference file.

#include <sqlite3.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace gamerun {

struct Run {
    int status = -1;
    std::string output;  // stdout and stderr together
};

inline Run shell(const std::string& command) {
    Run r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline Run game(const std::string& args) { return shell(std::string(WW_EXECUTABLE) + " " + args); }

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One row of the report's "levels".
struct Row {
    int level = 0;
    std::string result;
    int tasks = 0;
    double gameSeconds = 0.0;
    int bill = 0, paid = 0;
    double timeLimit = 0.0;
    int coinsAfter = 0, levelsUnlockedAfter = 0;
};

inline std::vector<Row> reportRows(const std::string& json) {
    static const std::regex row(
        R"re(\{"level":(\d+),"result":"(\w+)","tasks":(\d+),"game_seconds":([0-9.]+),"bill":(\d+),)re"
        R"re("paid":(-?\d+),"time_limit":([0-9.]+),"coins_after":(\d+),"levels_unlocked_after":(\d+)\})re");
    std::vector<Row> rows;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), row); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        rows.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stod(m[4]), std::stoi(m[5]),
                        std::stoi(m[6]), std::stod(m[7]), std::stoi(m[8]), std::stoi(m[9])});
    }
    return rows;
}

// An integer preference as stored in DIR/preferences.sqlite3; nothing when
// the key was never written.
inline std::optional<long> storedInt(const std::filesystem::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long> value;
    if (sqlite3_open_v2((dir / "preferences.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace gamerun

#pragma once
// The fifteen level models: built into the executable from data/levels.toml
// and replaceable with `--levels FILE`. A file is taken whole or not at all:
// one bad value refuses it with a message naming the file, line, level and
// field, so the game never starts a level built from broken data.
//
// File format: one [[level]] table per level, every key required.
//
//   [[level]]
//   index = 0                # 0..14, each exactly once
//   tasksFlow = [1, 7]       # task codes 1..7, one to twelve (the check list's rows);
//                            # 7 (test drive) only last, and never alone
//   carNumber = 1            # garage car, counted from 1, at most the garage's car count
//   isDamaged = false        # the car arrives dented
//   requiresPaint = false    # the car arrives stained and needs paint
//   isTestDrive = true       # copied to the level controller, not read further
//   time = 300.0             # seconds, >= 0; not read by the game
//   objText = "..."          # copied to the level controller, not read further

#include "level/TaskCode.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelDefinition {
    int index = 0;
    std::vector<TaskCode> tasksFlow;
    std::int32_t carNumber = 1;
    bool isDamaged = false;
    bool requiresPaint = false;
    bool isTestDrive = false;
    float time = 0.0f;
    std::string objText;

    bool operator==(const LevelDefinition&) const = default;
};

struct LevelDataResult;

class LevelData {
public:
    static constexpr int kLevelCount = 15;  // levels 0..14
    // The most tasks a level may list: the heads-up display's check list has
    // a row for each, and a task without a row could never be ticked off.
    static constexpr std::size_t kMaxTasks = 12;

    // Level `index`, 0..14 (checked by the loader, so always present).
    const LevelDefinition& level(int index) const { return levels_.at(static_cast<std::size_t>(index)); }
    const std::vector<LevelDefinition>& levels() const { return levels_; }

    // Checks level data given as TOML text; `fileName` only labels messages.
    // `garageCarCount` is the number of garage cars a carNumber may name.
    static LevelDataResult parse(std::string_view text, std::string_view fileName, int garageCarCount);
    // Reads and checks the file at `path`; a missing or unreadable file is
    // refused like a bad one.
    static LevelDataResult loadFile(const std::filesystem::path& path, int garageCarCount);
    // The data compiled into the executable, checked like a file.
    static LevelDataResult builtIn(int garageCarCount);

    // The data the gameplay scene builds levels from: none until installed
    // (the application installs a --levels file; the scene builder installs
    // the built-in data on first use when nothing else is).
    static const LevelData* installed();
    static void install(LevelData data);
    static void uninstall();

private:
    friend class LevelDataChecker;
    std::vector<LevelDefinition> levels_;  // by index
};

// Either accepted data, or why it was refused: one fault per line, each as
// "FILE:LINE:COLUMN: level N: field ..." (the place and the level are left
// out where the fault has none).
struct LevelDataResult {
    std::optional<LevelData> data;
    std::string error;

    bool ok() const { return data.has_value(); }
};

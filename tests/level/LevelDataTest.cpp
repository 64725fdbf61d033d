/*
 * Checks the reading and refusal of level data: the built-in levels, text in the file's form, and
 * a real file on disk. The text tests share one generator that writes fifteen valid levels; an
 * edit then replaces a single line, so a refusal can be traced to that line alone. The fixed
 * layout lets the tests work out the line number an error must name. One table of task flows
 * serves both as input to the generator and as the expected content of the built-in levels.
 */
#include "level/LevelData.h"
#include "level/TaskCodeNumbers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The highest garage car number the data may name. Numbers start at 1, so the refused cases use 0
// and 6, just outside either end.
constexpr int kCars = 5;

// Task codes by level, the row being the level index. Where 7 occurs it is the last entry of its
// row, as the parser demands, so the unedited text breaks no rule on flows.
const std::vector<std::vector<std::int32_t>> kFlows = {{1, 7},
                                                       {6, 2},
                                                       {6, 4},
                                                       {1},
                                                       {1, 6, 5, 4},
                                                       {1, 5, 7},
                                                       {6, 4, 3},
                                                       {5, 3, 2, 7},
                                                       {1, 6, 5, 6, 4},
                                                       {3, 2, 4, 6, 4},
                                                       {6, 3, 2, 6, 4, 7},
                                                       {1, 2, 6, 1, 4, 4, 6},
                                                       {3, 2, 4, 6, 4, 6, 5, 7},
                                                       {5, 1, 2, 6, 4, 6, 7},
                                                       {3, 2, 6, 1, 4, 6, 5, 4, 1, 7}};

bool has(const std::vector<TaskCode>& flow, TaskCode code) {
    return std::find(flow.begin(), flow.end(), code) != flow.end();
}

// Level data in the file's form, ten lines a level: the [[level]] header on
// line 1 + 10 i, then index, tasksFlow, carNumber, isDamaged, requiresPaint,
// isTestDrive, time and objText, then a blank line. `edit` may change the
// lines of a level (key lines only; an empty line drops the key).
using Edit = std::function<void(int level, std::vector<std::string>& keys)>;

std::string levelsText(const Edit& edit = {}) {
    std::string out;
    for (int i = 0; i < 15; ++i) {
        std::string flow;
        for (std::int32_t c : kFlows[i]) flow += (flow.empty() ? "" : ", ") + std::to_string(c);
        // The order here is the key order that lineOf and the edits count on, from 0 for index to
        // 7 for objText. Car numbers go round: level 4 gets 4 % 5 + 1 = 5 and level 5 starts again
        // at 1.
        std::vector<std::string> keys = {
            "index = " + std::to_string(i),
            "tasksFlow = [" + flow + "]",
            "carNumber = " + std::to_string(i % kCars + 1),
            "isDamaged = false",
            "requiresPaint = false",
            "isTestDrive = false",
            "time = 300",
            "objText = \"Level " + std::to_string(i) + "\"",
        };
        // The edit runs before the lines are joined and works in place. A dropped key still leaves
        // its blank line, so the line numbers of later keys and levels hold.
        if (edit) edit(i, keys);
        out += "[[level]]\n";
        for (const std::string& k : keys) out += k + "\n";
        out += "\n";
    }
    return out;
}

// The line of key `key` (0 = index ... 7 = objText) of level `level`.
int lineOf(int level, int key) { return 2 + 10 * level + key; }

// Makes an edit that replaces one key line of one level. The text is captured by value, because
// the edit is kept in a table and runs long after the argument is gone.
Edit at(int level, int key, const std::string& line) {
    return [=](int l, std::vector<std::string>& keys) {
        if (l == level) keys[static_cast<std::size_t>(key)] = line;
    };
}

TEST(LevelData, BuiltInLevelsFollowTheTaskTableAndTheirCarsCondition) {
    const LevelDataResult result = LevelData::builtIn(kCars);
    // Fatal on failure, since the loop below reads through result.data.
    ASSERT_TRUE(result.ok()) << result.error;

    std::set<int> cars;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const LevelDefinition& level = result.data->level(i);
        EXPECT_EQ(level.index, i);
        EXPECT_EQ(taskNumbers(level.tasksFlow), kFlows[i]);
        // The flags must agree with the flow in both directions: a level with denting is damaged
        // and one without is not. The same goes for painting below. For the test drive the last
        // entry is enough to look at.
        EXPECT_EQ(level.isDamaged, has(level.tasksFlow, TaskCode::denting));
        EXPECT_EQ(level.requiresPaint, has(level.tasksFlow, TaskCode::painting));
        EXPECT_EQ(level.isTestDrive, level.tasksFlow.back() == TaskCode::testDrive);
        cars.insert(level.carNumber);
    }
    // Equality of sets asks two things at once: no level names a car outside 1 to 5, and every car
    // is used by some level.
    EXPECT_EQ(cars, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(LevelData, BrokenDataIsRefusedNamingTheFileLineLevelAndField) {
    struct Case {
        const char* what;
        Edit edit;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"code above 7", at(4, 1, "tasksFlow = [1, 9]"),
         "levels.toml:" + std::to_string(lineOf(4, 1)) +
             ":17: level 4: tasksFlow[1] must be a task code from 1 to 7 (got 9)"},
        {"code 0", at(8, 1, "tasksFlow = [0]"),
         "level 8: tasksFlow[0] must be a task code from 1 to 7 (got 0)"},
        {"code of another type", at(8, 1, "tasksFlow = [\"wheel\"]"),
         "level 8: tasksFlow[0] must be a task code from 1 to 7 (got a string)"},
        {"empty flow", at(2, 1, "tasksFlow = []"),
         "levels.toml:" + std::to_string(lineOf(2, 1)) +
             ":13: level 2: tasksFlow must list at least one task"},
        {"test drive alone", at(5, 1, "tasksFlow = [7]"),
         "levels.toml:" + std::to_string(lineOf(5, 1)) +
             ":13: level 5: tasksFlow holds only the test drive (7)"},
        {"more tasks than check-list rows", at(6, 1, "tasksFlow = [1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7]"),
         "levels.toml:" + std::to_string(lineOf(6, 1)) +
             ":13: level 6: tasksFlow lists 13 tasks, more than the 12 rows of the check list"},
        {"test drive not last", at(5, 1, "tasksFlow = [7, 1]"),
         "level 5: tasksFlow[0] is the test drive (7), which must be the last task"},
        {"car without a car", at(3, 2, "carNumber = 6"),
         "levels.toml:" + std::to_string(lineOf(3, 2)) +
             ":13: level 3: carNumber must name a garage car from 1 to 5 (got 6)"},
        {"car 0", at(3, 2, "carNumber = 0"), "level 3: carNumber must name a garage car from 1 to 5 (got 0)"},
        {"missing level", at(7, 0, "index = 6"), "level 7 is missing"},
        {"level twice", at(7, 0, "index = 6"), "level 6 is defined twice (first at line 61)"},
        {"index out of range", at(7, 0, "index = 15"),
         "level ?: index must be a level number from 0 to 14 (got 15)"},
        {"unknown key", at(1, 5, "colour = 3"), "level 1: unknown key colour"},
        {"missing key", at(6, 4, ""), "level 6: missing key requiresPaint"},
        {"wrong type", at(0, 3, "isDamaged = \"yes\""),
         "level 0: isDamaged must be true or false (got a string)"},
        {"negative time", at(9, 6, "time = -1"), "level 9: time must be a number of seconds, 0 to 86400"},
        {"time past a float", at(9, 6, "time = 1e308"),
         "level 9: time must be a number of seconds, 0 to 86400"},
        {"infinite time", at(9, 6, "time = inf"), "level 9: time must be a number of seconds, 0 to 86400"},
        {"absurd time", at(9, 6, "time = 86401"), "level 9: time must be a number of seconds, 0 to 86400"},
        {"text of another type", at(9, 7, "objText = 3"),
         "level 9: objText must be a string (got an integer)"},
        {"syntax", at(11, 2, "carNumber = = 2"), "levels.toml:" + std::to_string(lineOf(11, 2)) + ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelDataResult result = LevelData::parse(levelsText(c.edit), "levels.toml", kCars);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(LevelData, UnknownTablesAndAFileWithoutLevelsAreRefused) {
    // Column 2 is the table's name, just after the bracket. The valid levels follow it, so the
    // extra table is the only thing to object to.
    LevelDataResult result = LevelData::parse("[extra]\nx = 1\n" + levelsText(), "a.toml", kCars);
    EXPECT_NE(result.error.find("a.toml:1:2: unknown table [extra]"), std::string::npos) << result.error;

    // A file with only a comment is valid TOML, so the refusal has to come from the check for
    // levels, which still goes on to name level 14, the last one.
    result = LevelData::parse("# nothing\n", "b.toml", kCars);
    EXPECT_NE(result.error.find("b.toml: no [[level]] tables"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("level 14 is missing"), std::string::npos) << result.error;
}

TEST(LevelData, AFileIsReadWholeAndAMissingOneIsRefused) {
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    const auto path =
        std::filesystem::temp_directory_path() / ("ww-levels-" + std::to_string(::getpid()) + ".toml");
    // Twelve tasks, one a row of the check list, is the most a level holds.
    std::ofstream(path) << levelsText(at(3, 1, "tasksFlow = [4, 4, 1, 2, 3, 5, 6, 1, 2, 3, 5, 7]"));

    // The unnamed stream above ends with its statement, which closes the file, so the whole text
    // is on disk before this read.
    const LevelDataResult loaded = LevelData::loadFile(path, kCars);
    // Removed before any assertion can leave the test, and the same path then serves as the
    // missing file.
    std::filesystem::remove(path);
    const LevelDataResult missing = LevelData::loadFile(path, kCars);

    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(taskNumbers(loaded.data->level(3).tasksFlow),
              (std::vector<std::int32_t>{4, 4, 1, 2, 3, 5, 6, 1, 2, 3, 5, 7}));
    EXPECT_FALSE(missing.ok());
    // rfind with start 0 can match only at the beginning, so the message must open with the path.
    EXPECT_EQ(missing.error.rfind(path.string() + ": cannot read the level data", 0), 0u) << missing.error;
}

}  // namespace

// A whole career as a player lives it: the bot goes through the menus, and
// what the saved game and the report say afterwards is the economy a player
// would see — coins earned, bills by customer, time limits by bill, unlocks
// in order, outfits chosen.

#include "app/GameRun.h"

#include "level/LevelData.h"
#include "scenes/GamePlayScene.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using gamerun::Row;

class CareerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ww-career-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A headless bot run on this test's saved game; its report is read into `rows`.
    gamerun::Run play(const std::string& args) {
        fs::remove(dir / "report.json");
        gamerun::Run r = gamerun::game("--headless --seed 7 --data-dir " + dir.string() + " --report " +
                                       (dir / "report.json").string() + " " + args);
        report = gamerun::readFile(dir / "report.json");
        rows = gamerun::reportRows(report);
        return r;
    }
    std::optional<long> stored(const char* key) const { return gamerun::storedInt(dir, key); }

    fs::path dir;
    std::string report;
    std::vector<Row> rows;
};

// The sanitizer build runs the game several times slower, and on a busy
// machine the whole career took it most of the test timeout; it plays the
// career up to level 7 instead, the shortest stretch from the first level
// that holds every kind of job (the first dent comes at 7) and a test drive.
// The normal build plays all fifteen.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCareerLevels = 7;
constexpr const char* kCareerList = "1-7";
#else
constexpr int kCareerLevels = LevelData::kLevelCount;
constexpr const char* kCareerList = "all";
#endif

// From a fresh saved game every level pays its 500 and opens the next one;
// finishing the last level played while it is the highest open one stores
// its number.
TEST_F(CareerTest, MaleCareerEarnsEveryBillAndOpensEveryLevelInTurn) {
    const LevelDataResult levels = LevelData::builtIn(scenes::garageCarCount());
    ASSERT_TRUE(levels.ok()) << levels.error;
    std::set<TaskCode> kinds;
    for (int i = 0; i < kCareerLevels; ++i)
        kinds.insert(levels.data->level(i).tasksFlow.begin(), levels.data->level(i).tasksFlow.end());
    EXPECT_EQ(kinds.size(), kTaskKinds) << "the levels played leave a kind of job out";

    const gamerun::Run r = play(std::string("--autoplay ") + kCareerList);

    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kCareerLevels)) << report;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].result, "completed");
        EXPECT_EQ(rows[i].tasks, static_cast<int>(levels.data->level(static_cast<int>(i)).tasksFlow.size()));
        EXPECT_EQ(rows[i].bill, 500);
        EXPECT_EQ(rows[i].paid, 500);
        EXPECT_EQ(rows[i].timeLimit, 300.0);
        EXPECT_EQ(rows[i].coinsAfter, 500 + 500 * static_cast<int>(i + 1));
        EXPECT_EQ(rows[i].levelsUnlockedAfter, static_cast<int>(i) + 1);
    }
    const int coins = 500 + 500 * kCareerLevels;
    EXPECT_EQ(stored("TotalCoins"), coins);
    EXPECT_EQ(stored("LevelsUnlocked"), kCareerLevels);
    EXPECT_EQ(stored("ConsentDialouge"), 1);  // accepted on the way in
    EXPECT_EQ(stored("CharaterSelect"), 0);
    EXPECT_NE(report.find("\"mechanic\":\"male\",\"seed\":7,\"wall_seconds\":"), std::string::npos) << report;
    const std::string n = std::to_string(kCareerLevels);
    EXPECT_NE(r.output.find("summary: " + n + " completed, 0 failed, 0 locked, of " + n + " levels; coins " +
                            std::to_string(coins) + ", LevelsUnlocked " + n + "\n"),
              std::string::npos)
        << r.output;
}

// The mechanic, outfit and customer chosen in the menus: each level pays
// the customer's bill and runs against that bill's time limit, and a locked
// outfit ends up unlocked by the video the bot watched for it.
TEST_F(CareerTest, TheCustomerChosenSetsEveryBillAndTimeLimit) {
    struct Case {
        const char* args;
        int bill;
        double timeLimit;
        const char* mechanic;
        const char* outfitKey;
    };
    for (const Case& c :
         {Case{"--outfit 2", 500, 300.0, "male", "CharacterUnlocked2"},
          Case{"--mechanic female --outfit 1 --customer 1", 750, 200.0, "female", "CharacterUnlockedfemale1"},
          Case{"--mechanic female --customer 2", 1000, 170.0, "female", "CharacterUnlockedfemale0"}}) {
        SCOPED_TRACE(c.args);
        fs::remove(dir / "preferences.sqlite3");
        fs::remove(dir / "preferences.sqlite3-wal");
        fs::remove(dir / "preferences.sqlite3-shm");

        const gamerun::Run r = play(std::string("--autoplay 1-3 ") + c.args);

        ASSERT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(rows.size(), 3u) << report;
        for (const Row& row : rows) {
            EXPECT_EQ(row.result, "completed") << row.level;
            EXPECT_EQ(row.bill, c.bill) << row.level;
            EXPECT_EQ(row.paid, c.bill) << row.level;
            EXPECT_EQ(row.timeLimit, c.timeLimit) << row.level;
        }
        EXPECT_EQ(stored("TotalCoins"), 500 + 3 * c.bill);
        EXPECT_EQ(stored("CharaterSelect"), std::string(c.mechanic) == "female" ? 1 : 0);
        EXPECT_EQ(stored(c.outfitKey), 1);
        EXPECT_NE(report.find(std::string("\"mechanic\":\"") + c.mechanic + "\""), std::string::npos);
    }
}

// A level left to run out of time pays nothing and opens nothing, and that
// is what --idle asks for: the run exits 0.
TEST_F(CareerTest, AnIdleLevelFailsOnTimeAndPaysNothing) {
    const gamerun::Run r = play("--autoplay 1 --idle");

    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(rows.size(), 1u) << report;
    EXPECT_EQ(rows[0].result, "failed");
    EXPECT_EQ(rows[0].tasks, 0);
    EXPECT_EQ(rows[0].paid, 0);
    EXPECT_EQ(rows[0].coinsAfter, 500);
    EXPECT_EQ(rows[0].levelsUnlockedAfter, 0);
    EXPECT_GE(rows[0].gameSeconds, 300.0);
    EXPECT_EQ(stored("TotalCoins").value_or(500), 500);
    EXPECT_EQ(stored("LevelsUnlocked").value_or(0), 0);
    EXPECT_NE(r.output.find("level 1: failed: the time ran out at task 1 of 2"), std::string::npos)
        << r.output;
}

// Levels already open are played again for their pay but open nothing new.
TEST_F(CareerTest, ASecondRunReplaysOpenLevelsWithoutNewUnlocks) {
    ASSERT_EQ(play("--autoplay 1-2").status, 0);
    ASSERT_EQ(stored("LevelsUnlocked"), 2);

    const gamerun::Run r = play("--autoplay 1-2");

    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(rows.size(), 2u) << report;
    EXPECT_EQ(rows[0].levelsUnlockedAfter, 2);
    EXPECT_EQ(rows[1].levelsUnlockedAfter, 2);
    EXPECT_EQ(rows[1].coinsAfter, 500 + 4 * 500);
    EXPECT_EQ(stored("TotalCoins"), 2500);
    EXPECT_EQ(stored("LevelsUnlocked"), 2);
}

// A level whose button still shows the lock is skipped without a press; the
// run goes on and exits 1, since not every level was played as asked.
TEST_F(CareerTest, ALockedLevelIsReportedAndSkipped) {
    const gamerun::Run r = play("--autoplay 1,3,2");

    EXPECT_EQ(r.status, 1) << r.output;
    ASSERT_EQ(rows.size(), 3u) << report;
    EXPECT_EQ(rows[0].result, "completed");
    EXPECT_EQ(rows[1].level, 3);
    EXPECT_EQ(rows[1].result, "locked");
    EXPECT_EQ(rows[1].paid, 0);
    EXPECT_EQ(rows[1].levelsUnlockedAfter, 1);
    EXPECT_EQ(rows[2].result, "completed");
    EXPECT_EQ(stored("LevelsUnlocked"), 2);
    EXPECT_NE(r.output.find("level 3: locked, skipped; coins 1000, LevelsUnlocked 1\n"), std::string::npos)
        << r.output;
}

// The log tells which run it is and every scene the bot went through, and
// the bot's lines carry one prefix.
TEST_F(CareerTest, TheLogNamesTheRunAndEverySceneLoad) {
    ASSERT_EQ(play("--autoplay 1").status, 0);

    const std::string log = gamerun::readFile(dir / "wrenchworks.log");
    EXPECT_NE(log.find("run: seed 7 (replay with --seed 7), data directory " + dir.string()),
              std::string::npos)
        << log;
    for (const char* scene : {"Splash", "ConsentScene", "MainMenu", "GamePlay"})
        EXPECT_NE(log.find(std::string("Scene '") + scene + "' loaded in "), std::string::npos) << scene;
    EXPECT_NE(log.find("Autoplay: level 1: completed"), std::string::npos) << log;
    EXPECT_NE(log.find("Autoplay: summary: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Autoplay: autoplay"), std::string::npos) << log;
}

TEST_F(CareerTest, AReportThatCannotBeWrittenFailsTheRun) {
    const gamerun::Run r = gamerun::game("--headless --autoplay-direct 4 --data-dir " + dir.string() +
                                         " --report " + (dir / "no" / "such" / "report.json").string());

    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("--report: cannot create "), std::string::npos) << r.output;
}

}  // namespace

// Runs the real executable, as a player or a script would.

#include "app/RunGame.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ww::test::runGame;
using ww::test::RunResult;
using ww::test::runShell;

// Gives each test a folder of its own for preferences, log and outputs. The game runs as a
// separate process, so a test sees it only through its exit status, its printed output and the
// files it leaves in that folder.
class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does so
        // within one program.
        dir = fs::temp_directory_path() / ("ww-exe-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an aborted run could have the same name; its
        // old preferences would then be read as this test's.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Has no space at either end; callers put one before it when joining it to other options.
    std::string dataDir() const { return "--data-dir " + dir.string(); }
    fs::path dir;
};

TEST_F(ExecutableTest, HeadlessRunCreatesPreferenceFileWithSchema) {
    RunResult r = runGame("--headless --frames 600 " + dataDir());
    ASSERT_EQ(r.status, 0) << r.output;

    const fs::path file = dir / "preferences.sqlite3";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(dir / "wrenchworks.log"));
    // Opened read-only and without the create flag, so the check itself can neither make the file
    // nor alter it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // SQLite keeps the text of the CREATE statement in sqlite_master, so the comparison below pins
    // the column types, the constraints and even the spacing. Any change to the schema has to be
    // made here too.
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='prefs'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
                 "('int','float')), value NUMERIC NOT NULL)");
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Two runs, because the first could read the values correctly and still write back something else,
// which the second would then start from.
TEST_F(ExecutableTest, ValuesWrittenBeforeARunAreStillThereAfterTwoRuns) {
    {
        auto opened = ww::SqlitePreferenceStore::open(dir / "preferences.sqlite3");
        opened.store->setInt("TotalCoins", 1234);
        opened.store->setFloat("MusicValue", 0.25f);
    }
    ASSERT_EQ(runGame("--headless --frames 30 " + dataDir()).status, 0);
    ASSERT_EQ(runGame("--headless --frames 30 " + dataDir()).status, 0);

    auto reopened = ww::SqlitePreferenceStore::open(dir / "preferences.sqlite3");
    // The fallbacks 500 and 0.4 differ from the stored 1234 and 0.25, so a lost value cannot pass
    // for a kept one. A float holds 0.25 exactly, which makes plain equality fit here.
    EXPECT_EQ(reopened.store->getInt("TotalCoins", 500), 1234);
    EXPECT_EQ(reopened.store->getFloat("MusicValue", 0.4f), 0.25f);
}

TEST_F(ExecutableTest, CorruptPreferenceFileIsMovedAsideAndReported) {
    // The unnamed stream is destroyed at the end of this statement, so the bytes are in the file
    // before the game starts.
    std::ofstream(dir / "preferences.sqlite3") << "this is not a database, just some bytes";
    RunResult r = runGame("--headless --frames 10 " + dataDir());
    ASSERT_EQ(r.status, 0) << r.output;

    int kept = 0;
    // Only the fixed start of the new name is matched, since the rest varies. Exactly one such
    // file must exist: none means the broken file was lost, two that it was moved more than once.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("preferences.sqlite3.corrupt-")) ++kept;
    EXPECT_EQ(kept, 1);
    EXPECT_NE(r.output.find("preferences.sqlite3.corrupt-"), std::string::npos) << r.output;
}

// A wrong command line exits with 2, unlike a run that starts and then fails to write an output,
// which exits with 1.
TEST_F(ExecutableTest, WrongOptionGetsOneLineAndNonZeroExit) {
    struct Case {
        // Written with shell quoting: ' 5' reaches the game as a space and a 5, and the printf
        // calls produce a real escape byte.
        const char* args;
        // A part of the message that has to appear. The largest seed is 2^64 - 1, so
        // 18446744073709551616 is the first number too large.
        const char* says;
    };
    for (Case c :
         {Case{"--no-such-option", "no-such-option"}, Case{"--frames banana", "frames"},
          Case{"--frames -3", "frames"},
          Case{"--frames 0", "--frames: \"0\" is not a whole number of 1 or more"},
          Case{"--seed -1", "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
          Case{"--seed 18446744073709551616", "--seed: \"18446744073709551616\" is not"},
          Case{"--seed ' 5'", "--seed: \" 5\" is not"},
          Case{"--headless --autoplay 16", "outside the levels 1 to 15"},
          Case{"--headless --autoplay 2-x", "\"2-x\" is not a level number"},
          Case{"--headless --autoplay \"$(printf '\\033')[2J\"", "\"\\x1b[2J\" is not a level number"},
          Case{"\"--$(printf '\\033')[31mred\"", "--\\x1b[31mred"},
          Case{"--headless --autoplay 1 --outfit 4", "--outfit"},
          Case{"--headless --autoplay 1 --mechanic robot", "--mechanic"},
          Case{"--headless --autoplay 1 --customer 1", "add --mechanic female"},
          Case{"--headless --autoplay-direct 1 --mechanic female", "--mechanic"},
          Case{"--headless --idle", "--idle needs --autoplay"}}) {
        RunResult r = runGame(std::string(c.args) + " " + dataDir());
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // One newline in all, so no usage text may follow the message.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_LT(r.output.size(), 160u) << r.output;
        // The message quotes the argument, so an escape byte in it must come out as the four
        // characters \x1b; printed raw, it would change the terminal's colours or clear its
        // screen.
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
    }
}

TEST_F(ExecutableTest, EverySeedFromZeroToTheLargestIsTaken) {
    for (const char* seed : {"0", "18446744073709551615"}) {
        RunResult r = runGame(std::string("--headless --frames 1 --seed ") + seed + " " + dataDir());
        EXPECT_EQ(r.status, 0) << r.output;
        // The space after the number matters: without it, a log line with a longer seed that
        // begins with the same digits would match too.
        EXPECT_NE(r.output.find(std::string("run: seed ") + seed + " "), std::string::npos) << r.output;
    }
}

// A folder the player names must work, or the run stops having written
// nothing: no log or preferences in the working folder instead.
TEST_F(ExecutableTest, AnUnusableDataFolderStopsTheRunBeforeAnythingIsWritten) {
    // Starts empty and becomes the game's working folder, so any file the game falls back to
    // writing there shows up in the is_empty check.
    const fs::path cwd = dir / "cwd";
    fs::create_directories(cwd);
    // A regular file in the middle of the path makes "blocker/saves" impossible to create, even
    // for root, whom folder permissions would not stop.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    for (const std::string& arg : {std::string("''"), (dir / "blocker" / "saves").string()}) {
        // The executable is started after the cd, so a relative WW_EXECUTABLE would be looked up
        // from the empty folder.
        RunResult r = runShell("cd " + cwd.string() + " && " + WW_EXECUTABLE +
                               " --headless --frames 5 --data-dir " + arg);

        EXPECT_EQ(r.status, 2) << arg;
        EXPECT_NE(r.output.find("wrenchworks: --data-dir: "), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_TRUE(fs::is_empty(cwd)) << arg;
    }
}

// On Linux /dev/full can be opened but every write fails with "no space left", so this reaches the
// failure of the write and not that of the open. The success message must stay away as well.
TEST_F(ExecutableTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    RunResult r = runGame("--headless --frames 2 --screenshot /dev/full " + dataDir());

    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot write the screenshot /dev/full"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("written to /dev/full"), std::string::npos) << r.output;
}

// The outputs a player names go through the same writer: standard output and
// FIFOs are written in place, a link keeps pointing at its replaced target.
TEST_F(ExecutableTest, ReportAndScreenshotNeverReplaceWhatTheyAreSentTo) {
    const fs::path fifo = dir / "shot.fifo", link = dir / "report-link.json", real = dir / "report.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The target is relative to the link's own folder, so it means report.json beside it. That
    // file does not exist yet; the run has to create it through the link.
    fs::create_symlink("report.json", link);
    // Names no data folder, so these bot runs keep their saved game in memory.
    const std::string bot = " --headless --seed 5 --autoplay 1 ";

    // Standard error is dropped, so what is captured can only have come through standard output.
    RunResult toStdout = runShell(std::string(WW_EXECUTABLE) + bot + "--report - 2>/dev/null");
    RunResult framesToStdout = runShell(std::string(WW_EXECUTABLE) + " --headless --frames 3 --frame-log - " +
                                        dataDir() + " 2>/dev/null");
    RunResult toLink = runGame(bot + "--report " + link.string());
    // The reader takes everything, so the game's writes never meet a closed pipe.
    RunResult toFifo =
        runShell("cat " + fifo.string() + " > " + (dir / "read.png").string() + " & " + WW_EXECUTABLE +
                 " --headless --frames 2 --screenshot " + fifo.string() + " " + dataDir() + "; wait");
    // Opening a FIFO blocks until its other end is open too, hence the cat in the background; the
    // closing wait holds the shell until cat has finished, so read.png is complete by now.
    std::ifstream png(dir / "read.png", std::ios::binary);
    // Eight bytes is the length of the PNG signature. A shorter file leaves zero bytes here, and
    // the comparison fails.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);

    EXPECT_EQ(toStdout.status, 0) << toStdout.output;
    EXPECT_NE(toStdout.output.find("{\"levels\":[{\"level\":1,\"result\":\"completed\""), std::string::npos)
        << toStdout.output;
    EXPECT_EQ(framesToStdout.status, 0) << framesToStdout.output;
    // Frame 0 must come straight after the header, with nothing between them.
    EXPECT_NE(framesToStdout.output.find("# frame\tms\tscene\n0\t"), std::string::npos)
        << framesToStdout.output;
    EXPECT_EQ(toLink.status, 0) << toLink.output;
    // is_symlink looks at the link itself; had the writer renamed a new file over it, this would
    // be a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
    EXPECT_EQ(toFifo.status, 0) << toFifo.output;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

TEST_F(ExecutableTest, FrameLogHasOneLineAFrameWithItsTimeAndScene) {
    const fs::path file = dir / "frames.tsv";
    RunResult r = runGame("--headless --frames 30 --frame-log " + file.string() + " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.output;

    std::ifstream in(file);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "# frame\tms\tscene");
    int frames = 0;
    double total = 0;
    // The counter moves on after the body, so the first line must carry index 0 and each later one
    // its predecessor's plus one; a skipped or repeated frame fails at its own line.
    for (std::string line; std::getline(in, line); ++frames) {
        std::istringstream fields(line);
        // An empty line leaves both numbers at -1, which the checks below reject.
        long index = -1;
        double ms = -1;
        std::string scene;
        fields >> index >> ms >> scene;
        EXPECT_EQ(index, frames) << line;
        EXPECT_GE(ms, 0.0) << line;
        EXPECT_FALSE(scene.empty()) << line;
        // A single frame may round to 0 ms, so only the sum over the 30 frames has to be above
        // zero.
        total += ms;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_GT(total, 0.0);
}

TEST_F(ExecutableTest, AFrameLogThatCannotBeWrittenFailsTheRun) {
    RunResult r = runGame("--headless --frames 2 --frame-log " + (dir / "no-such-folder" / "f.tsv").string() +
                          " " + dataDir());

    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("--frame-log: cannot"), std::string::npos) << r.output;
}

TEST_F(ExecutableTest, BadSettingsFileIsRefusedWithLineAndKey) {
    const fs::path file = dir / "settings.toml";
    // The key stands on the second line, after [ads], which is why the message must say
    // "settings.toml:2".
    std::ofstream(file) << "[ads]\napp_key = \"ABC\"\n";
    RunResult r = runGame("--headless --frames 10 --settings " + file.string() + " " + dataDir());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("settings.toml:2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("app_key"), std::string::npos) << r.output;
}

TEST_F(ExecutableTest, BrokenLevelFileIsRefusedBeforeAnythingStarts) {
    // The shipped level file is the starting point, so everything but the one edited list stays
    // valid and the refusal can only be about that list.
    std::ifstream builtIn(std::string(WW_SOURCE_DIR) + "/data/levels.toml");
    std::string text((std::istreambuf_iterator<char>(builtIn)), {});
    const std::string good = "tasksFlow = [1, 7]";
    // Must hold before the replace below: with no match, find gives npos and replace would throw.
    // If the shipped levels change, pick another list here.
    ASSERT_NE(text.find(good), std::string::npos);
    // Only the first match is changed. Task codes run from 1 to 7, so 9 names no task.
    text.replace(text.find(good), good.size(), "tasksFlow = [1, 9]");
    const fs::path file = dir / "levels.toml";
    std::ofstream(file) << text;

    RunResult r = runGame("--headless --frames 10 --levels " + file.string() + " " + dataDir());

    EXPECT_NE(r.status, 0);
    // The message counts levels from 0, so "level 0" is what a player knows as level 1.
    EXPECT_NE(r.output.find("level 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("tasksFlow"), std::string::npos) << r.output;
}

// Without --data-dir a bot's run keeps its coins and unlocks in memory: the
// player's saved game in the default place is neither read nor written.
TEST_F(ExecutableTest, AutoplayReportsEachLevelAndLeavesTheSavedGameAlone) {
    // XDG_DATA_HOME is set for this one command and moves the default place into the test's
    // folder, so the saved game of whoever runs the tests is not involved. Standard output goes to
    // a file, which shows that the bot's lines are printed there.
    RunResult r = runShell("XDG_DATA_HOME=" + dir.string() + " " + WW_EXECUTABLE +
                           " --headless --seed 5 --autoplay 1-2 >" + (dir / "out.txt").string());
    std::ifstream out(dir / "out.txt");
    const std::string printed((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(r.status, 0) << r.output << printed;
    EXPECT_NE(printed.find("level 1: completed in "), std::string::npos) << printed;
    EXPECT_NE(printed.find("level 2: completed in "), std::string::npos) << printed;
    // 1500 is the 500 a new saved game starts with plus 500 for each of the two levels.
    EXPECT_NE(printed.find("summary: 2 completed, 0 failed, 0 locked, of 2 levels; coins 1500"),
              std::string::npos)
        << printed;
    EXPECT_FALSE(fs::exists(dir / "wrenchworks" / "preferences.sqlite3"));
}

TEST_F(ExecutableTest, HelpListsTheOptions) {
    RunResult r = runGame("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* opt : {"--headless", "--frames", "--data-dir", "--settings", "--seed", "--levels",
                            "--screenshot", "--autoplay", "--autoplay-direct", "--mechanic", "--outfit",
                            "--customer", "--idle", "--report", "--frame-log"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

// --help reads in an 80-column terminal: options under their group's heading,
// each value named for what it is, never CLI11's TEXT or INT.
TEST_F(ExecutableTest, HelpIsGroupedWithNamedValuesWithinEightyColumns) {
    RunResult r = runGame("--help");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(r.output.find("\n\n\n"), std::string::npos) << "two blank lines in a row:\n" << r.output;
    // Each option's line comes under its group's heading.
    std::map<std::string, std::string> byGroup;
    std::string heading;
    std::istringstream again(r.output);
    for (std::string line; std::getline(again, line);) {
        // A heading starts at the left edge and ends in a colon, as in "Playing:".
        if (!line.empty() && line[0] != ' ' && line.back() == ':') {
            heading = line;
        } else if (line.starts_with("  -")) {
            // Option lines are indented by two spaces and begin with a dash; the further lines of
            // a wrapped description do not match and are left out.
            byGroup[heading] += line + " \n";  // a space after the last word, as after every other
        }
    }
    struct Case {
        const char* heading;
        std::vector<const char*> options;
    };
    const Case groups[] = {
        {"Playing:", {"--headless", "--frames N", "--seed N"}},
        {"Files and folders:",
         {"--data-dir DIR", "--settings FILE", "--levels FILE", "--screenshot FILE", "--frame-log FILE"}},
        {"The autoplay bot:",
         {"--autoplay LEVELS", "--autoplay-direct LEVELS", "--mechanic male|female", "--outfit N",
          "--customer N", "--idle", "--report FILE"}},
        {"Information:", {"-h,--help", "--version"}},
    };
    // The two spaces before the option and the one after it make the match exact: "--autoplay
    // LEVELS" is not satisfied by the line for "--autoplay-direct LEVELS". A heading missing from
    // the help gives an empty string, so all its options are reported. The order within a group is
    // free.
    for (const Case& g : groups)
        for (const char* opt : g.options)
            EXPECT_NE(byGroup[g.heading].find(std::string("  ") + opt + " "), std::string::npos)
                << g.heading << " " << opt << "\n"
                << r.output;
    // Searched in the whole help, case-sensitively, so no description may contain these words in
    // this spelling either.
    for (const char* cli11 : {"TEXT", "INT", "Excludes"})
        EXPECT_EQ(r.output.find(cli11), std::string::npos) << cli11;
}

}  // namespace

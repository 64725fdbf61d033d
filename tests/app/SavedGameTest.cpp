// The saved game as the real executable keeps it: with a second copy of the
// game running, a folder the player cannot write, and a kill at any commit.

#include "app/RunGame.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ww::test {
namespace {

namespace fs = std::filesystem;
using Outcome = SqlitePreferenceStore::Outcome;

class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ww-saved-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    fs::path file() const { return dir / "preferences.sqlite3"; }

    void seed(std::initializer_list<std::pair<const char*, int>> values) {
        auto opened = SqlitePreferenceStore::open(file());
        ASSERT_EQ(opened.outcome, Outcome::opened) << opened.message;
        for (const auto& [key, value] : values) opened.store->setInt(key, value);
    }

    std::string readFile(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

int countOf(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// A copy of the game that finishes a level while another copy holds the
// saved game must not write its stale "unlocked + 1" over the other's.
TEST_F(SavedGameTest, ASecondCopyPlaysOnButWritesNothing) {
    auto holder = SqlitePreferenceStore::open(file());
    ASSERT_EQ(holder.outcome, Outcome::opened);
    holder.store->setInt("LevelsUnlocked", 3);
    holder.store->setInt("TotalCoins", 1000);
    holder.store->setInt("Customerbill", 750);

    RunResult second = runGame("--headless --seed 5 --autoplay 4 --data-dir " + dir.string());
    holder.store->setInt("LevelsUnlocked", 9);
    holder.store.reset();

    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("level 4: completed in "), std::string::npos) << second.output;
    EXPECT_EQ(countOf(second.output, "wrenchworks: Another copy of the game is using"), 1) << second.output;
    auto after = SqlitePreferenceStore::open(file());
    EXPECT_EQ(after.store->getInt("LevelsUnlocked", 0), 9);
    EXPECT_EQ(after.store->getInt("TotalCoins", 500), 1000);
}

// Root ignores file modes, so as root the game runs as nobody.
std::string asReader() {
    return ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
}

// Writes the saved game as raw SQL, as a hand edit or another tool would.
void writeRaw(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A damaged value is salvaged, never reset in silence: whatever a hand edit
// did to the saved game, the next payment adds to what could be read.
TEST_F(SavedGameTest, DamagedValuesAreSalvagedBeforeTheNextPayment) {
    const std::string table =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
        "('int','float')), "
        "value NUMERIC NOT NULL); INSERT INTO prefs VALUES ('ConsentDialouge', 'int', 1);";
    struct Case {
        const char* what;
        std::string sql;
        int salvaged;      // coins the run starts from
        const char* said;  // in the run's output (the log)
    };
    const Case cases[] = {
        {"coins under a float tag", "INSERT INTO prefs VALUES ('TotalCoins', 'float', 8000.5)", 8000,
         "\"TotalCoins\" held the number 8000.5 where a whole number belongs; it now holds 8000"},
        {"a fraction under an int tag", "INSERT INTO prefs VALUES ('TotalCoins', 'int', 8000.5)", 8000,
         "\"TotalCoins\" held 8000.5 where a 32-bit whole number belongs; it reads as 8000"},
        {"negative coins", "INSERT INTO prefs VALUES ('TotalCoins', 'int', -300)", 0,
         "\"TotalCoins\" held -300, which play cannot reach; it now holds 0"},
        {"levels unlocked below zero",
         "INSERT INTO prefs VALUES ('TotalCoins', 'int', 8000), ('LevelsUnlocked', 'int', -5)", 8000,
         "\"LevelsUnlocked\" held -5, which play cannot reach; it now holds 0"},
        {"an option under a float tag",
         "INSERT INTO prefs VALUES ('TotalCoins', 'int', 8000), ('OptionTimer', 'float', 1.0)", 8000,
         "\"OptionTimer\" held the number 1 where a whole number belongs; it now holds 1"},
        {"a value no type can hold", "INSERT INTO prefs VALUES ('TotalCoins', 'int', 'lots')", 500,
         "ignoring the unreadable value of \"TotalCoins\" (int lots)"},
        {"a row breaking the type check",
         "INSERT INTO prefs VALUES ('TotalCoins', 'int', 8000); PRAGMA ignore_check_constraints = ON; "
         "INSERT INTO prefs VALUES ('Tool1', 'bool', 1)",
         8000, "2 saved values were carried over; not readable: \"Tool1\""},
        {"a column added",
         "INSERT INTO prefs VALUES ('TotalCoins', 'int', 8000); ALTER TABLE prefs ADD COLUMN note TEXT", 8000,
         "2 saved values were carried over, all it held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeRaw(file(), table + c.sql);

        RunResult r = runGame("--headless --seed 3 --autoplay 1 --data-dir " + dir.string());
        auto after = SqlitePreferenceStore::open(file());

        EXPECT_NE(r.output.find("level 1: completed"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_GE(after.store->getInt("TotalCoins", 500), c.salvaged + 500);
        EXPECT_GE(after.store->getInt("LevelsUnlocked", 0), 1);
    }
}

// Whether some process holds the advisory lock on `file`.
bool lockedElsewhere(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// A lock file the players cannot open (another user's, mode 000) must not
// let two copies write the same saved game: a stale second copy once moved a
// finished career backwards that way.
TEST_F(SavedGameTest, ALockFileNoCopyCanOpenStillKeepsASecondCopyOut) {
    if (runShell(asReader() + "test -x " + std::string(WW_EXECUTABLE)).status != 0)
        GTEST_SKIP() << "the game cannot be run as another user from here";
    seed({{"ConsentDialouge", 1}, {"TotalCoins", 15500}, {"LevelsUnlocked", 3}, {"Customerbill", 750}});
    std::ofstream(dir / "preferences.sqlite3.lock").flush();
    fs::permissions(dir / "preferences.sqlite3.lock", fs::perms::none);
    if (::geteuid() == 0) {
        for (const fs::path& p : {dir, file()}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    }

    const std::string first = asReader() + WW_EXECUTABLE + " --headless --data-dir " + dir.string();
    std::vector<std::string> args = {"/bin/sh", "-c", "exec " + first};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!lockedElsewhere(file()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RunResult second =
        runShell(asReader() + WW_EXECUTABLE + " --headless --seed 5 --autoplay 4 --data-dir " + dir.string());
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto after = SqlitePreferenceStore::open(file());

    EXPECT_NE(second.output.find("level 4: completed in "), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Another copy of the game is using"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Notice shown: Another copy of Wrenchworks"), std::string::npos)
        << second.output;
    EXPECT_EQ(after.store->getInt("LevelsUnlocked", 0), 3);
    EXPECT_EQ(after.store->getInt("TotalCoins", 500), 15500);
}

// Two copies at once and a log just under its limit: the owner of the saved
// game keeps the log (and its history), rotating it alone, its seed line at
// the top of the new file; the second copy's lines go to a log of its own.
TEST_F(SavedGameTest, TwoCopiesAndAFullLogLoseNoLine) {
    seed({{"ConsentDialouge", 1}});
    const fs::path log = dir / "wrenchworks.log";
    {
        std::ofstream old(log);
        old << "an old run's history\n";
        old << std::string((1 << 20) - 200, '.') << "\n";
    }
    std::vector<std::string> args = {WW_EXECUTABLE, "--headless", "--seed", "11", "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readFile(log).find("run: seed 11") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    RunResult second = runGame("--headless --seed 12 --autoplay 1 --data-dir " + dir.string());
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string current = readFile(log), older = readFile(dir / "wrenchworks.1.log"),
                      other = readFile(dir / "wrenchworks.second.log");

    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(current.substr(0, current.find('\n')).find("] info Wrenchworks "), std::string::npos)
        << current;
    EXPECT_NE(current.substr(0, current.find('\n')).find("run: seed 11 (replay with --seed 11)"),
              std::string::npos)
        << current;
    EXPECT_NE(older.find("an old run's history"), std::string::npos);
    EXPECT_EQ(current.find("seed 12"), std::string::npos);
    EXPECT_NE(other.find("run: seed 12 (replay with --seed 12)"), std::string::npos) << other;
    EXPECT_NE(other.find("Autoplay: level 1: completed"), std::string::npos) << other;
    EXPECT_NE(other.find("Another copy of the game is using"), std::string::npos) << other;
}

TEST_F(SavedGameTest, AFolderThatCannotBeWrittenStillShowsTheSavedGame) {
    if (runShell(asReader() + "test -x " + std::string(WW_EXECUTABLE)).status != 0)
        GTEST_SKIP() << "the game cannot be run as another user from here";
    seed({{"ConsentDialouge", 1}, {"TotalCoins", 1234}});
    const std::string before = readFile(file());
    for (const auto& entry : fs::directory_iterator(dir)) fs::permissions(entry.path(), fs::perms(0444));
    fs::permissions(dir, fs::perms(0555));

    RunResult r = runShell(asReader() + WW_EXECUTABLE + " --headless --frames 30 --data-dir " + dir.string());

    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(countOf(r.output, "wrenchworks: Cannot write the preferences file"), 1) << r.output;
    EXPECT_NE(r.output.find("the saved game is shown, but changes will not be kept"), std::string::npos)
        << r.output;
    EXPECT_TRUE(readFile(file()) == before);
}

// The store kills the game right after its Nth commit (a test hook). At every
// N the level's unlock and its payment are on disk together or not at all.
TEST_F(SavedGameTest, AKillAtAnyCommitOfALevelEndLeavesUnlockAndPaymentTogether) {
    constexpr int kCoins = 1234, kBill = 750;
    int kills = 0;
    bool finished = false;
    for (int n = 1; n <= 40 && !finished; ++n) {
        SCOPED_TRACE("killed at commit " + std::to_string(n));
        fs::remove_all(dir);
        fs::create_directories(dir);
        seed({{"TotalCoins", kCoins}, {"Customerbill", kBill}});

        RunResult r =
            runShell("WW_TEST_KILL_AT_COMMIT=" + std::to_string(n) + " " + WW_TEST_HOOKS_EXECUTABLE +
                     " --headless --seed 7 --autoplay-direct 1 --data-dir " + dir.string());
        finished = r.signal != SIGKILL;
        if (!finished) ++kills;

        auto opened = SqlitePreferenceStore::open(file());
        ASSERT_EQ(opened.outcome, Outcome::opened) << opened.message;
        const int unlocked = opened.store->getInt("LevelsUnlocked", 0);
        const int coins = opened.store->getInt("TotalCoins", 500);
        const bool neither = unlocked == 0 && coins == kCoins;
        const bool both = unlocked == 1 && coins == kCoins + kBill;
        EXPECT_TRUE(finished ? both : neither || both)
            << "LevelsUnlocked " << unlocked << ", TotalCoins " << coins << "\n"
            << r.output;
    }
    EXPECT_TRUE(finished) << "the run never got past its commits";
    EXPECT_GE(kills, 1);
}

// The shipped game carries no test hook: the variable that stops the tests'
// build at a commit changes nothing in it, and the level's end is saved.
TEST_F(SavedGameTest, TheShippedGameObeysNoTestHook) {
    seed({{"TotalCoins", 1234}, {"Customerbill", 750}});
    RunResult r = runShell(std::string("WW_TEST_KILL_AT_COMMIT=1 ") + WW_EXECUTABLE +
                           " --headless --seed 7 --autoplay-direct 1 --data-dir " + dir.string());
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    auto opened = SqlitePreferenceStore::open(file());
    EXPECT_EQ(opened.store->getInt("LevelsUnlocked", 0), 1);
    EXPECT_EQ(opened.store->getInt("TotalCoins", 500), 1234 + 750);
}

// A hard crash must not take the lines before it along: the seed of the run
// is in the log file while the game still runs.
TEST_F(SavedGameTest, TheLogNamesTheSeedBeforeTheGameEnds) {
    std::vector<std::string> args = {WW_EXECUTABLE, "--headless", "--seed",
                                     "424242",      "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    std::string log;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (log.find("run: seed 424242") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log = readFile(dir / "wrenchworks.log");
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended by itself";
    EXPECT_NE(log.find("run: seed 424242 (replay with --seed 424242)"), std::string::npos) << log;
}

}  // namespace
}  // namespace ww::test

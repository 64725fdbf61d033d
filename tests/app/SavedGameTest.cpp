// The saved game as the real executable keeps it: with a second copy of the
// game running, a folder the player cannot write, and a kill at any commit.

#include "app/RunGame.h"
#include "platform/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ww::test {
namespace {

namespace fs = std::filesystem;
using Outcome = SqlitePreferenceStore::Outcome;

class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ww-saved-" + std::to_string(::getpid()) + "-" +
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
std::string asReader() { return ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : ""; }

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
    EXPECT_NE(r.output.find("the saved game is shown, but changes will not be kept"), std::string::npos) << r.output;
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

        RunResult r = runShell("WW_TEST_KILL_AT_COMMIT=" + std::to_string(n) + " " + WW_TEST_HOOKS_EXECUTABLE +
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
            << "LevelsUnlocked " << unlocked << ", TotalCoins " << coins << "\n" << r.output;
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
    std::vector<std::string> args = {WW_EXECUTABLE, "--headless", "--seed", "424242", "--data-dir", dir.string()};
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

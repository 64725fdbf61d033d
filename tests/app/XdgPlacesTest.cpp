// Where the real executable keeps its files on a Linux desktop: the saved game
// under XDG_DATA_HOME, the log under XDG_STATE_HOME, the settings read from
// XDG_CONFIG_HOME, each under HOME when its variable is unset or relative.

#include "app/RunGame.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

using ww::test::RunResult;
using ww::test::runShell;

class XdgPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ww-xdg-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "cwd");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the game from root/cwd with HOME=root/home, no XDG variable but
    // those in `env` (e.g. "XDG_STATE_HOME=/x"), and `args`.
    RunResult run(const std::string& env, const std::string& args) const {
        return runShell("cd " + (root / "cwd").string() +
                        " && env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME=" +
                        (root / "home").string() + " " + env + " " + WW_EXECUTABLE + " " + args);
    }

    // Every regular file under root, relative to it.
    std::set<std::string> files() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
        return out;
    }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path root;
};

// The saved game, its lock and the log land where the environment says, and
// nowhere else: not in the working directory, not at a relative XDG path.
TEST_F(XdgPlacesTest, SavedGameAndLogGoWhereTheEnvironmentSays) {
    struct Case {
        const char* env;   // relative to root after "=" where it starts with "@"
        const char* args;  // "@" is replaced by root
        const char* data;  // folder of preferences.sqlite3, relative to root
        const char* log;   // folder of wrenchworks.log
    };
    const Case cases[] = {
        {"", "", "home/.local/share/wrenchworks", "home/.local/state/wrenchworks"},
        {"XDG_DATA_HOME=@/data XDG_STATE_HOME=@/state", "", "data/wrenchworks", "state/wrenchworks"},
        // The XDG rules: a relative value is ignored.
        {"XDG_DATA_HOME=data XDG_STATE_HOME=state", "", "home/.local/share/wrenchworks",
         "home/.local/state/wrenchworks"},
        // --data-dir keeps both together, as it always did.
        {"XDG_STATE_HOME=@/state", "--data-dir @/mine", "mine", "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "cwd");
        auto expand = [&](std::string text) {
            for (std::size_t at; (at = text.find('@')) != std::string::npos;)
                text.replace(at, 1, root.string());
            return text;
        };
        RunResult r = run(expand(c.env), "--headless --frames 5 " + expand(c.args));
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string data = c.data, log = c.log;
        EXPECT_EQ(files(),
                  (std::set<std::string>{data + "/preferences.sqlite3", data + "/preferences.sqlite3.lock",
                                         log + "/wrenchworks.log"}));
    }
}

// A bot's run without --data-dir keeps the saved game in memory and writes no
// file at all: no log, no folder, nothing but what its options name.
TEST_F(XdgPlacesTest, ARunKeptInMemoryWritesOnlyWhatItsOptionsName) {
    RunResult r = run("XDG_STATE_HOME=" + (root / "state").string(),
                      "--headless --seed 5 --autoplay 1 --report " + (root / "report.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(files(), std::set<std::string>{"report.json"});
    EXPECT_FALSE(fs::exists(root / "state"));
    EXPECT_FALSE(fs::exists(root / "home" / ".local"));
}

// A log kept by an earlier version beside the saved game stays as it was, and
// the new log says where it is.
TEST_F(XdgPlacesTest, TheLogOfEarlierVersionsStaysAndIsNamed) {
    const fs::path old = root / "home/.local/share/wrenchworks/wrenchworks.log";
    write(old, "an earlier run\n");
    ASSERT_EQ(run("", "--headless --frames 5").status, 0);

    std::ifstream oldIn(old);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(oldIn)), {}), "an earlier run\n");
    std::ifstream newIn(root / "home/.local/state/wrenchworks/wrenchworks.log");
    const std::string log((std::istreambuf_iterator<char>(newIn)), {});
    EXPECT_NE(log.find("The log of earlier versions stays at " + old.string()), std::string::npos) << log;
}

// A saved game that earlier versions kept at a relative XDG_DATA_HOME is not
// used now, but the player is told where it is, and it stays as it was.
TEST_F(XdgPlacesTest, ASavedGameAtARelativeXdgPathIsNamedAndLeftAlone) {
    const fs::path old = root / "cwd/data/wrenchworks/preferences.sqlite3";
    write(old, "an earlier saved game");
    RunResult r = run("XDG_DATA_HOME=data", "--headless --frames 5");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("XDG_DATA_HOME=data is not an absolute path, so it is ignored: the saved game " +
                            old.string() + " is not used"),
              std::string::npos)
        << r.output;
    std::ifstream in(old);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "an earlier saved game");
    EXPECT_TRUE(fs::exists(root / "home/.local/share/wrenchworks/preferences.sqlite3"));
}

// settings.toml in the config folder is read when present; a broken one is
// set aside for the run with a notice naming it (a player who starts the game
// from the desktop's menu sees no terminal), while a broken file named by
// --settings stops the run. --settings replaces the config folder's; a
// relative XDG_CONFIG_HOME is ignored.
TEST_F(XdgPlacesTest, TheSettingsFileInTheConfigFolderIsReadUnlessOneIsNamed) {
    const std::string broken = "[window]\nwidth = \"wide\"\n";
    write(root / "config/wrenchworks/settings.toml", broken);
    write(root / "cwd/config/wrenchworks/settings.toml", broken);
    write(root / "good.toml", "[window]\nwidth = 1024\n");
    const std::string config = "XDG_CONFIG_HOME=" + (root / "config").string();
    const std::string dataDir = " --data-dir " + (root / "data").string();
    const std::string notice = "Notice shown: Settings file not used, the built-in settings are: ";
    struct Case {
        std::string env, args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {config, "", 0, notice + (root / "config/wrenchworks/settings.toml").string() + ":2"},
        {config, "--settings " + (root / "good.toml").string(), 0, ""},
        {"", "--settings " + (root / "config/wrenchworks/settings.toml").string(), 2,
         "settings refused:\n" + (root / "config/wrenchworks/settings.toml").string() + ":2"},
        {"XDG_CONFIG_HOME=config", "", 0, ""},
        {"", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env + " " + c.args);
        RunResult r = run(c.env, "--headless --frames 5 " + c.args + dataDir);
        EXPECT_EQ(r.status, c.status) << r.output;
        if (!c.says.empty()) {
            EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.output.find("Notice shown"), std::string::npos) << r.output;
        }
    }
    write(root / "home/.config/wrenchworks/settings.toml", broken);
    const RunResult byDefault = run("", "--headless --frames 5" + dataDir);
    EXPECT_EQ(byDefault.status, 0) << "~/.config is the default";
    // Under the home folder the notice says "~", so that the path fits the bar.
    EXPECT_NE(byDefault.output.find(notice + "~/.config/wrenchworks/settings.toml:2"), std::string::npos)
        << byDefault.output;
    std::ifstream kept(root / "home/.config/wrenchworks/settings.toml");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), broken) << "the file is left as it is";
}

}  // namespace

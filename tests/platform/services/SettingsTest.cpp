#include "platform/services/Settings.h"

#include "platform/input/ActionMap.h"
#include "platform/services/WebPages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ww {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("ww-settings-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path;
    }

    fs::path dir_;
};

// Adds quotes and escapes nothing, so it suits only text without quotes, backslashes or control
// characters.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The defaults written out as a file, key by key.
std::string asToml(const Settings& s) {
    std::ostringstream out;
    out << "[ads]\napp_key = " << quoted(s.ads.appKey) << "\nfill = \"always\""
        << "\nload_delay = " << s.ads.loadDelay << "\nvideo_seconds = " << s.ads.videoSeconds
        << "\ninterstitial_seconds = " << s.ads.interstitialSeconds
        << "\n[web]\nprivacy_policy = " << quoted(s.web.privacyPolicy)
        << "\nstore_page = " << quoted(s.web.storePage) << "\nmore_games = " << quoted(s.web.moreGames)
        << "\n[vendor]\nname = " << quoted(s.vendor.name) << "\nbundle = " << quoted(s.vendor.bundle)
        << "\npolicy_url = " << quoted(s.vendor.policyUrl) << "\n[window]\nwidth = " << s.window.width
        << "\nheight = " << s.window.height << "\nfullscreen = " << (s.window.fullscreen ? "true" : "false")
        << "\n[graphics]\nquality = \"auto\"\nresolution = \"auto\"\n";
    return out.str();
}

TEST(Settings, DefaultsFillEveryKeyAndPassTheirOwnChecks) {
    const Settings d = Settings::defaults();

    EXPECT_EQ(d.ads.appKey.size(), 48u);
    EXPECT_EQ(d.ads.fill.mode, AdFill::Mode::always);
    EXPECT_DOUBLE_EQ(d.ads.loadDelay, 1.5);
    EXPECT_DOUBLE_EQ(d.ads.videoSeconds, 5.0);
    EXPECT_DOUBLE_EQ(d.ads.interstitialSeconds, 3.0);
    EXPECT_EQ(d.window.width, 1280);
    EXPECT_EQ(d.window.height, 720);
    EXPECT_FALSE(d.window.fullscreen);
    EXPECT_EQ(d.graphics.quality, Settings::Graphics::Quality::automatic);
    EXPECT_EQ(d.graphics.resolution, Settings::Graphics::kAutoResolution);
    for (const std::string& url : {d.web.privacyPolicy, d.web.storePage, d.web.moreGames, d.vendor.policyUrl})
        EXPECT_TRUE(WebPages::isWebAddress(url)) << url;

    const SettingsResult empty = Settings::parse("", "settings.toml");
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_EQ(*empty.settings, d);

    const SettingsResult explicitDefaults = Settings::parse(asToml(d), "settings.toml");
    ASSERT_TRUE(explicitDefaults.ok()) << explicitDefaults.error;
    EXPECT_EQ(*explicitDefaults.settings, d);
}

TEST_F(SettingsFileTest, LoadsAFileThatSetsEveryKey) {
    const fs::path path = write("settings.toml", R"(# every key, none at its default
[ads]
app_key = "0123456789abcdef0123456789abcdef0123456789abcdef"
fill = 4
load_delay = 0
video_seconds = 12.5
interstitial_seconds = 1

[web]
privacy_policy = "http://studio.example/policy"
store_page = "https://store.example/app/123?lang=en"
more_games = "https://store.example:8443/dev/studio#top"

[vendor]
name = "Some Vendor Ltd"
bundle = "com.some-vendor.ads_demo"
policy_url = "https://vendor.example/privacy"

[window]
width = 720
height = 1280
fullscreen = true

[graphics]
quality = "high"
resolution = 75
)");

    const SettingsResult result = Settings::load(path);

    ASSERT_TRUE(result.ok()) << result.error;
    const Settings& s = *result.settings;
    EXPECT_EQ(s.ads.appKey, "0123456789abcdef0123456789abcdef0123456789abcdef");
    EXPECT_EQ(s.ads.fill, (AdFill{AdFill::Mode::everyNth, 4}));
    EXPECT_DOUBLE_EQ(s.ads.loadDelay, 0.0);
    EXPECT_DOUBLE_EQ(s.ads.videoSeconds, 12.5);
    EXPECT_DOUBLE_EQ(s.ads.interstitialSeconds, 1.0);
    EXPECT_EQ(s.web.privacyPolicy, "http://studio.example/policy");
    EXPECT_EQ(s.web.storePage, "https://store.example/app/123?lang=en");
    EXPECT_EQ(s.web.moreGames, "https://store.example:8443/dev/studio#top");
    EXPECT_EQ(s.vendor.name, "Some Vendor Ltd");
    EXPECT_EQ(s.vendor.bundle, "com.some-vendor.ads_demo");
    EXPECT_EQ(s.vendor.policyUrl, "https://vendor.example/privacy");
    EXPECT_EQ(s.window.width, 720);
    EXPECT_EQ(s.window.height, 1280);
    EXPECT_TRUE(s.window.fullscreen);
    EXPECT_EQ(s.graphics.quality, Settings::Graphics::Quality::high);
    EXPECT_EQ(s.graphics.resolution, 75);
}

TEST(Settings, KeysLeftOutKeepTheirDefaults) {
    // The empty [ads] table is there on purpose: naming a table without keys must not reset or
    // reject anything.
    const SettingsResult result = Settings::parse("[window]\nwidth = 800\n[ads]\n", "settings.toml");

    ASSERT_TRUE(result.ok()) << result.error;
    Settings expected = Settings::defaults();
    expected.window.width = 800;
    // Comparing the whole value also catches a change to a key that the file never mentioned.
    EXPECT_EQ(*result.settings, expected);
}

// Pairs a faulty text with the opening of its message, so the wording after that point can change
// without breaking the test.
struct BadFile {
    const char* text;
    const char* error;  // the start of the message
};

TEST(Settings, RefusesBadFilesNamingLineColumnAndKey) {
    const std::vector<BadFile> cases = {
        {"[ads]\napp_key = \"0123456789ABCDEF0123456789abcdef0123456789abcdef\"",
         "settings.toml:2:11: [ads] app_key must be 48 lower-case hexadecimal digits"},
        {"[ads]\napp_key = \"0123456789abcdef0123456789abcdef0123456789abcde\"",
         "settings.toml:2:11: [ads] app_key must be 48 lower-case hexadecimal digits (got 47"},
        {"[ads]\napp_key = \"0123456789abcdef0123456789abcdef0123456789abcdefg\"",
         "settings.toml:2:11: [ads] app_key must be 48 lower-case hexadecimal digits"},
        {"[ads]\napp_key = 12",
         "settings.toml:2:11: [ads] app_key must be 48 lower-case hexadecimal digits (got an integer)"},
        {"[web]\nprivacy_policy = \"file:///etc/passwd\"",
         "settings.toml:2:18: [web] privacy_policy must be an http"},
        {"[web]\nstore_page = \"javascript:alert(1)\"",
         "settings.toml:2:14: [web] store_page must be an http"},
        {"[web]\nmore_games = \"https://\"", "settings.toml:2:14: [web] more_games must be an http"},
        {"[web]\nmore_games = \"games.example\"", "settings.toml:2:14: [web] more_games must be an http"},
        {"[vendor]\npolicy_url = \"ftp://vendor.example\"",
         "settings.toml:2:14: [vendor] policy_url must be an http"},
        {"[vendor]\nbundle = \"not a bundle\"", "settings.toml:2:10: [vendor] bundle must be a reverse-DNS"},
        {"[vendor]\nbundle = \"com..example\"", "settings.toml:2:10: [vendor] bundle must be a reverse-DNS"},
        {"[vendor]\nname = \"\"", "settings.toml:2:8: [vendor] name must be a name of 1 to 100"},
        {"[ads]\nfill = \"sometimes\"", "settings.toml:2:8: [ads] fill must be \"always\", \"never\" or"},
        {"[ads]\nfill = 0", "settings.toml:2:8: [ads] fill must be \"always\", \"never\" or"},
        {"[ads]\nfill = true", "settings.toml:2:8: [ads] fill must be \"always\""},
        {"[ads]\nload_delay = -0.5",
         "settings.toml:2:14: [ads] load_delay must be a number of seconds from 0 to 60"},
        {"[ads]\nload_delay = nan", "settings.toml:2:14: [ads] load_delay must be a number of seconds"},
        {"[ads]\nvideo_seconds = 0",
         "settings.toml:2:17: [ads] video_seconds must be a number of seconds above 0"},
        {"[ads]\ninterstitial_seconds = \"3\"",
         "settings.toml:2:24: [ads] interstitial_seconds must be a number of seconds above 0 and at most 600 "
         "(got a string)"},
        {"[window]\nwidth = \"800\"",
         "settings.toml:2:9: [window] width must be a whole number of pixels from 320 to 7680 (got a "
         "string)"},
        {"[window]\nheight = 100",
         "settings.toml:2:10: [window] height must be a whole number of pixels from 320 to 7680"},
        {"[window]\nwidth = 1024.0", "settings.toml:2:9: [window] width must be a whole number"},
        {"[window]\nfullscreen = 1",
         "settings.toml:2:14: [window] fullscreen must be true or false (got an integer)"},
        {"[graphics]\nquality = \"ultra\"",
         "settings.toml:2:11: [graphics] quality must be \"auto\", \"low\" or \"high\""},
        {"[graphics]\nquality = 2",
         "settings.toml:2:11: [graphics] quality must be \"auto\", \"low\" or \"high\" (got an integer)"},
        {"[graphics]\nresolution = 49",
         "settings.toml:2:14: [graphics] resolution must be \"auto\" or a whole number from 50 to 100 (per "
         "cent)"},
        {"[graphics]\nresolution = 101",
         "settings.toml:2:14: [graphics] resolution must be \"auto\" or a whole number from 50"},
        {"[graphics]\nresolution = \"half\"",
         "settings.toml:2:14: [graphics] resolution must be \"auto\" or a whole"},
        {"[graphics]\nresolution = 75.0",
         "settings.toml:2:14: [graphics] resolution must be \"auto\" or a whole number from 50 to 100 (per "
         "cent) (got a floating-point number)"},
        {"[ads]\nfil = \"never\"", "settings.toml:2:1: unknown key [ads] fil (known keys: app_key, fill,"},
        {"[adds]\nfill = \"never\"", "settings.toml:1:2: unknown table [adds]"},
        {"app_key = \"x\"", "settings.toml:1:1: unknown key app_key outside any table"},
        {"ads = 3", "settings.toml:1:7: [ads] must be a table (got an integer)"},
        {"[window.size]\nwidth = 800", "settings.toml:1:9: unknown key [window] size"},
        {"[ads]\nfill = \"never\"\n[ads", "settings.toml:3:"},
        {"[ads]\nfill = \"never\n", "settings.toml:2:"},
        {"[web]\nstore_page = \"https://a.example\"\nstore_page = \"https://b.example\"", "settings.toml:3:"},
    };

    for (const BadFile& c : cases) {
        const SettingsResult result = Settings::parse(c.text, "settings.toml");

        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << result.error;
    }
}

TEST(Settings, ReportsEveryFaultInFileOrder) {
    const SettingsResult result =
        Settings::parse("[window]\nwidth = 1\n[ads]\nfill = \"often\"\n[web]\nextra = 1\n", "s.toml");

    ASSERT_FALSE(result.ok());
    // The first line is compared in full, which also shows that a number out of range gets no
    // "(got ...)" ending, unlike a value of the wrong type.
    EXPECT_EQ(result.error.substr(0, result.error.find('\n')),
              "s.toml:2:9: [window] width must be a whole number of pixels from 320 to 7680");
    const std::size_t fill = result.error.find("s.toml:4:8: [ads] fill");
    const std::size_t extra = result.error.find("s.toml:6:1: unknown key [web] extra");
    EXPECT_NE(fill, std::string::npos) << result.error;
    EXPECT_NE(extra, std::string::npos) << result.error;
    EXPECT_LT(fill, extra);
}

// A file of thousands of unknown keys gets a report a terminal can show.
TEST(Settings, NamesTheFirstTwentyFaultsAndCountsTheRest) {
    std::string text = "[ads]\n";
    for (int i = 0; i < 5000; ++i) text += "junk" + std::to_string(i) + " = 1\n";

    const SettingsResult result = Settings::parse(text, "s.toml");

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 20);
    EXPECT_NE(result.error.find("s.toml:21:1: unknown key [ads] junk19"), std::string::npos);
    EXPECT_EQ(result.error.find("junk20 "), std::string::npos);
    EXPECT_EQ(result.error.substr(result.error.rfind('\n') + 1), "s.toml: and 4980 more");
}

TEST_F(SettingsFileTest, RefusesAMissingFileOrADirectory) {
    const fs::path missing = dir_ / "nothing-here.toml";

    const SettingsResult absent = Settings::load(missing);
    const SettingsResult directory = Settings::load(dir_);

    EXPECT_FALSE(absent.ok());
    // The ending is the system's own text for a file that does not exist, while the directory case
    // below has wording of its own.
    EXPECT_EQ(absent.error, missing.string() + ": cannot read the settings file: No such file or directory");
    EXPECT_FALSE(directory.ok());
    EXPECT_EQ(directory.error, dir_.string() + ": cannot read the settings file: it is a directory");
}

// A device reports no size and may never end: it is refused unread, and a
// regular file is read no further than the cap.
TEST_F(SettingsFileTest, ReadsOnlyRegularFilesAndNoMoreThanOneMebibyte) {
    // Two characters, 1,048,576 x's and a newline make 1,048,579 bytes, three over the cap. The
    // content is one valid TOML comment, so size is the only reason to refuse it.
    const fs::path big = write("big.toml", "# " + std::string(1 << 20, 'x') + "\n");

    const SettingsResult endless = Settings::load("/dev/zero");
    const SettingsResult tooBig = Settings::load(big);

    EXPECT_EQ(endless.error, "/dev/zero: cannot read the settings file: not a regular file");
    EXPECT_EQ(tooBig.error, big.string() + ": is larger than 1 MiB, so it is not a settings file");
}

TEST(Settings, ControlCharactersInEchoedNamesAreEscaped) {
    const SettingsResult result =
        Settings::parse("[ads]\n\"fi\\u001b[31mll\\u0000\" = 1\n", "set\ntings.toml");

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(
        result.error.rfind("set\\ntings.toml:2:1: unknown key [ads] fi\\x1b[31mll\\x00 (known keys:", 0), 0u)
        << result.error;
}

TEST_F(SettingsFileTest, LoadNamesTheFileInValueAndSyntaxErrors) {
    const fs::path badValue = write("bad-value.toml", "[ads]\n\nload_delay = \"soon\"\n");
    const fs::path badSyntax = write("bad-syntax.toml", "[window]\nwidth = 800\nheight = = 600\n");

    const SettingsResult value = Settings::load(badValue);
    const SettingsResult syntax = Settings::load(badSyntax);

    EXPECT_FALSE(value.ok());
    EXPECT_EQ(value.error.rfind(badValue.string() + ":3:14: [ads] load_delay", 0), 0u) << value.error;
    EXPECT_FALSE(syntax.ok());
    EXPECT_EQ(syntax.error.rfind(badSyntax.string() + ":3:", 0), 0u) << syntax.error;
}

// The value is raw TOML put straight after the equals sign, so the words carry their own quotes
// and the numbers do not.
struct FillCase {
    const char* value;
    std::vector<bool> firstSix;  // whether requests 1 to 6 fill
};

TEST(Settings, ReadsControlsAndAccessibility) {
    const SettingsResult result = Settings::parse(R"([controls]
walk_forward = ["I"]
walk_back = ["W", "Gamepad DPad Down"]
use_tool = ["Enter"]
[accessibility]
timer = "relaxed"
ui_scale = 150
captions = true
)",
                                                  "settings.toml");

    ASSERT_TRUE(result.ok()) << result.error;
    const Settings& s = *result.settings;
    ActionMap map;
    for (const auto& [action, controls] : s.controls) EXPECT_EQ(map.assign(action, controls), "");
    EXPECT_EQ(s.controls.size(), 3u);
    EXPECT_EQ(ActionMap::describe(map.controls("walk_forward")), "I");
    EXPECT_EQ(ActionMap::describe(map.controls("walk_back")),
              "W, Gamepad DPad Down");  // W moved off walk_forward
    EXPECT_EQ(ActionMap::describe(map.controls("use_tool")), "Return");
    EXPECT_EQ(s.accessibility.timer, Settings::Accessibility::Timer::relaxed);
    EXPECT_EQ(s.accessibility.uiScale, 150);
    EXPECT_TRUE(s.accessibility.captions);
    EXPECT_EQ(Settings::defaults().accessibility, Settings::Accessibility{});
}

TEST(Settings, RefusesBadControlsAndAccessibilityNamingLineAndKey) {
    const std::vector<BadFile> cases = {
        {"[controls]\njump = [\"Hyper\"]", "settings.toml:2:9: [controls] jump: unknown key name \"Hyper\""},
        {"[controls]\njump = \"Space\"", "settings.toml:2:8: [controls] jump must be a list of key names"},
        {"[controls]\njump = []", "settings.toml:2:8: [controls] jump needs at least one key"},
        {"[controls]\njump = [\"K\", \"K\"]", "settings.toml:2:8: [controls] jump names \"K\" twice"},
        {"[controls]\nmoonwalk = [\"M\"]",
         "settings.toml:2:1: unknown key [controls] moonwalk (known actions: walk_forward"},
        {"[controls]\njump = [\"W\"]",
         "settings.toml:2:8: [controls] jump: \"W\" is also walk_forward's key, and both work at the same "
         "time"},
        {"[controls]\nwalk_forward = [\"I\"]\nwalk_back = [\"I\"]",
         "settings.toml:2:16: [controls] walk_forward: \"I\" is also walk_back's key"},
        {"[controls]\nwalk_forward = [\"Gamepad DPad Up\"]",
         "settings.toml:2:16: [controls] walk_forward would leave the keyboard no key for Walk forward: keep "
         "at least one key"},
        {"[accessibility]\ntimer = \"slow\"",
         "settings.toml:2:9: [accessibility] timer must be \"normal\", \"relaxed\" or \"off\""},
        {"[accessibility]\nui_scale = 200",
         "settings.toml:2:12: [accessibility] ui_scale must be 100, 125 or 150"},
        {"[accessibility]\ncaptions = 1",
         "settings.toml:2:12: [accessibility] captions must be true or false"},
    };
    for (const BadFile& c : cases) {
        const SettingsResult result = Settings::parse(c.text, "settings.toml");
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << result.error;
    }
}

TEST(AdFill, FillsTheRequestsTheSettingNames) {
    const std::vector<FillCase> cases = {
        {"\"always\"", {true, true, true, true, true, true}},
        {"\"never\"", {false, false, false, false, false, false}},
        {"3", {false, false, true, false, false, true}},
        {"1", {true, true, true, true, true, true}},
        {"2", {false, true, false, true, false, true}},
    };

    for (const FillCase& c : cases) {
        const SettingsResult result =
            Settings::parse(std::string("[ads]\nfill = ") + c.value, "settings.toml");

        ASSERT_TRUE(result.ok()) << c.value << ": " << result.error;
        std::vector<bool> fills;
        for (int request = 1; request <= 6; ++request)
            fills.push_back(result.settings->ads.fill.fills(request));
        EXPECT_EQ(fills, c.firstSix) << c.value;
    }
}

}  // namespace
}  // namespace ww

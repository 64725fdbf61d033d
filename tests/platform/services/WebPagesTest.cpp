#include "platform/services/WebPages.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ww {
namespace {

namespace fs = std::filesystem;

// Records what would be opened instead of starting a browser.
class WebPagesTest : public testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this fixture's address, so TearDown has to replace it before the
        // fixture is destroyed. Returning true stands for a browser that started.
        WebPages::setLauncher([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        // Lines left by an earlier test would otherwise satisfy Log::contains or upset the count
        // of warnings.
        Log::clearRecent();
    }
    void TearDown() override { WebPages::setLauncher({}); }

    std::vector<std::string> opened_;
};

// An address and whether it should pass, used for both the return value and what reaches the
// launcher.
struct UrlCase {
    std::string url;
    bool accepted;
};

TEST_F(WebPagesTest, HandsOnlyWebAddressesWithAHostToTheLauncher) {
    // The accepted rows show that scheme and host may be in capitals, and that shell characters
    // and raw UTF-8 bytes are allowed in the path. The refused rows cover other schemes, missing
    // or malformed hosts, ports outside 1 to 65535, user names before an @, and spaces or control
    // characters anywhere. The row with a NUL gives its length, 20 characters of address plus 4,
    // because construction from a plain literal would stop at the NUL and leave an acceptable
    // address.
    const std::vector<UrlCase> cases = {
        {"https://wrenchworks.example/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/Path?q=1#frag", true},
        {"https://store.example:8443/app", true},
        {"http://[::1]:8080/", true},
        {"https://192.168.0.1/index.html", true},
        {"https://example.com/a;b&c|d$(id)`id`", true},
        {"https://example.com/caf\xc3\xa9", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>hi</b>", false},
        {"ftp://example.com/file", false},
        {"/relative/path", false},
        {"privacy.html", false},
        {"example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://:443/", false},
        {"https://example.com:0/", false},
        {"https://example.com:65536/", false},
        {"https://example.com:/", false},
        {"https://example.com:80a/", false},
        {"https://[::1/", false},
        {"https://[]/", false},
        {"https://ex_ample.com/", false},
        {"https://.../", false},
        {"https://user@example.com/", false},
        {"https://good.example@evil.example/", false},
        {"http://exa mple.com", false},
        {" https://example.com", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/\ttab", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0nul", 24), false},
        {"-https://example.com", false},
    };

    for (const UrlCase& c : cases) {
        // Emptied for each case, so that an address opened earlier cannot hide a refusal that went
        // wrong.
        opened_.clear();

        const bool result = WebPages::open(c.url);

        EXPECT_EQ(result, c.accepted) << c.url;
        EXPECT_EQ(WebPages::isWebAddress(c.url), c.accepted) << c.url;
        // An accepted address must arrive once and unchanged, capitals included; a refused one
        // must not reach the launcher at all.
        EXPECT_EQ(opened_, c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{})
            << c.url;
    }
}

TEST_F(WebPagesTest, RefusalWritesOneWarningWithTheAddressEscaped) {
    // The newline would split the log entry and let the address forge a line of its own. It has to
    // appear as the four characters \x0a, leaving a single entry.
    const bool result = WebPages::open("javascript:alert(1)\nINJECTED");

    EXPECT_FALSE(result);
    const std::vector<std::string> lines = Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Not opening the web page \"javascript:alert(1)\\x0aINJECTED\": it contains a space or a "
              "control character");
}

TEST_F(WebPagesTest, RefusalNamesWhy) {
    EXPECT_FALSE(WebPages::open("file:///etc/passwd"));
    EXPECT_FALSE(WebPages::open("https://"));

    EXPECT_TRUE(Log::contains("\"file:///etc/passwd\": only http and https addresses are opened"));
    EXPECT_TRUE(Log::contains("\"https://\": it has no host name"));
}

TEST_F(WebPagesTest, AFailingLauncherMakesOpenReturnFalse) {
    // A launcher can fail by returning false or by throwing. The exception must not leave open;
    // its text ends up in the log instead.
    WebPages::setLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(WebPages::open("https://example.com/"));

    WebPages::setLauncher([](const std::string&) -> bool { throw std::runtime_error("no desktop"); });
    EXPECT_FALSE(WebPages::open("https://example.com/"));
    EXPECT_TRUE(Log::contains("Cannot open the web page https://example.com/: no desktop"));
}

// Runs the real system launcher against a stand-in xdg-open placed first on PATH.
class WebPagesXdgOpenTest : public testing::Test {
protected:
    void SetUp() override {
        WebPages::setLauncher({});
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = fs::path(testing::TempDir()) / ("ww-xdg-open-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
        Log::clearRecent();
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(dir_);
    }

    // A stand-in that writes its argument count and arguments, one a line.
    void installStandIn(int exitStatus) {
        const fs::path script = dir_ / "xdg-open";
        // The stream is a temporary, closed at the end of this statement. That matters because
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > '" << record().string()
                              << "'\nexit " << exitStatus << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path record() const { return dir_ / "arguments.txt"; }

    std::string recorded() const {
        std::ifstream in(record());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Collects the stand-in once it has ended; the bound only stops a hung test.
    void waitForLaunches() {
        // 2000 rounds of 5000 microseconds give the child about ten seconds.
        for (int i = 0; i < 2000 && WebPages::pendingLaunches() > 0; ++i) {
            usleep(5000);
            WebPages::reapFinished();
        }
        // A failed ASSERT here leaves this helper, not the test that called it, which carries on
        // with its own checks.
        ASSERT_EQ(WebPages::pendingLaunches(), 0u);
    }

    fs::path dir_;
    std::string savedPath_;
};

TEST_F(WebPagesXdgOpenTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    installStandIn(0);
    // A shell would split this at the semicolon and the pipe and run the parts in $( ) and
    // backticks. The recorded count of 1 and the unchanged text show that none of that happened.
    const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)|c`id`";

    EXPECT_TRUE(WebPages::open(url));
    waitForLaunches();

    EXPECT_EQ(recorded(), "1\n" + url + "\n");
    EXPECT_FALSE(Log::contains("xdg-open failed"));
}

// The failure listener hears of a launcher that fails after it started as
// of one that never started, with the address either way.
TEST_F(WebPagesXdgOpenTest, LogsALauncherThatExitsWithAnErrorAndTellsTheListener) {
    std::vector<std::string> failed;
    WebPages::setFailureListener([&](const std::string& url) { failed.push_back(url); });
    installStandIn(3);

    // True means that the process started. Its exit status 3 is learnt when reapFinished collects
    // it, so the listener is called during waitForLaunches.
    EXPECT_TRUE(WebPages::open("https://example.com/"));
    EXPECT_TRUE(failed.empty()) << "not known yet";
    waitForLaunches();

    EXPECT_TRUE(Log::contains("xdg-open failed to show the web page https://example.com/ (exit status 3)"));
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.com/"});
    // The listener refers to the local vector and TearDown does not clear it, so it has to go
    // before the test returns.
    WebPages::setFailureListener({});
}

TEST_F(WebPagesXdgOpenTest, ReportsAMissingXdgOpen) {
    std::vector<std::string> failed;
    WebPages::setFailureListener([&](const std::string& url) { failed.push_back(url); });
    setenv("PATH", dir_.string().c_str(), 1);

    EXPECT_FALSE(WebPages::open("https://example.com/"));

    EXPECT_EQ(WebPages::pendingLaunches(), 0u);
    EXPECT_TRUE(
        Log::contains("Cannot open the web page https://example.com/: xdg-open could not be started"));
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.com/"});
    WebPages::setFailureListener({});
}

}  // namespace
}  // namespace ww

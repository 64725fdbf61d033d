/*
 * Checks that logged text cannot break out of its line and that log files keep to their size
 * bound. The first tests pass control characters through the escaping, directly and by way of a
 * logged warning. The others write real files in a fresh temporary folder, once through the global
 * Log and once through two LogFile objects that share a path.
 */
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ww {
namespace {

namespace fs = std::filesystem;

TEST(Log, ControlCharactersAreWrittenOut) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // A C1 control arrives as two UTF-8 bytes, 0xC2 and then 0x80 to 0x9F, so 0xC2 0x9B is escaped
    // while 0xC2 0xA0 passes. The NUL case gives its length, 7, because a plain literal would end
    // at the NUL; "csi" is a separate literal so that its c is not read as a hex digit.
    const Case cases[] = {
        {"plain name", "plain name"},
        {"two\nlines\r\tand", "two\\nlines\\r\\tand"},
        {"esc\x1b[31mred", "esc\\x1b[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "csi",
         "c1 \\xc2\\x9bcsi"},
        {"caf\xc3\xa9 \xc2\xa0ok", "caf\xc3\xa9 \xc2\xa0ok"},  // letters and a no-break space stay
    };
    for (const Case& c : cases) EXPECT_EQ(Log::escaped(c.text), c.escaped) << c.escaped;
}

TEST(Log, ALineCannotForgeAnotherLine) {
    Log::clearRecent();

    Log::warn("key \"a\nb\" refused");

    EXPECT_TRUE(Log::contains("key \"a\\nb\" refused"));
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Log, TheFileIsKeptToItsBoundWithOneOldFile) {
    // mkdtemp fills in the X characters in place, so it needs a writable string, which afterwards
    // holds the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "ww-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    constexpr std::size_t kBound = 4096;
    ASSERT_TRUE(Log::openFile((dir / "wrenchworks.log").string(), kBound));

    // The messages alone come to about 11,900 bytes, nearly three times the bound, so the file
    // must rotate more than once and the oldest lines are dropped.
    for (int i = 0; i < 400; ++i) Log::debug("line ", i, " of the rotation test");
    const std::string current = readAll(dir / "wrenchworks.log");
    Log::closeFile();

    EXPECT_LE(fs::file_size(dir / "wrenchworks.log"), kBound);
    EXPECT_LE(fs::file_size(dir / "wrenchworks.1.log"), kBound);
    EXPECT_FALSE(fs::exists(dir / "wrenchworks.2.log"));
    // Written through before closing, newest line last.
    EXPECT_NE(current.find("line 399 of the rotation test\n"), std::string::npos);
    fs::remove_all(dir);
}

// Two copies writing one file: neither rotates it under the other, so no
// line goes to a file renamed away; alone again, a copy rotates it and the
// new file starts with the run's start line.
TEST(LogFile, RotatesOnlyWhenWritingAloneAndRepeatsTheRunLine) {
    std::string pattern = (fs::temp_directory_path() / "ww-logfile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern, path = dir / "wrenchworks.log";
    // 181 bytes with the newline. One round of the loop below adds 17, making 198; the next write
    // would pass 200 and call for a rotation.
    std::ofstream(path) << std::string(180, '.') << "\n";  // just under the bound
    constexpr std::size_t kBound = 200;
    LogFile first, second;
    std::string error;
    ASSERT_TRUE(first.open(path.string(), kBound, error)) << error;
    ASSERT_TRUE(second.open(path.string(), kBound, error)) << error;
    first.setRunLine("run: seed 1\n");
    second.setRunLine("run: seed 2\n");

    for (int i = 0; i < 20; ++i) {
        first.write("first " + std::to_string(i) + "\n");
        second.write("second " + std::to_string(i) + "\n");
    }
    const std::string shared = readAll(path);
    const bool rotatedWhileShared = fs::exists(dir / "wrenchworks.1.log");
    // From here the first copy writes alone, so its next line triggers the rotation that was held
    // back.
    second.close();
    first.write("first alone\n");
    first.close();

    EXPECT_FALSE(rotatedWhileShared);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(shared.find("first " + std::to_string(i) + "\n"), std::string::npos) << i;
        EXPECT_NE(shared.find("second " + std::to_string(i) + "\n"), std::string::npos) << i;
    }
    EXPECT_EQ(readAll(dir / "wrenchworks.log"), "run: seed 1\nfirst alone\n");
    EXPECT_EQ(readAll(dir / "wrenchworks.1.log"), shared);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ww

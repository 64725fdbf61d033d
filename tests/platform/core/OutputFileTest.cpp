// Files the player names for the game to write: never a device, FIFO or link
// replaced, a regular file replaced only once complete. Devices and FIFOs are
// made in a temporary folder: a real one must never be a test's target.

#include "platform/core/OutputFile.h"

#include "platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace ww::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

struct Target {
    const char* what;
    // Makes what stands at `path` (in `dir`) and returns the path to give the writer.
    std::function<fs::path(const fs::path& dir)> make;
    // What must stand there afterwards; `bytes` is what the writer wrote.
    std::function<void(const fs::path& dir, const fs::path& given, const std::string& bytes)> check;
};

TEST(OutputFile, EachKindOfTargetIsWrittenWithoutReplacingWhatMustStay) {
    const std::string bytes = "{\"levels\": 15}\n";
    const Target targets[] = {
        {"a new file", [](const fs::path& d) { return d / "report.json"; },
         [](const fs::path& d, const fs::path& given, const std::string& b) {
             EXPECT_EQ(readAll(given), b);
             EXPECT_EQ(entries(d), 1u);  // no partial file left behind
         }},
        {"a regular file, replaced whole with its permissions",
         [](const fs::path& d) {
             std::ofstream(d / "report.json") << "an older, longer report that must go entirely";
             fs::permissions(d / "report.json", fs::perms(0640));
             return d / "report.json";
         },
         [](const fs::path& d, const fs::path& given, const std::string& b) {
             EXPECT_EQ(readAll(given), b);
             EXPECT_EQ(fs::status(given).permissions(), fs::perms(0640));
             EXPECT_EQ(entries(d), 1u);
         }},
        {"a symbolic link, whose target is replaced in its own folder",
         [](const fs::path& d) {
             fs::create_directories(d / "real");
             std::ofstream(d / "real" / "report.json") << "old";
             fs::create_symlink("real/report.json", d / "link.json");
             return d / "link.json";
         },
         [](const fs::path& d, const fs::path& given, const std::string& b) {
             EXPECT_TRUE(fs::is_symlink(given));
             EXPECT_EQ(readAll(d / "real" / "report.json"), b);
             EXPECT_EQ(entries(d / "real"), 1u);
         }},
        {"a dangling symbolic link, whose target is created",
         [](const fs::path& d) {
             fs::create_symlink("made.json", d / "link.json");
             return d / "link.json";
         },
         [](const fs::path& d, const fs::path& given, const std::string& b) {
             EXPECT_TRUE(fs::is_symlink(given));
             EXPECT_EQ(readAll(d / "made.json"), b);
         }},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        TempDir dir;
        const fs::path given = t.make(dir.path());

        const std::string fault = writeOutputFile(given.string(), bytes);

        EXPECT_EQ(fault, "");
        t.check(dir.path(), given, bytes);
    }
}

TEST(OutputFile, AFifoIsWrittenInPlaceForItsReader) {
    TempDir dir;
    const fs::path fifo = dir.path() / "report.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string read;
    std::thread reader([&] { read = readAll(fifo); });

    const std::string fault = writeOutputFile(fifo.string(), "line one\nline two\n");
    reader.join();

    EXPECT_EQ(fault, "");
    EXPECT_EQ(read, "line one\nline two\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(entries(dir.path()), 1u);
}

// Standard output by name ("-") and through its device name: both in place,
// so what the game prints after the report still reaches the same file.
TEST(OutputFile, StandardOutputIsWrittenInPlace) {
    TempDir dir;
    const fs::path captured = dir.path() / "stdout";
    for (const char* name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        ::dup2(file, STDOUT_FILENO);
        ::close(file);

        const std::string fault = writeOutputFile(name, "to the terminal\n");
        const bool after = ::write(STDOUT_FILENO, "and after\n", 10) == 10;

        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        EXPECT_EQ(fault, "");
        EXPECT_TRUE(after);
        EXPECT_EQ(readAll(captured), "to the terminal\nand after\n");
    }
}

// A device the writer cannot fill stays a device, and the message names the
// path the player gave (not a ".partial" beside it).
TEST(OutputFile, DevicesStayDevicesAndFailuresNameTheGivenPath) {
    TempDir dir;
    const fs::path null = dir.path() / "null", full = dir.path() / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no devices can be made here (not root)";

    const std::string toNull = writeOutputFile(null.string(), "gone");
    const std::string toFull = writeOutputFile(full.string(), "no room");
    const std::string toFolder = writeOutputFile(dir.path().string(), "x");
    const std::string toMissing = writeOutputFile((dir.path() / "no" / "such.json").string(), "x");

    EXPECT_EQ(toNull, "");
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_EQ(toFull, "cannot write " + full.string() + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(toFolder, "cannot write " + dir.path().string() + ": it is a folder");
    EXPECT_EQ(
        toMissing.find("cannot create a file in the folder of " + (dir.path() / "no" / "such.json").string()),
        0u)
        << toMissing;
    EXPECT_EQ(entries(dir.path()), 2u);
}

// Cut short (no commit), the old file stays whole and nothing is left beside it.
TEST(OutputFile, AnUnfinishedReplacementLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path() / "frames.log";
    std::ofstream(file) << "the last complete log\n";
    {
        OutputFile out(file.string());
        ASSERT_TRUE(out.ok()) << out.error();
        out.write("half of a new");
    }
    EXPECT_EQ(readAll(file), "the last complete log\n");
    EXPECT_EQ(entries(dir.path()), 1u);
}

}  // namespace
}  // namespace ww::test

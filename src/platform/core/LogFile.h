#pragma once
// The log's file: whole lines appended, each in one write, so copies of the
// game that share a file never split each other's lines. Every copy holds a
// shared lock on the file while it writes; a copy renames the full file to
// "<stem>.1<ext>" and starts a new one only when it can hold the file alone
// (an exclusive lock), so a line is never written into a file that another
// copy has just renamed away. After a rotation the run's start line (seed,
// data folder) is written again at the top of the new file.
//
// Not thread-safe: Log serialises its calls.

#include <cstddef>
#include <string>
#include <string_view>

namespace ww {

class LogFile {
public:
    LogFile() = default;
    ~LogFile() { close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens `path` for appending (creating it), rotating it first when it
    // already holds `maxBytes` or more. False with `error` set on failure.
    bool open(const std::string& path, std::size_t maxBytes, std::string& error);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // The run's start line, with its newline; written again after each rotation.
    void setRunLine(std::string line) { runLine_ = std::move(line); }
    // One formatted line, newline included.
    void write(std::string_view line);

    // "<stem>.1<ext>" beside `path`.
    static std::string rotatedName(const std::string& path);

private:
    bool rotate();
    void relock();
    int openLocked();
    std::size_t size() const;

    int fd_ = -1;
    std::string path_;
    std::size_t maxBytes_ = 0;
    std::string runLine_;
};

}  // namespace ww

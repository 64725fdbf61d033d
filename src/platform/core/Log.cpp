/*
 * Turns each message into one escaped line and sends it to standard error, a log file and a
 * bounded list in memory that can be read back. The calls that use the shared LogState hold its
 * mutex throughout; the file sink has a mutex of its own, taken second. Lines logged before a file
 * opens wait in a queue, and the first successful open writes them ahead of later ones. After
 * closeFile, lines still reach the console and the list.
 */
#include "platform/core/Log.h"

#include "platform/core/LogFile.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <iostream>
#include <mutex>

namespace ww {
namespace {

constexpr std::size_t kRecentLines = 4000;
// Lines written before the file opens (the run's start, the saved game's
// state, which decides the file's name), kept to be written first.
constexpr std::size_t kEarlyLines = 2000;

// The file sink: lines go to a LogFile once one is open; before the first,
// they wait for it.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // On failure the early lines stay queued, so a later call with another path can still write
    // them.
    bool open(const std::string& path, std::size_t maxBytes, std::string& error) {
        std::lock_guard lock(mutex_);
        if (!file_.open(path, maxBytes, error)) return false;
        for (const std::string& line : early_) file_.write(line);
        early_.clear();
        opened_ = true;
        return true;
    }
    void close() {
        std::lock_guard lock(mutex_);
        file_.close();
    }
    void setRunLine(std::string line) {
        std::lock_guard lock(mutex_);
        file_.setRunLine(std::move(line));
    }
    std::string format(const spdlog::details::log_msg& msg) {
        std::lock_guard lock(mutex_);
        return formatUnlocked(msg);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string line = formatUnlocked(msg);
        if (file_.isOpen()) {
            file_.write(line);
        } else if (!opened_) {
            early_.push_back(std::move(line));
            // Drops the oldest: with 2001 lines queued, the first goes and 2000 stay.
            if (early_.size() > kEarlyLines) early_.pop_front();
        }
    }
    // Nothing to do: LogFile::write hands each line straight to write(2) and keeps no buffer.
    void flush_() override {}

private:
    // Needs mutex_ held. base_sink already holds it when it calls sink_it_, so going through
    // format() there would lock a non-recursive mutex twice.
    std::string formatUnlocked(const spdlog::details::log_msg& msg) {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        return fmt::to_string(formatted);
    }

    LogFile file_;
    std::deque<std::string> early_;
    bool opened_ = false;  // a file was opened once: lines after its close are dropped
};

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<FileSink> file;
    std::deque<std::string> recent;

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        console->set_level(spdlog::level::info);
        file = std::make_shared<FileSink>();
        file->set_level(spdlog::level::debug);
        // The console must come first: setConsoleLevel finds it with sinks().front().
        logger = std::make_shared<spdlog::logger>("wrenchworks", spdlog::sinks_init_list{console, file});
        logger->set_level(spdlog::level::debug);
        logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        // A write per line: a few hundred lines a run, and a crash or kill
        // then loses none (the seed of the run among them).
        logger->flush_on(spdlog::level::debug);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(Log::Level level) {
    switch (level) {
        case Log::Level::debug:
            return spdlog::level::debug;
        case Log::Level::info:
            return spdlog::level::info;
        case Log::Level::warn:
            return spdlog::level::warn;
        case Log::Level::error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// 0x1b gives \x1b: the high four bits pick '1', the low four, 11, pick 'b'.
void appendHex(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

}  // namespace

std::string Log::escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // 0 stands for no next byte, so a 0xc2 at the very end fails the range test below and is
        // copied as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            appendHex(out, byte);
        } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // U+0085 arrives as the bytes c2 85 and leaves as \xc2\x85; the extra step of i keeps
            // the second byte from being handled again.
            appendHex(out, byte);
            appendHex(out, next);
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

void Log::write(Level level, std::string_view text) {
    const std::string line = escaped(text);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The text goes in as an argument, so braces in it are not read as format fields.
    s.logger->log(toSpd(level), "{}", line);
    // Kept without time or level, and whatever the level, so debug lines the console hides are
    // here too.
    s.recent.emplace_back(line);
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
}

bool Log::openFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string error;
    if (s.file->open(path, maxBytes, error)) return true;
    // Straight to std::cerr, since s.mutex is held here and Log::error would wait on it forever.
    std::cerr << "wrenchworks: cannot write the log file " << escaped(path) << ": " << escaped(error) << "\n";
    return false;
}

void Log::runStart(std::string_view text) {
    const std::string line = escaped(text);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.logger->log(spdlog::level::info, "{}", line);
    s.recent.emplace_back(line);
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
    // Formatted as the file has it, to head each file that rotation starts.
    spdlog::details::log_msg msg(s.logger->name(), spdlog::level::info, line);
    // format() adds the time, level and newline, so LogFile can write the line as it stands.
    s.file->setRunLine(s.file->format(msg));
}

void Log::flush() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.logger->flush();
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.logger->flush();
    s.file->close();
}

void Log::setConsoleLevel(Level level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.logger->sinks().front()->set_level(toSpd(level));
}

std::vector<std::string> Log::recent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

// Searches the escaped text, so a fragment holding a real newline matches nothing; an empty one
// matches once there is a line.
bool Log::contains(std::string_view fragment) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& line : s.recent)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::clearRecent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

}  // namespace ww

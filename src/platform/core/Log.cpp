/*
 * Escapes each line, passes it to one shared logger and keeps a copy in a bounded list in memory.
 * A single LogState holds the logger, the optional file sink and the recent lines, and its mutex
 * keeps writes and sink changes from overlapping. openFile() and closeFile() add and remove the
 * file sink beside the permanent console sink.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <iostream>
#include <mutex>

namespace ww {
namespace {

constexpr std::size_t kRecentLines = 4000;

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    // The same sink is also in the logger's list; this pointer is how it is found again for
    // removal.
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    std::deque<std::string> recent;

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        // The sink filters after the logger does, so by default debug lines reach the file and the
        // recent list but not the console.
        console->set_level(spdlog::level::info);
        logger = std::make_shared<spdlog::logger>("wrenchworks", console);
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
        case Log::Level::debug: return spdlog::level::debug;
        case Log::Level::info: return spdlog::level::info;
        case Log::Level::warn: return spdlog::level::warn;
        case Log::Level::error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

void appendHex(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    // High nibble first: 0x1b gives \x1b.
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

}  // namespace

std::string Log::escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Zero at the end of the text, so a trailing lone 0xc2 fails the range test and is copied
        // unchanged.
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
            // UTF-8 encodes U+0080 to U+009F as 0xc2 plus 0x80 to 0x9f. The pair 0xc2 0x9b becomes
            // \xc2\x9b, and the extra ++i skips its second byte.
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
    // Passed as an argument, not as the format string, so braces in the text stay literal.
    s.logger->log(toSpd(level), "{}", line);
    s.recent.emplace_back(line);
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
}

bool Log::openFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    try {
        // Built before the old sink is removed: if this throws, the previous file stays in use.
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, 1);
        file->set_level(spdlog::level::debug);
        if (s.file) {
            auto& sinks = s.logger->sinks();
            std::erase(sinks, s.file);
        }
        s.file = file;
        s.logger->sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to standard error because write() would lock the mutex already held here.
        std::cerr << "wrenchworks: cannot write the log file " << escaped(path) << ": " << escaped(e.what())
                  << "\n";
        return false;
    }
}

void Log::flush() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.logger->flush();
}

void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.file) return;
    s.logger->flush();
    std::erase(s.logger->sinks(), s.file);
    s.file.reset();
}

void Log::setConsoleLevel(Level level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The constructor puts the console sink first and openFile() only appends, so front() is the
    // console.
    s.logger->sinks().front()->set_level(toSpd(level));
}

std::vector<std::string> Log::recent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

bool Log::contains(std::string_view fragment) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Lines are stored escaped: a fragment with a raw newline never matches, one with a backslash
    // and an n can.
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

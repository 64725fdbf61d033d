#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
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
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    std::deque<std::string> recent;

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        console->set_level(spdlog::level::info);
        logger = std::make_shared<spdlog::logger>("wrenchworks", console);
        logger->set_level(spdlog::level::debug);
        logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        logger->flush_on(spdlog::level::warn);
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

}  // namespace

void Log::write(Level level, std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.logger->log(toSpd(level), "{}", line);
    s.recent.emplace_back(line);
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
}

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_level(spdlog::level::debug);
        if (s.file) {
            auto& sinks = s.logger->sinks();
            std::erase(sinks, s.file);
        }
        s.file = file;
        s.logger->sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        std::cerr << "wrenchworks: cannot write the log file " << path << ": " << e.what() << "\n";
        return false;
    }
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

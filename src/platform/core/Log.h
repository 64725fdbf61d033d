#pragma once
// The diagnostic log: standard error, plus a file in the data directory once
// one is opened. Lines the game fixes (listener texts, outfit numbers) go
// through here; tests read the most recent lines back with Log::recent().

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

class Log {
public:
    enum class Level { debug, info, warn, error };

    static void write(Level level, std::string_view line);

    template <class... Args>
    static void info(const Args&... args) { write(Level::info, concat(args...)); }
    template <class... Args>
    static void warn(const Args&... args) { write(Level::warn, concat(args...)); }
    template <class... Args>
    static void error(const Args&... args) { write(Level::error, concat(args...)); }
    template <class... Args>
    static void debug(const Args&... args) { write(Level::debug, concat(args...)); }

    // Adds a file sink at `path` (appending). Returns false, and says why on
    // standard error, when the file cannot be opened.
    static bool openFile(const std::string& path);
    // Lines at or above `level` reach standard error (file gets everything).
    static void setConsoleLevel(Level level);
    static void closeFile();

    // The last lines written (at most a few thousand), oldest first.
    static std::vector<std::string> recent();
    static bool contains(std::string_view fragment);
    static void clearRecent();

    template <class... Args>
    static std::string concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace ww

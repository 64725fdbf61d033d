#pragma once
// The diagnostic log: standard error, plus a file in the data directory once
// one is opened. Lines the game fixes (listener texts, outfit numbers) go
// through here; tests read the most recent lines back with Log::recent().
//
// Every line reaches the file as soon as it is written (a crash loses none),
// with its control characters escaped (see escaped()), so a name read from a
// file can neither forge a line nor send a terminal escape sequence.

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
    static void info(const Args&... args) {
        write(Level::info, concat(args...));
    }
    template <class... Args>
    static void warn(const Args&... args) {
        write(Level::warn, concat(args...));
    }
    template <class... Args>
    static void error(const Args&... args) {
        write(Level::error, concat(args...));
    }
    template <class... Args>
    static void debug(const Args&... args) {
        write(Level::debug, concat(args...));
    }

    // Writes the log to the file at `path` too (appending), starting with
    // the lines written before this call. Once the file would pass
    // `maxBytes` it is renamed to "<stem>.1<ext>" (replacing the one before)
    // and a new file begins with the run's start line (see LogFile: only a
    // copy writing the file alone rotates it). Returns false, and says why on
    // standard error, when the file cannot be opened.
    static constexpr std::size_t kDefaultMaxBytes = 1 << 20;
    static bool openFile(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);
    static void flush();
    // Logs the line that names this run (seed, data folder) at info level;
    // each file a rotation starts begins with it again.
    static void runStart(std::string_view line);
    // Lines at or above `level` reach standard error (file gets everything).
    static void setConsoleLevel(Level level);
    static void closeFile();

    // The last lines written (at most a few thousand), oldest first.
    static std::vector<std::string> recent();
    static bool contains(std::string_view fragment);
    static void clearRecent();

    // `text` with every control character written out: \n, \r, \t, and
    // \xNN for the other C0 bytes, DEL and the UTF-8 C1 controls. Other
    // bytes, UTF-8 letters included, stay as they are.
    static std::string escaped(std::string_view text);
    // How a flag reads in the advertising callbacks' lines: "True" or "False".
    static const char* trueFalse(bool b) { return b ? "True" : "False"; }

    template <class... Args>
    static std::string concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace ww

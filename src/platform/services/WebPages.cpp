/*
 * Checks a web address, hands it to a launcher and reports the failures. open() accepts or refuses
 * the address, then calls the installed launcher or, when there is none, launchWithXdgOpen().
 * Outside the browser build that starts a process and records it as a child, whose exit status a
 * later reapFinished() reads, so a failure can surface after open() has returned true. The
 * launcher, the listener and the child list share one mutex, which is released before a launcher
 * or listener is called.
 */
#include "platform/services/WebPages.h"

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
// NOLINTNEXTLINE(modernize-deprecated-headers): sigemptyset is POSIX, not in <csignal>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace ww {
namespace {

struct LauncherState {
    std::mutex mutex;
    WebPages::Launcher launcher;  // empty: the system launcher
    WebPages::FailureListener onFailure;
    struct Child {
        pid_t pid;
        // Kept because the exit status arrives long after the launch, when only this entry still
        // ties the process to its address.
        std::string url;
    };
    std::vector<Child> children;
};

LauncherState& state() {
    // Built on the first call, so it exists however early in start-up a launcher or listener is
    // set.
    static LauncherState s;
    return s;
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only `a` is folded, so `lowerB` must already be lower case: "HTTPS" matches "https". The folding
// covers ASCII alone and does not depend on the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerB[i]) return false;
    }
    return true;
}

std::string_view portRefusal(std::string_view port) {
    // At most five digits keeps the value at or below 99999, so the sum below cannot overflow.
    // Leading zeros count as digits: "00080" is accepted as 80, while "000080" is refused for its
    // length.
    if (port.empty() || port.size() > 5) return "its port is not a number from 1 to 65535";
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return "its port is not a number from 1 to 65535";
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return "its port is not a number from 1 to 65535";
    return {};
}

// Host and optional port, the part between "://" and the path.
std::string_view authorityRefusal(std::string_view authority) {
    if (authority.empty()) return "it has no host name";
    // "https://bank.example@elsewhere.example" would open elsewhere.
    if (authority.find('@') != std::string_view::npos) return "addresses with a user name are not opened";

    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // Brackets mark an IPv6 host, whose own colons must not be taken for the port separator.
    // "[::1]:8080" gives the host "::1" and leaves ":8080", hence the port "8080".
    if (authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "its IPv6 host has no closing bracket";
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "its host is not a valid name";
            hasPort = true;
            port = after.substr(1);
        }
        if (host.empty()) return "it has no host name";
        for (char c : host)
            if (!isHexDigit(c) && c != ':' && c != '.') return "its host is not a valid name";
    } else {
        // The first colon splits host from port, so an IPv6 address without brackets is refused:
        // "::1" has an empty host, and "fe80::1" yields the port ":1", which is not a number.
        std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = authority.substr(colon + 1);
            host = authority.substr(0, colon);
        }
        if (host.empty()) return "it has no host name";
        bool anyAlnum = false;
        for (char c : host) {
            if (isAsciiAlnum(c))
                anyAlnum = true;
            else if (c != '-' && c != '.')
                return "its host is not a valid name";
        }
        // Dots and hyphens pass the loop one by one, but a host made only of them, such as "..",
        // is refused here.
        if (!anyAlnum) return "its host is not a valid name";
    }
    // The flag tells "host:" from "host": both leave `port` empty, but only the first is refused.
    return hasPort ? portRefusal(port) : std::string_view{};
}

// Empty when `url` may be opened; otherwise why not, for the log.
std::string_view refusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the 0x20
        // limit, refusing UTF-8 text as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return "it contains a space or a control character";
    }
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return "only http and https addresses are opened";
    std::string_view scheme = url.substr(0, schemeEnd);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https"))
        return "only http and https addresses are opened";

    std::string_view rest = url.substr(schemeEnd + 3);
    return authorityRefusal(rest.substr(0, rest.find_first_of("/?#")));
}

// The refused address as it may safely appear in one log line.
std::string printable(std::string_view url) {
    constexpr std::size_t kMaxShown = 200;  // a longer address is cut; the reason still tells why
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : url.substr(0, kMaxShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // Written as two hexadecimal digits, high half first: a newline (0x0a) becomes "\x0a"
            // and cannot start a new log line.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (url.size() > kMaxShown) out += "...";
    return out;
}

#ifndef __EMSCRIPTEN__
std::string errnoText(int code) { return std::generic_category().message(code); }
#endif

}  // namespace

bool WebPages::isWebAddress(std::string_view url) { return refusal(url).empty(); }

void WebPages::setFailureListener(FailureListener listener) {
    std::lock_guard lock(state().mutex);
    state().onFailure = std::move(listener);
}

void WebPages::reportFailure(const std::string& url) {
    FailureListener listener;
    {
        std::lock_guard lock(state().mutex);
        // Copied out so that the call below runs without the lock. A listener that opens another
        // page or replaces itself would otherwise lock a mutex its own thread already holds.
        listener = state().onFailure;
    }
    if (listener) listener(url);
}

bool WebPages::open(std::string_view url) {
    reapFinished();
    if (std::string_view reason = refusal(url); !reason.empty()) {
        Log::warn("Not opening the web page \"", printable(url), "\": ", reason);
        reportFailure(printable(url));
        return false;
    }

    Launcher launcher;
    {
        std::lock_guard lock(state().mutex);
        launcher = state().launcher;
    }
    const std::string address(url);
    // A launcher that throws a standard exception counts as one that returned false, and the
    // listener hears of it the same way.
    try {
        if (!(launcher ? launcher(address) : launchWithXdgOpen(address))) {
            reportFailure(address);
            return false;
        }
    } catch (const std::exception& e) {
        Log::warn("Cannot open the web page ", address, ": ", e.what());
        reportFailure(address);
        return false;
    }
    Log::info("Opening the web page ", address);
    return true;
}

void WebPages::setLauncher(Launcher launcher) {
    std::lock_guard lock(state().mutex);
    state().launcher = std::move(launcher);
}

bool WebPages::launchWithXdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In the browser the system's launcher is a new tab, never the game's
    // own; with "noopener" the browser tells nothing back, blocked or not.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#else
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The browser must not read the game's terminal, nor inherit signals the
    // game blocks.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    // The empty mask set above takes effect only with this flag; without it the child would
    // inherit the game's blocked signals.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    // The argument array takes pointers to non-const characters, so both strings are local copies,
    // and the null pointer marks its end.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The spawn call returns its error code instead of setting errno, which is why `result` goes
    // into the message.
    const int result = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    if (result != 0) {
        Log::warn("Cannot open the web page ", url, ": xdg-open could not be started (", errnoText(result),
                  ")");
        return false;
    }
    std::lock_guard lock(state().mutex);
    state().children.push_back({pid, url});
    return true;
#endif
}

void WebPages::reapFinished() {
    struct Failure {
        std::string line;
        std::string url;
    };
    // Gathered under the lock and reported after it, because reportFailure() takes the same mutex.
    std::vector<Failure> failures;
    {
        std::lock_guard lock(state().mutex);
        auto& children = state().children;
        std::erase_if(children, [&](const LauncherState::Child& child) {
            int status = 0;
            const pid_t done = waitpid(child.pid, &status, WNOHANG);
            // Zero means the process is still running, so its entry stays for a later call.
            if (done == 0) return false;
            // True drops the entry. An interrupted wait keeps it to be tried again, while any
            // other error would only repeat on every call.
            if (done < 0) return errno != EINTR;  // ECHILD: already collected elsewhere
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                failures.push_back({Log::concat("xdg-open failed to show the web page ", child.url,
                                                " (exit status ", WEXITSTATUS(status), ")"),
                                    child.url});
            else if (WIFSIGNALED(status))
                failures.push_back(
                    {Log::concat("xdg-open was stopped by signal ", WTERMSIG(status), " showing ", child.url),
                     child.url});
            return true;
        });
    }
    for (const auto& f : failures) {
        Log::warn(f.line);
        reportFailure(f.url);
    }
}

std::size_t WebPages::pendingLaunches() {
    std::lock_guard lock(state().mutex);
    return state().children.size();
}

}  // namespace ww

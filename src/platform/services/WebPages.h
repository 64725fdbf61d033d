#pragma once
// Opens web pages in the player's browser. Only plain http and https
// addresses are handed on: the addresses come from a file the player edits,
// and a file:, javascript: or data: address opened by the desktop could run
// or reveal local things. The system launcher runs `xdg-open URL` as its own
// process (argument array, no shell), so nothing in the address is ever
// interpreted, and it never waits for the browser.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ww {

class WebPages {
public:
    // Hands an accepted address to the desktop. Returns whether it was handed
    // on, having logged why not when it was not; the page itself may still
    // fail to show, which nobody waits for.
    using Launcher = std::function<bool(const std::string& url)>;

    // Whether `url` is an http:// or https:// address with a host name (or an
    // IP address, IPv6 in brackets), an optional numeric port, and no spaces
    // or control characters anywhere. The scheme is case-insensitive.
    static bool isWebAddress(std::string_view url);

    // Opens `url` through the launcher. A refused address gets one warning in
    // the log and returns false, and the launcher is not called; a launcher
    // that fails returns false too. Never blocks on the browser, never throws.
    static bool open(std::string_view url);

    // Replaces the launcher (tests record addresses instead of starting a
    // browser; a headless run may do the same). An empty function restores
    // the system launcher.
    static void setLauncher(Launcher launcher);

    // Told the address (as it may be shown) of every page that could not be
    // opened: refused, not handed on, or the launcher process failed (found
    // by reapFinished). Called on the thread that found it: the main thread.
    using FailureListener = std::function<void(const std::string& url)>;
    // Replaces the listener; an empty function removes it.
    static void setFailureListener(FailureListener listener);

    // The default launcher: spawns `xdg-open URL` found on PATH, with standard
    // input from /dev/null. Returns false, with a log line, when it cannot
    // start.
    static bool launchWithXdgOpen(const std::string& url);

    // Collects launcher processes that have ended, without waiting for the
    // others, and logs those that failed. open() does this too; call it now
    // and then (for instance once per frame) so ended ones do not linger.
    static void reapFinished();

    // Launcher processes started and not yet collected.
    static std::size_t pendingLaunches();

private:
    static void reportFailure(const std::string& url);
};

}  // namespace ww

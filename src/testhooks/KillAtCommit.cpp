// Linked only into wrenchworks-test-hooks, the tests' build of the game: with
// WW_TEST_KILL_AT_COMMIT=N (N >= 1) the process kills itself with SIGKILL
// right after the preference store's Nth commit, so a test can stop the game
// at every commit of an event and look at what reached the disk. Any other
// value is ignored. The shipped game has no such code.

#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/core/Log.h"

#include <unistd.h>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace {

long g_killAt = 0;

void killAtCommit(long commits) {
    if (commits != g_killAt) return;
    ww::Log::flush();
    ::kill(::getpid(), SIGKILL);
}

// Set before main() runs, so the first store the game opens is watched.
[[maybe_unused]] const bool g_installed = [] {
    const char* text = std::getenv("WW_TEST_KILL_AT_COMMIT");
    if (!text) return false;
    const std::string_view value(text);
    long n = 0;
    const auto [rest, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || rest != value.data() + value.size() || n < 1) return false;
    g_killAt = n;
    ww::SqlitePreferenceStore::setCommitObserver(killAtCommit);
    return true;
}();

}  // namespace

#pragma once
// Runs the real executable through the shell, as a player or a script would.

#include <sys/wait.h>
#include <cstdio>
#include <string>

namespace ww::test {

struct RunResult {
    int status = -1;     // the exit status; -1 when killed by a signal
    int signal = 0;      // the signal that ended it, if one did
    std::string output;  // stdout and stderr together
};

// A shell command line, its output and exit status.
inline RunResult runShell(const std::string& command) {
    const std::string cmd = command + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int raw = pclose(p);
    if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    // The shell reports a child it lost to signal N as status 128 + N.
    if (WIFEXITED(raw) && r.status > 128) r.signal = r.status - 128;
    if (WIFSIGNALED(raw)) r.signal = WTERMSIG(raw);
    return r;
}

inline RunResult runGame(const std::string& args) {
    return runShell(std::string(WW_EXECUTABLE) + " " + args);
}

}  // namespace ww::test

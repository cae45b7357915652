// Runs a shell command for tests that drive the game binary, collecting its output and how it ended.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct Outcome {
    int status = -1; // exit status; -1 when killed by a signal
    int signal = 0;  // the signal that killed it, if any
    std::string out; // stdout and stderr together
};

inline Outcome run_command(const std::string& cmd) {
    Outcome r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int st = pclose(p);
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
    // A shell reports a child killed by a signal as 128 + the signal.
    if (r.status > 128) r.signal = r.status - 128, r.status = -1;
    return r;
}

// Whether a test may start a virtual X server of its own with xvfb-run. A package build sets
// NA_TEST_NO_XSERVER=1: the server writes its socket and lock outside the build tree.
inline bool may_start_xserver() {
    const char* no = std::getenv("NA_TEST_NO_XSERVER");
    if (no && *no && std::string(no) != "0") return false;
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

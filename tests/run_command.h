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

// A package build sets NA_TEST_PACKAGE_BUILD=1: its tests must touch nothing outside the build tree,
// so they start no X server (its socket and lock live in /tmp) and mount nothing.
inline bool in_package_build() {
    const char* v = std::getenv("NA_TEST_PACKAGE_BUILD");
    return v && *v && std::string(v) != "0";
}

// Whether a test may start a virtual X server of its own with xvfb-run.
inline bool may_start_xserver() {
    return !in_package_build() && std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

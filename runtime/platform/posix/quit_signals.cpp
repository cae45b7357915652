// Quit requests on POSIX systems: SIGTERM, SIGINT and SIGHUP, each caught once.
#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace rt {
namespace {

volatile std::sig_atomic_t g_caught = 0;

void note(int) { g_caught = 1; }

} // namespace

void quit_signals_catch() {
    struct sigaction on {};
    on.sa_handler = note;
    sigemptyset(&on.sa_mask);
    on.sa_flags = SA_RESTART | SA_RESETHAND; // the second one takes its usual course
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &on, nullptr);
}

bool quit_signal_caught() { return g_caught != 0; }

} // namespace rt

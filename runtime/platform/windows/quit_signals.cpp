// Quit requests on Windows: Ctrl+C, Ctrl+Break and the console window closing.
#include "platform/quit_signals.h"

#include <windows.h>

#include <atomic>

namespace rt {
namespace {

std::atomic<int> g_caught{0};

BOOL WINAPI note(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    // The second request is left to Windows, which ends the process.
    if (g_caught.exchange(1) != 0) return FALSE;
    // On a closing console Windows ends the process once this returns: the game gets the few
    // seconds it allows to finish its step and its files.
    if (event == CTRL_CLOSE_EVENT) Sleep(5000);
    return TRUE;
}

} // namespace

void quit_signals_catch() { SetConsoleCtrlHandler(note, TRUE); }

bool quit_signal_caught() { return g_caught.load() != 0; }

} // namespace rt

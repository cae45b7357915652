// A windowed Windows program's way with its command line and messages: UTF-8 arguments from the
// wide command line, output to the console it was started from (or wherever it was redirected),
// and a message box for an error that could reach no one otherwise.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/files.h"
#include "platform/system.h"
#include "platform/windows/wide.h"

namespace rt {
namespace {

struct Console {
    bool can_print = false;        // standard error reaches a console, a file or a pipe
    std::vector<std::string> said; // the messages, for a box when nothing could print them
    std::vector<std::string> args; // the command line as UTF-8
    std::vector<char*> argv;
    UINT old_output_page = 0;
};

Console& console() {
    static Console c;
    return c;
}

std::FILE* wide_open(const std::string& name, const char* mode) {
    return _wfopen(widen(name).c_str(), widen(mode).c_str());
}

bool handle_usable(DWORD which) {
    HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// Redirected output (a file, a pipe) is kept as it is. Otherwise the console of the program that
// started this one, if there is one, takes what is printed; UTF-8 is shown as such while the game
// runs, and the console's own code page comes back at exit.
void find_output() {
    Console& c = console();
    const bool out = handle_usable(STD_OUTPUT_HANDLE), err = handle_usable(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
        c.old_output_page = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
        std::atexit([] { SetConsoleOutputCP(console().old_output_page); });
        c.can_print = true;
    } else {
        c.can_print = err;
    }
}

void read_command_line() {
    Console& c = console();
    int n = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) c.args.push_back(narrow(wide[i]));
        LocalFree(wide);
        for (std::string& a : c.args) c.argv.push_back(a.data());
        c.argv.push_back(nullptr);
    }
}

} // namespace

void sys_start(int& argc, char**& argv) {
    Console& c = console();
    if (c.argv.empty()) { // once: later calls get the same arguments
        file_opener_set(wide_open);
        find_output();
        read_command_line();
    }
    if (!c.argv.empty()) {
        argc = int(c.argv.size()) - 1;
        argv = c.argv.data();
    }
}

void sys_say(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    console().said.push_back(line);
}

int sys_stop(int status, bool headless) {
    const Console& c = console();
    if (status != 0 && !headless && !c.can_print && !c.said.empty()) {
        std::string text;
        for (const std::string& line : c.said) text += line + "\n";
        MessageBoxW(nullptr, widen(text).c_str(), L"Nightacre", MB_OK | MB_ICONERROR);
    }
    return status;
}

} // namespace rt

// A lost window focus pauses the farm in interactive play, and only there: the game runs in a real
// window on an X server of the test's own (Xvfb), and another window takes the focus from it. The
// window's own handling of focus and minimising events is checked in-process as well.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "input/input.h"
#include "own_xserver.h"
#include "platform/window.h"
#include "run_command.h"
#include "test_files.h"

extern char** environ;

namespace {

std::string temp(const std::string& name) { return scratch_file("na_focus_", name); }

bool paused(const std::string& line) { return line.find("\"paused\":1") != std::string::npos; }

// Another program's window taking the focus, as when the player switches away.
void take_focus_away(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* other = SDL_CreateWindow("elsewhere", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    auto pump = [](int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {}
            SDL_Delay(10);
        }
    };
    pump(200);
    SDL_SetWindowInputFocus(other);
    pump(500);
    SDL_DestroyWindow(other);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace

TEST(FocusWindow, SwitchingAwayPausesTheFarmOnlyWhenAPlayerIsPlaying) {
    if (in_package_build()) GTEST_SKIP() << "a package build starts no X server";
    OwnXServer x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb is not installed";
    const std::string script = temp("empty.txt");
    std::ofstream(script) << "# nothing: the replay only runs\n";
    const struct {
        const char* how;
        std::string args;
        bool pauses;
    } cases[] = {
        {"played", "--room room_farm", true},
        {"replayed", "--room room_farm --input " + script, false},
        {"demo", "--room room_farm --autoplay", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string dump = temp(std::string(c.how) + ".jsonl");
        std::filesystem::remove(dump);
        // The X libraries keep memory to the end that a sanitizer run would call leaked.
        const std::string cmd = "env DISPLAY=" + x.display() +
                                " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                                NA_GAME_BINARY + " --windowed --seed 4 --frames 240 " + c.args + " --dump " +
                                dump + " 2>&1";
        FILE* game = popen(cmd.c_str(), "r");
        ASSERT_NE(game, nullptr);
        // Once the game has run a while in its window, another window takes the focus.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (file_lines(dump).size() < 40 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::size_t before = file_lines(dump).size();
        take_focus_away(x.display());
        std::string out;
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, game)) out.append(buf, n);
        ASSERT_EQ(pclose(game), 0) << out;
        const auto d = file_lines(dump);
        ASSERT_EQ(d.size(), 240u) << out;
        ASSERT_GE(before, 40u) << "the game never got going";
        std::size_t first = 0;
        while (first < d.size() && !paused(d[first])) ++first;
        if (!c.pauses) {
            EXPECT_EQ(first, d.size()) << "paused at step " << first + 1;
            continue;
        }
        ASSERT_LT(first, d.size()) << "switching away did not pause";
        EXPECT_GE(first, before - 1) << "paused before the focus went";
        for (std::size_t i = first; i < d.size(); ++i) EXPECT_TRUE(paused(d[i])) << "step " << i + 1;
    }
}

// The window's events in-process: losing the focus and being minimised each report one loss, and
// coming back one gain; a replay's window reports none.
TEST(FocusWindow, FocusAndMinimisingEventsReachTheGameOnceEach) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    std::string error;
    if (!rt::window_open(true, error)) {
        SDL_Quit();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        GTEST_SKIP() << "no off-screen window here: " << error;
    }
    SDL_Window* w = rt::window_sdl();
    auto send = [&](const std::vector<Uint8>& events, bool feed_focus) {
        for (Uint8 e : events) {
            SDL_Event ev{};
            ev.type = SDL_WINDOWEVENT;
            ev.window.windowID = SDL_GetWindowID(w);
            ev.window.event = e;
            SDL_PushEvent(&ev);
        }
        rt::input_reset();
        EXPECT_TRUE(rt::window_poll(1, feed_focus));
        rt::input_begin_step();
        return std::pair{rt::input_focus_lost(), rt::input_focus_gained()};
    };
    using P = std::pair<bool, bool>;
    EXPECT_EQ(send({SDL_WINDOWEVENT_FOCUS_LOST}, true), P(true, false));
    EXPECT_EQ(send({SDL_WINDOWEVENT_MINIMIZED}, true), P(false, false)) << "already away";
    EXPECT_EQ(send({SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, true), P(false, true));
    EXPECT_EQ(send({SDL_WINDOWEVENT_MINIMIZED}, true), P(true, false));
    EXPECT_EQ(send({SDL_WINDOWEVENT_RESTORED}, true), P(false, true));
    EXPECT_EQ(send({SDL_WINDOWEVENT_FOCUS_LOST}, false), P(false, false)) << "a replay keeps running";
    rt::input_reset();
    rt::window_close();
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

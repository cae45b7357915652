// Shared by the whole-game benchmarks: the data copy, loading the game in-process, running the
// game binary as a child process, and reporting a figure against its target.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "base/ds.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "draw/font.h"
#include "draw/frame.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/game.h"
#include "platform/engine.h"
#include "platform/font_find.h"
#include "tests/test_faults_data.h"
#include "world/particles.h"
#include "world/world.h"

extern char** environ;

namespace benchgame {

// The game data, copied once per benchmark process (with stand-ins for sounds not built yet).
inline const std::string& data_dir() {
    static const std::string dir = faultdata::copy_data("bench");
    return dir;
}

// The game binary sits in the build folder, beside the data folder.
inline std::string game_binary() { return std::string(NA_TEST_DATA_DIR) + "/../nightacre"; }

// Loads (or reloads) every asset and object type of the game, as start-up does.
inline bool load_game(std::string& error) {
    static bool started = false;
    if (!started) {
        SDL_Init(0);
        started = true;
    }
    rt::GameDef g = nightacre_game();
    const std::string& d = data_dir();
    return rt::sprites_load(d + "/sprites/sprites.manifest", g.sprites, error) &&
           rt::fonts_load(g.fonts, g.fallback_font, d, error) &&
           rt::audio_load_sounds(d + "/sounds", g.sounds, error) && (g.register_objects(), true) &&
           rt::rooms_load(d + "/rooms", g.rooms, error);
}

struct Child {
    bool ok = false;
    int status = -1;
    double seconds = 0;
    long max_rss_kb = 0;
    std::string out; // its standard output
};

// Runs the game binary with `args` and waits for it, timing the whole process.
// The peak resident memory of a running process as its own address space counts it. (wait4's
// figure also counts what this benchmark process had resident when it started the child: a
// spawned child shares this process's memory until it runs the game.)
inline long vm_hwm_kb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string l; std::getline(f, l);)
        if (l.rfind("VmHWM:", 0) == 0) return std::atol(l.c_str() + 6);
    return 0;
}

// Runs the game to its end. With `watch_memory` its peak memory is read while it runs, every
// millisecond (which delays noticing its end by up to as much: not for timings).
inline Child run_game(const std::vector<std::string>& args, bool watch_memory = false) {
    Child c;
    std::string out_file = data_dir() + "/child_out.txt";
    std::vector<std::string> all = {game_binary()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return c;
    int st = 0;
    rusage ru{};
    long hwm = 0;
    if (watch_memory) {
        while (wait4(pid, &st, WNOHANG, &ru) == 0) {
            hwm = std::max(hwm, vm_hwm_kb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else {
        wait4(pid, &st, 0, &ru);
    }
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    c.ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    c.max_rss_kb = watch_memory ? hwm : ru.ru_maxrss;
    std::ifstream f(out_file);
    for (std::string l; std::getline(f, l);) c.out += l + "\n";
    return c;
}

// Resident memory of this process in megabytes.
inline double rss_mb() {
    std::ifstream f("/proc/self/status");
    for (std::string l; std::getline(f, l);)
        if (l.rfind("VmRSS:", 0) == 0) return std::stod(l.substr(6)) / 1024.0;
    return 0;
}

// Figure against target: `vs_target` >= 1 means the target is met (target / figure for upper
// bounds, figure / target for lower bounds).
inline void report(benchmark::State& state, const char* unit, double figure, double target, bool upper,
                   const std::string& extra = "") {
    state.counters[unit] = figure;
    state.counters["target"] = target;
    state.counters["vs_target"] = upper ? target / figure : figure / target;
    // Whole targets as they are, others to three figures (8.33 ms, not 8).
    char shown[32];
    std::snprintf(shown, sizeof shown, target == std::floor(target) ? "%.0f" : "%.3g", target);
    state.SetLabel(std::string(upper ? "target < " : "target >= ") + shown + " " + unit +
                   ((upper ? figure < target : figure >= target) ? " (met)" : " (MISSED)") +
                   (extra.empty() ? "" : "; " + extra));
}

// Steps taken as the game's loop takes them when each is due at once: a drawn frame is finished on
// the drawing threads during the next step (its update and Draw events), and waited for where the
// window would show it, before that step's frame is set finishing in turn.
class Steps {
  public:
    // One step, and its frame set finishing when drawn; false once the game has ended.
    bool step(bool drawn) {
        const bool running = rt::engine_step();
        finish();
        if (drawn) rt::draw_submit_frame(), owed_ = true;
        return running;
    }
    // One timed step in ms; the `last` one also waits for its own frame, so no drawing goes untimed.
    double timed_ms(bool drawn, bool last) {
        const auto t0 = std::chrono::steady_clock::now();
        step(drawn);
        if (last) finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Waits for the frame drawn last, as the window shows it.
    void finish() {
        if (owed_) benchmark::DoNotOptimize(rt::draw_finished_frame()), owed_ = false;
    }

  private:
    bool owed_ = false;
};

// The farm at night for a scene benchmark: a fresh game on `seed`, a few steps in, and the object
// types of the alien kinds named (those registered). False, with the reason, when it cannot start.
template <std::size_t N>
bool start_farm_scene(unsigned seed, const char* const (&alien_kinds)[N], std::vector<int>& kinds,
                      std::string& error) {
    global = Globals{};
    rt::ds_reset_all();
    rt::particles_reset_all();
    rt::force_seed(true, seed);
    rt::engine_begin(room_farm);
    for (int i = 0; i < 5; ++i) rt::engine_step();
    if (rt::room() != room_farm || !rt::first<obj_levelcontroller>()) {
        error = "the farm did not start";
        return false;
    }
    for (const char* k : alien_kinds)
        if (int t = rt::objects().find(k); t >= 0) kinds.push_back(t);
    if (kinds.empty()) {
        error = "no alien objects registered";
        return false;
    }
    return true;
}

} // namespace benchgame

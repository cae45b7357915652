// The game in a real window, full screen on an X server of its own (Xvfb, 1920 x 1080, no GPU):
// from exec to the first frame shown (the game says so on its standard output; target 250 ms), and the
// resident memory of the whole process in the farm (target 50 MB). Each is measured on the way the
// game takes without a GPU (`renderer:0`, frames written into the window's pixels on the CPU) and
// on Mesa's GL drawn on the CPU (`renderer:1`, SDL_RENDER_DRIVER=opengl), the way it took before.
#include "bench/bench_game_support.h"

#include <cstdlib>

#include "tests/own_xserver.h"

namespace {

constexpr double kTargetStartupMs = 250, kTargetFarmMb = 50;

// The environment of a game started in the window: the X server's display, no sound device (a
// machine's sound would make the figures its own), and the renderer asked for.
class WindowEnvironment {
  public:
    WindowEnvironment(const OwnXServer& x, bool gl) {
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (gl) setenv("SDL_RENDER_DRIVER", "opengl", 1);
    }
    ~WindowEnvironment() {
        for (const char* v : {"DISPLAY", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER"}) unsetenv(v);
    }
};

const char* way(bool gl) { return gl ? "GL drawn on the CPU" : "drawn on the CPU, no GL"; }

// Starts the game and returns the seconds from its exec to the line saying its first frame is
// shown (its --frame-stats), or a negative number when none comes; the game is left to end.
double seconds_to_first_frame(const std::vector<std::string>& args) {
    std::vector<std::string> all = {benchgame::game_binary()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    double seconds = -1;
    std::string text;
    char buf[512];
    // Read to the end, so the game's last lines have somewhere to go.
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) {
        text.append(buf, std::size_t(n));
        if (seconds < 0 && text.find("first frame shown") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    close(out[0]);
    int st = 0;
    if (rc == 0) waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0 ? seconds : -1;
}

void BM_WindowStartupToFirstFrame(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    OwnXServer x("1920x1080x24");
    if (x.display().empty()) return state.SkipWithError("Xvfb is not installed");
    WindowEnvironment env(x, gl);
    std::vector<double> ms;
    for (auto _ : state) {
        const double s =
            seconds_to_first_frame({"--frames", "1", "--frame-stats", "--data-dir", benchgame::data_dir()});
        if (s < 0) return state.SkipWithError("the game did not show its window");
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
    }
    std::sort(ms.begin(), ms.end());
    benchgame::report(state, "ms", ms[ms.size() / 2], kTargetStartupMs, true,
                      std::string(way(gl)) + ", median");
}
BENCHMARK(BM_WindowStartupToFirstFrame)
    ->ArgName("renderer")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_WindowFarmResidentMemory(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    OwnXServer x("1920x1080x24");
    if (x.display().empty()) return state.SkipWithError("Xvfb is not installed");
    WindowEnvironment env(x, gl);
    double mb = 0;
    for (auto _ : state) {
        // Ten seconds of the farm by day, every frame shown.
        benchgame::Child c = benchgame::run_game(
            {"--seed", "1", "--room", "room_farm", "--frames", "600", "--data-dir", benchgame::data_dir()},
            true);
        if (!c.ok) return state.SkipWithError("the game failed");
        mb = double(c.max_rss_kb) / 1024;
    }
    benchgame::report(state, "MB", mb, kTargetFarmMb, true, std::string(way(gl)) + ", peak");
}
BENCHMARK(BM_WindowFarmResidentMemory)
    ->ArgName("renderer")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// The window as the desktop sees it: what shows its frames on a machine with or without a GPU
// (without one, GL is never loaded: Mesa's CPU rasteriser alone costs 60 MB and a thread per
// core), its class matching the menu entry, and the game's icon on it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "draw/view_scale.h"
#include "own_xserver.h"
#include "platform/window.h"
#include "run_command.h"

namespace {

using rt::Presenter;

bool machine_has_gpu() {
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
}

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace

TEST(WindowPresenter, TheChoiceFollowsTheMachineAndWhatWasAsked) {
    const struct {
        const char* asked; // SDL_RENDER_DRIVER
        const char* video;
        bool gpu;
        Presenter want;
    } cases[] = {
        {"", "x11", false, Presenter::Cpu},     // no GPU: GL is never loaded
        {"", "x11", true, Presenter::Gpu},      // a GPU draws
        {"", "wayland", false, Presenter::Gpu}, // no window pixels there but through a renderer
        {"", "windows", true, Presenter::Gpu},
        {"software", "x11", true, Presenter::Cpu}, // asked for drawing on the CPU
        {"software", "offscreen", false, Presenter::Cpu},
        {"opengl", "x11", false, Presenter::Named}, // a renderer asked for by name is used
        {"opengles2", "wayland", true, Presenter::Named},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::choose_presenter(c.asked, c.video, c.gpu), c.want)
            << "asked `" << c.asked << "`, " << c.video << (c.gpu ? ", a GPU" : ", no GPU");
}

TEST(WindowPresenter, WithoutAGpuTheWindowShowsItsFramesWithoutLoadingGl) {
    if (in_package_build()) GTEST_SKIP() << "a package build starts no X server";
    if (machine_has_gpu()) GTEST_SKIP() << "this machine has a GPU, which the window uses";
    OwnXServer x("1920x1080x24");
    if (x.display().empty()) GTEST_SKIP() << "Xvfb is not installed";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(rt::window_open(false, error)) << error;
    std::vector<std::uint32_t> pixels(std::size_t(rt::kViewW) * rt::kViewH, 0xff3f3f74u);
    rt::window_present({pixels.data(), rt::kViewW * 4});
    EXPECT_EQ(rt::window_summary(), "1920x1080 full screen, drawn on the CPU");
    // Nothing of GL in the process: no GL or EGL library, no Mesa driver, no LLVM.
    const std::string maps = slurp("/proc/self/maps");
    for (const char* gl : {"libGL", "libEGL", "_dri.so", "libLLVM", "libgallium"})
        EXPECT_EQ(maps.find(gl), std::string::npos) << gl << " is loaded";
    rt::window_close();
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowOnTheDesktop, ItsClassIsTheMenuEntrysAndItCarriesTheGamesIcon) {
    if (in_package_build()) GTEST_SKIP() << "a package build starts no X server";
    if (std::system("command -v xprop >/dev/null 2>&1") != 0) GTEST_SKIP() << "xprop is not installed";
    OwnXServer x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb is not installed";
    // The menu entry names the class its windows have (StartupWMClass).
    const std::string entry = slurp(std::string(NA_BUILD_DIR) + "/assets/" + NA_APP_ID + ".desktop");
    const std::size_t at = entry.find("\nStartupWMClass=");
    ASSERT_NE(at, std::string::npos) << entry;
    const std::string entry_class = entry.substr(at + 16, entry.find('\n', at + 1) - at - 16);
    const std::string env = "env DISPLAY=" + x.display() + " SDL_AUDIODRIVER=dummy ";
    FILE* game = popen(
        (env + "ASAN_OPTIONS=detect_leaks=0 " + NA_GAME_BINARY + " --windowed --frames 600 2>&1").c_str(),
        "r");
    ASSERT_NE(game, nullptr);
    Outcome klass, icon;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        klass = run_command(env + "xprop -name Nightacre WM_CLASS");
        if (klass.status == 0) break;
    }
    icon = run_command(env + "xprop -name Nightacre _NET_WM_ICON | head -c 100");
    run_command(env + "xdotool search --name Nightacre windowclose");
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, game)) out.append(buf, n);
    pclose(game);
    EXPECT_EQ(klass.out, "WM_CLASS(STRING) = \"" + entry_class + "\", \"" + entry_class + "\"\n") << out;
    EXPECT_EQ(entry_class, NA_APP_ID);
    EXPECT_NE(icon.out.find("Icon (128 x 128)"), std::string::npos) << icon.out;
}

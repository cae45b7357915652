// The frame in a real window (SDL's off-screen video driver, the frames written into the window's
// pixels on the CPU): one scaled copy with black bars, for every common screen and both scale modes;
// pointer positions; and the same step giving the same pixels headless and in a window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "draw/png.h"
#include "input/input.h"
#include "platform/window.h"
#include "run_command.h"

using rt::kViewH;
using rt::kViewW;
using rt::ScaleMode;
using rt::ViewLayout;

namespace {

constexpr int kBlock = 16; // the test picture is made of blocks of one colour each

std::uint32_t block_colour(int bx, int by) {
    auto c = [](int v) { return std::uint32_t(40 + v % 200); }; // never black, so bars stand out
    return 0xff000000u | c(bx * 37) << 16 | c(by * 53) << 8 | c((bx + by) * 29);
}

int channel(std::uint32_t p, int shift) { return int(p >> shift & 0xff); }

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int s : {0, 8, 16})
        if (std::abs(channel(a, s) - channel(b, s)) > tolerance) return false;
    return true;
}

class WindowFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        // Asked for by name: the window refuses SDL's invisible drivers unless they are chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        std::string error;
        if (!rt::window_open(true, error)) GTEST_SKIP() << "no off-screen window here: " << error;
        window = rt::window_sdl();
        pixels.resize(std::size_t(kViewW) * kViewH);
        for (int y = 0; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x)
                pixels[std::size_t(y * kViewW + x)] = block_colour(x / kBlock, y / kBlock);
    }
    void TearDown() override {
        rt::window_close();
        SDL_Quit();
        for (const char* v : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"})
            unsetenv(v);
    }

    rt::Frame frame() const { return {pixels.data(), kViewW * 4}; }

    // Shows the frame in a window of w x h and reads back what the window holds.
    std::vector<std::uint32_t> show(int w, int h, ScaleMode mode) {
        SDL_SetWindowSize(window, w, h);
        rt::window_set_scale_mode(mode);
        rt::window_present(frame());
        return window_pixels(w, h);
    }

    // What the window holds: its own pixels, the frames having been written there on the CPU.
    std::vector<std::uint32_t> window_pixels(int w, int h) {
        const SDL_Surface* s = SDL_GetWindowSurface(window);
        EXPECT_TRUE(s && s->w == w && s->h == h) << SDL_GetError();
        if (!s || s->w != w || s->h != h) return {};
        std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(out.data() + std::size_t(y) * std::size_t(w),
                        static_cast<const char*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                        std::size_t(w) * 4);
        return out;
    }

    SDL_Window* window = nullptr;
    std::vector<std::uint32_t> pixels; // the frame, 0xAARRGGBB
};

} // namespace

TEST_F(WindowFrame, EveryScreenShowsTheWholeFrameScaledWithBlackBars) {
    const std::pair<int, int> sizes[] = {{960, 512}, {1920, 1080}, {1366, 768}, {1280, 1024},
                                         {800, 600}, {2560, 1440}, {3440, 1440}};
    for (auto [w, h] : sizes)
        for (ScaleMode mode : {ScaleMode::Sharp, ScaleMode::Integer}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) +
                         (mode == ScaleMode::Sharp ? " sharp" : " integer"));
            std::vector<std::uint32_t> out = show(w, h, mode);
            if (out.size() != std::size_t(w) * std::size_t(h)) continue;
            const ViewLayout l = rt::view_layout(w, h, mode);
            auto at = [&, w = w](int x, int y) {
                return out[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            };
            long long lit_bars = 0, wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool inside = x >= l.x && x < l.x + l.w && y >= l.y && y < l.y + l.h;
                    if (!inside) {
                        lit_bars += (at(x, y) & 0xffffff) != 0;
                    } else if (!l.smooth) {
                        // A whole multiple: every screen pixel is exactly its view pixel.
                        const int vx = (x - l.x) / l.whole, vy = (y - l.y) / l.whole;
                        wrong += (at(x, y) & 0xffffff) != (pixels[std::size_t(vy * kViewW + vx)] & 0xffffff);
                    }
                }
            EXPECT_EQ(lit_bars, 0) << "the letterbox is not black";
            EXPECT_EQ(wrong, 0) << "a whole multiple is not an exact copy";
            // Smooth or not, the middle of every block lands where the layout says, in its colour.
            for (int by = 0; by < kViewH / kBlock; ++by)
                for (int bx = 0; bx < kViewW / kBlock; ++bx) {
                    const double vx = bx * kBlock + kBlock / 2.0, vy = by * kBlock + kBlock / 2.0;
                    const int x = l.x + int(vx * l.w / kViewW), y = l.y + int(vy * l.h / kViewH);
                    ASSERT_TRUE(near(at(x, y), block_colour(bx, by), 1))
                        << "block " << bx << "," << by << " at " << x << "," << y << std::hex << ": "
                        << at(x, y) << " for " << block_colour(bx, by);
                }
        }
}

TEST_F(WindowFrame, TheSharpScaleKeepsAOnePixelLineCrisp) {
    // A white line one view pixel wide on black, shown at 2560 x 1440 (2.67x): enlarged to 3x by
    // nearest neighbour, then one smooth step down, it keeps a pure white core and soft edges of at
    // most a pixel each side (a single smooth step from 1x would smear it over four or five).
    for (auto& p : pixels) p = 0xff000000u;
    for (int y = 0; y < kViewH; ++y) pixels[std::size_t(y * kViewW + 480)] = 0xffffffffu;
    std::vector<std::uint32_t> out = show(2560, 1440, ScaleMode::Sharp);
    ASSERT_EQ(out.size(), std::size_t(2560) * 1440);
    for (int y : {300, 720, 1100}) {
        int white = 0, blended = 0;
        for (int x = 1200; x < 1360; ++x) {
            std::uint32_t p = out[std::size_t(y) * 2560 + std::size_t(x)] & 0xffffff;
            white += p == 0xffffff;
            blended += p != 0xffffff && p != 0;
        }
        EXPECT_GE(white, 1) << "row " << y;
        EXPECT_LE(blended, 2) << "row " << y;
    }
}

TEST_F(WindowFrame, TheScaleModeTakesEffectWithTheNextFrame) {
    show(1366, 768, ScaleMode::Sharp);
    std::vector<std::uint32_t> out = show(1366, 768, ScaleMode::Integer);
    ASSERT_EQ(out.size(), std::size_t(1366) * 768);
    // 1x in the middle of the screen: the picture starts at (203, 128), the bar is black before it.
    EXPECT_EQ(out[std::size_t(128) * 1366 + 203] & 0xffffff, block_colour(0, 0) & 0xffffff);
    EXPECT_EQ(out[std::size_t(128) * 1366 + 202] & 0xffffff, 0u);
    EXPECT_EQ(rt::window_get_scale_mode(), ScaleMode::Integer);
}

TEST_F(WindowFrame, PointerMovesReachTheGameInViewCoordinates) {
    struct Case {
        int w, h;
        ScaleMode mode;
        int x, y;      // in the window
        double vx, vy; // in the view
    };
    const Case cases[] = {
        {1920, 1080, ScaleMode::Sharp, 3, 29, 1, 0},
        {1920, 1080, ScaleMode::Sharp, 1919, 1079, 959, 511},
        {1366, 768, ScaleMode::Sharp, 683, 383, 480, 255},
        {1366, 768, ScaleMode::Integer, 100, 300, 0, 172},
        {960, 512, ScaleMode::Sharp, 17, 23, 17, 23},
    };
    for (const Case& c : cases) {
        show(c.w, c.h, c.mode);
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.windowID = SDL_GetWindowID(window);
        ev.motion.x = c.x, ev.motion.y = c.y;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
        ASSERT_TRUE(rt::window_poll(1));
        EXPECT_EQ(rt::input_mouse_x(), c.vx) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_EQ(rt::input_mouse_y(), c.vy) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

// ---- the game itself, headless and in a window ----------------------------------------------------

namespace {

std::string temp(const std::string& name) {
    // The process id keeps the files apart from other checkouts' runs of this test on the machine.
    return (std::filesystem::path(testing::TempDir()) /
            ("na_window_frame_" + std::to_string(getpid()) + "_" + name))
        .string();
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The picture's colours, whatever PNG layout the file uses.
std::vector<std::uint32_t> png_pixels(const std::string& file) {
    rt::Image img;
    std::string error;
    if (!rt::png_read(file, img, error) || img.w != kViewW || img.h != kViewH) return {};
    return img.px;
}

} // namespace

TEST(WindowAndHeadless, TheSameStepsGiveTheSamePixelsAndTheSameState) {
    // The bot walks, plants and shoots from the menu on; the window paces and may drop frames, the
    // headless run draws only the frames it saves. Both must end in the same state and picture.
    struct Run {
        std::string env, flags, shot, shot_early, dump;
    };
    Run runs[] = {
        {"", "--headless", temp("headless.png"), temp("headless_early.png"), temp("headless.jsonl")},
        {"env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy", "--windowed",
         temp("window.png"), temp("window_early.png"), temp("window.jsonl")},
    };
    for (const Run& r : runs) {
        Outcome o =
            run_command(r.env + " " + NA_GAME_BINARY + " " + r.flags +
                        " --autoplay --seed 4 --frames 420 --dump-every 20 --dump " + r.dump +
                        " --screenshot " + r.shot_early + " --screenshot-at 200 --screenshot " + r.shot);
        ASSERT_EQ(o.status, 0) << r.flags << "\n" << o.out;
    }
    EXPECT_EQ(slurp(runs[0].dump), slurp(runs[1].dump));
    ASSERT_FALSE(slurp(runs[0].dump).empty());
    for (auto shot : {&Run::shot_early, &Run::shot}) {
        std::vector<std::uint32_t> headless = png_pixels(runs[0].*shot), window = png_pixels(runs[1].*shot);
        ASSERT_EQ(headless.size(), std::size_t(kViewW) * kViewH) << runs[0].*shot;
        ASSERT_EQ(window.size(), headless.size()) << runs[1].*shot;
        long long differ = 0;
        for (std::size_t i = 0; i < headless.size(); ++i) differ += headless[i] != window[i];
        EXPECT_EQ(differ, 0) << runs[1].*shot;
    }
    for (const Run& r : runs)
        for (const auto& f : {r.shot, r.shot_early, r.dump}) std::filesystem::remove(f);
}

// The scaling rule for every common screen in both modes, the black bars, pointer positions mapped
// back into the view, the pacing of steps and drawn frames against real time, and what a run reports
// of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "draw/view_scale.h"
#include "platform/pacing.h"

using rt::FramePacer;
using rt::ScaleMode;
using rt::ViewLayout;

namespace {

struct LayoutCase {
    int w, h;
    ScaleMode mode;
    ViewLayout want;
};

std::string name(const LayoutCase& c) {
    return std::to_string(c.w) + "x" + std::to_string(c.h) + " " + rt::scale_mode_name(c.mode);
}

} // namespace

TEST(ViewScale, CommonScreensFollowTheRuleInBothModes) {
    constexpr auto S = ScaleMode::Sharp, I = ScaleMode::Integer;
    const LayoutCase cases[] = {
        // Below 1x both modes fit the view down smoothly.
        {800, 600, S, {0, 86, 800, 427, 1, true}},
        {800, 600, I, {0, 86, 800, 427, 1, true}},
        // 1x would fill only 75 % of the width: sharp enlarges to 2x and steps down once.
        {1280, 1024, S, {0, 170, 1280, 683, 2, true}},
        {1280, 1024, I, {160, 256, 960, 512, 1, false}},
        {1366, 768, S, {0, 19, 1366, 729, 2, true}},
        {1366, 768, I, {203, 128, 960, 512, 1, false}},
        // 2x fills the whole width: both modes use it.
        {1920, 1080, S, {0, 28, 1920, 1024, 2, false}},
        {1920, 1080, I, {0, 28, 1920, 1024, 2, false}},
        {2560, 1440, S, {0, 37, 2560, 1365, 3, true}},
        {2560, 1440, I, {320, 208, 1920, 1024, 2, false}},
        // A wide screen: the height runs out first, the bars stand left and right.
        {3440, 1440, S, {370, 0, 2700, 1440, 3, true}},
        {3440, 1440, I, {760, 208, 1920, 1024, 2, false}},
    };
    for (const LayoutCase& c : cases) EXPECT_EQ(rt::view_layout(c.w, c.h, c.mode), c.want) << name(c);
}

TEST(ViewScale, AWholeMultipleIsKeptWhileItFillsNinetyPercentOfTheSide) {
    constexpr auto S = ScaleMode::Sharp;
    const LayoutCase cases[] = {
        {960, 512, S, {0, 0, 960, 512, 1, false}},
        {1066, 1000, S, {53, 244, 960, 512, 1, false}}, // 960 / 1066 = 90.06 %
        {1067, 1000, S, {0, 215, 1067, 569, 2, true}},  // 960 / 1067 = 89.97 %
        {1000, 540, S, {20, 14, 960, 512, 1, false}},   // a window resized a little past 1x
        {4000, 568, S, {1520, 28, 960, 512, 1, false}}, // height-bound: 512 is 90.1 % of 568
        {4000, 569, S, {1466, 0, 1067, 569, 2, true}},  // and 89.98 % of 569
        {959, 511, S, {0, 0, 958, 511, 1, true}},       // a window a pixel short of 1x
    };
    for (const LayoutCase& c : cases) EXPECT_EQ(rt::view_layout(c.w, c.h, c.mode), c.want) << name(c);
    // A minimised window shows nothing rather than dividing by zero.
    EXPECT_EQ(rt::view_layout(0, 0, S), ViewLayout{});
    EXPECT_EQ(rt::view_layout(1920, 0, ScaleMode::Integer), ViewLayout{});
}

TEST(ViewScale, TheBarsAndThePictureCoverTheOutputExactlyOnce) {
    for (auto [w, h] :
         {std::pair{1366, 768}, {1280, 1024}, {3440, 1440}, {2560, 1440}, {1920, 1080}, {800, 600}})
        for (ScaleMode mode : {ScaleMode::Sharp, ScaleMode::Integer}) {
            ViewLayout l = rt::view_layout(w, h, mode);
            std::vector<int> covered(std::size_t(w) * std::size_t(h), 0);
            auto cover = [&, w = w, h = h](int x, int y, int rw, int rh) {
                ASSERT_GE(rw, 0);
                ASSERT_GE(rh, 0);
                for (int yy = y; yy < y + rh; ++yy)
                    for (int xx = x; xx < x + rw; ++xx) {
                        ASSERT_TRUE(xx >= 0 && xx < w && yy >= 0 && yy < h) << xx << "," << yy;
                        ++covered[std::size_t(yy) * std::size_t(w) + std::size_t(xx)];
                    }
            };
            cover(l.x, l.y, l.w, l.h);
            for (const rt::Rect& b : rt::letterbox_bars(l, w, h)) cover(b.x, b.y, b.w, b.h);
            EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }))
                << w << "x" << h;
        }
}

TEST(ViewScale, ModesGoByTheirNamesBothWaysAndNoOtherNameIsOne) {
    for (ScaleMode m : {ScaleMode::Sharp, ScaleMode::Integer}) {
        ScaleMode back = m == ScaleMode::Sharp ? ScaleMode::Integer : ScaleMode::Sharp;
        EXPECT_TRUE(rt::scale_mode_from_name(rt::scale_mode_name(m), back));
        EXPECT_EQ(back, m);
    }
    EXPECT_STREQ(rt::scale_mode_name(ScaleMode::Sharp), "sharp");
    EXPECT_STREQ(rt::scale_mode_name(ScaleMode::Integer), "integer");
    for (const char* other : {"", "Sharp", "integer ", "smooth", "sharpen"}) {
        ScaleMode m = ScaleMode::Integer;
        EXPECT_FALSE(rt::scale_mode_from_name(other, m)) << other;
        EXPECT_EQ(m, ScaleMode::Integer) << other; // left as it was
    }
}

TEST(ViewScale, PointerPositionsMapThroughBarsAndScaleIntoTheView) {
    struct Case {
        const char* what;
        int out_w, out_h;
        ScaleMode mode;
        int window_w, window_h; // the window in its own units (half the pixels on a 2x high-DPI screen)
        double wx, wy;
        double vx, vy;
    };
    constexpr auto S = ScaleMode::Sharp, I = ScaleMode::Integer;
    const Case cases[] = {
        {"top-left bar clamps to the view's corner", 1366, 768, S, 1366, 768, 0, 0, 0, 0},
        {"bottom-right corner", 1366, 768, S, 1366, 768, 1365, 767, 959, 511},
        {"the middle", 1366, 768, S, 1366, 768, 683, 383, 480, 255},
        {"left bar, integer mode", 1366, 768, I, 1366, 768, 100, 300, 0, 172},
        {"right bar, integer mode", 1366, 768, I, 1366, 768, 1300, 300, 959, 172},
        {"2x: first pixel of the picture", 1920, 1080, S, 1920, 1080, 1, 28, 0, 0},
        {"2x: each view pixel is two screen pixels", 1920, 1080, S, 1920, 1080, 3, 29, 1, 0},
        {"2x: below the picture", 1920, 1080, S, 1920, 1080, 500, 1079, 250, 511},
        {"high-DPI window of half the units", 1366, 768, S, 683, 384, 341, 191, 479, 254},
        {"high-DPI, 2x picture", 1920, 1080, I, 960, 540, 480, 270, 480, 256},
        {"below 1x", 800, 600, S, 800, 600, 400, 300, 480, 256},
    };
    for (const Case& c : cases) {
        ViewLayout l = rt::view_layout(c.out_w, c.out_h, c.mode);
        rt::ViewPoint p = rt::view_point_from_window(c.wx, c.wy, l, c.window_w, c.window_h, c.out_w, c.out_h);
        EXPECT_EQ(p.x, c.vx) << c.what;
        EXPECT_EQ(p.y, c.vy) << c.what;
    }
}

// ---- pacing ---------------------------------------------------------------------------------------

namespace {

struct PacedRun {
    long long steps = 0, drawn = 0;
    int longest_drop = 0;            // most frames dropped in a row
    int longest_burst = 0;           // most steps run without waiting in between
    double step_cost, draw_cost;     // seconds a step takes, and a drawn frame on top
    double stall_at = -1, stall = 0; // one stall of the whole machine
};

// Runs the pacer against a clock that advances by what each step and frame costs.
void simulate(PacedRun& r, double seconds) {
    FramePacer pacer;
    double t = 0;
    int dropped = 0, burst = 0;
    while (t < seconds) {
        FramePacer::Decision d = pacer.next(t);
        if (!d.run) {
            ASSERT_GT(d.wait, 0);
            t += d.wait;
            burst = 0;
            continue;
        }
        ++r.steps;
        r.longest_burst = std::max(r.longest_burst, ++burst);
        if (d.draw)
            ++r.drawn, dropped = 0;
        else
            r.longest_drop = std::max(r.longest_drop, ++dropped);
        t += r.step_cost + (d.draw ? r.draw_cost : 0);
        if (r.stall_at >= 0 && t >= r.stall_at) t += r.stall, r.stall_at = -1;
    }
}

} // namespace

TEST(FramePacing, AFastMachineStepsAndDrawsSixtyTimesASecond) {
    PacedRun r{.step_cost = 0.0005, .draw_cost = 0.004};
    simulate(r, 10);
    EXPECT_NEAR(double(r.steps), 600, 1);
    EXPECT_EQ(r.drawn, r.steps);
}

TEST(FramePacing, SlowDrawingDropsFramesButKeepsSixtyStepsASecond) {
    PacedRun r{.step_cost = 0.0005, .draw_cost = 0.030}; // drawing alone takes two steps' time
    simulate(r, 10);
    EXPECT_NEAR(double(r.steps), 600, 2);
    EXPECT_GT(r.drawn, 250);
    EXPECT_LT(r.drawn, 400);
    EXPECT_LE(r.longest_drop, FramePacer::kMaxDropped);
}

TEST(FramePacing, PastTheBoundTheGameSlowsDownInsteadOfDroppingMore) {
    PacedRun r{.step_cost = 0.0005, .draw_cost = 0.200};
    simulate(r, 10);
    EXPECT_EQ(r.longest_drop, FramePacer::kMaxDropped);
    // One frame drawn for every kMaxDropped + 1 steps, so the steps follow the frames' rate.
    EXPECT_NEAR(double(r.steps) / double(r.drawn), FramePacer::kMaxDropped + 1, 0.15);
    EXPECT_LT(r.steps, 400);
}

TEST(FramePacing, AStallIsNotMadeUpInABurst) {
    PacedRun r{.step_cost = 0.0005, .draw_cost = 0.004, .stall_at = 3, .stall = 2};
    simulate(r, 10);
    // Straight after the stall: the steps the bound allows, and the one that fell due meanwhile.
    EXPECT_LE(r.longest_burst, FramePacer::kMaxDropped + 2);
    EXPECT_LE(r.longest_drop, FramePacer::kMaxDropped);
    // The two stalled seconds are let go, apart from the few steps the bound allows.
    EXPECT_NEAR(double(r.steps), 480, FramePacer::kMaxDropped + 2);
}

// A browser page asks once a display frame, at the display's rate, each frame a little early or late.
struct DisplayCase {
    const char* name;
    double hz;
    double jitter; // each frame's time is off by up to this, at random
    int uneven;    // how many frames may show their step late or early in 20 s (a display not quite
                   // at its rate slips a step now and then)
};

class DisplayPacing : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayPacing, SixtyStepsASecondShownEvenlyWhateverTheDisplaysRate) {
    const DisplayCase& c = GetParam();
    FramePacer pacer;
    pacer.pace_display_frames();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> off(-c.jitter, c.jitter);
    // Pictures come every display frame when the display is at most 60 Hz, else every hz / 60 frames.
    const int apart_least = std::max(1, int(c.hz / 60)),
              apart_most = std::max(1, int(std::ceil(c.hz / 60 - 1e-9)));
    long long steps = 0, drawn = 0;
    int uneven = 0, since_picture = 0;
    const int frames = int(c.hz * 20);
    for (int f = 0; f < frames; ++f) {
        const double t = f / c.hz + off(random);
        bool picture = false;
        for (FramePacer::Decision d = pacer.next(t); d.run; d = pacer.next(t))
            ++steps, drawn += d.draw, picture |= d.draw;
        ++since_picture;
        if (!picture) continue;
        if (steps > 1 && (since_picture < apart_least || since_picture > apart_most)) ++uneven;
        since_picture = 0;
    }
    EXPECT_NEAR(double(steps), 20 * 60, 2) << "neither slow motion nor fast";
    EXPECT_NEAR(double(drawn), 20 * std::min(60.0, c.hz), 2);
    EXPECT_LE(uneven, c.uneven);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, DisplayPacing,
    ::testing::Values(DisplayCase{"60hz", 60, 0.0002, 0}, DisplayCase{"59_94hz", 59.94, 0.0002, 2},
                      DisplayCase{"60_05hz", 60.05, 0.0002, 2}, DisplayCase{"75hz", 75, 0.0002, 0},
                      DisplayCase{"120hz", 120, 0.0002, 0}, DisplayCase{"144hz", 144, 0.0002, 0},
                      DisplayCase{"30hz", 30, 0.0002, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayPacing, AfterALongGapTheGameGoesOnFromWhereItWas) {
    FramePacer pacer;
    pacer.pace_display_frames();
    double t = 0;
    auto frame = [&] {
        int steps = 0;
        for (FramePacer::Decision d = pacer.next(t); d.run; d = pacer.next(t)) ++steps;
        t += 1.0 / 60;
        return steps;
    };
    for (int i = 0; i < 60; ++i) ASSERT_EQ(frame(), 1);
    // A hidden tab asks nothing for ten seconds, a stalled page for a fifth of one.
    for (double gap : {10.0, 0.2}) {
        t += gap;
        EXPECT_EQ(frame(), 1) << "no burst after a gap of " << gap << " s";
        for (int i = 0; i < 60; ++i) EXPECT_EQ(frame(), 1);
    }
    // A frame late by two steps' time (a busy night) is made up by dropping frames, as on the desktop.
    t += 2.0 / 60;
    EXPECT_EQ(frame(), 3);
}

TEST(FrameStats, EachStretchTellsSlowStepsInRealAndInCpuTime) {
    rt::PacedRun run;
    // One stretch: a step held up by the machine (long, little CPU), one slow on the CPU, one undrawn.
    for (long long i = 1; i <= rt::PacedRun::kStretch; ++i) {
        const double busy = i == 10 ? 0.030 : i == 20 ? 0.020 : 0.004;
        const double cpu = i == 20 ? 0.019 : 0.003;
        EXPECT_EQ(run.count(i != 30, busy, cpu), i == rt::PacedRun::kStretch) << i;
    }
    const std::string s = run.stretch_summary();
    EXPECT_NE(s.find("steps 1-600:"), std::string::npos) << s;
    EXPECT_NE(s.find("1 of 600 dropped"), std::string::npos) << s;
    EXPECT_NE(s.find("longest step 30.0 ms (3.0 ms of CPU), 2 over 16.7 ms (1 by CPU time)"),
              std::string::npos)
        << s;
    // The next stretch starts afresh; the whole run keeps the worst.
    run.count(true, 0.001, 0.001);
    EXPECT_NE(run.summary().find("longest step 30.0 ms"), std::string::npos) << run.summary();
}

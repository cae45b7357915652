// The picture a window without a GPU shows: after any run of frames, however little or much
// changed between them, the screen holds exactly what scaling the last frame afresh gives (whole
// multiples by nearest neighbour, the sharp scale's smooth step otherwise) with black bars, and the
// parts reported changed cover every pixel that changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/screen_picture.h"

namespace {

using rt::kViewH;
using rt::kViewW;

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    rt::ScreenPixels screen() { return {px.data(), w, h, w * 4}; }
};

// What the screen must show for `view`: scaled afresh, by a scaler of its own.
Picture expected(const std::vector<std::uint32_t>& view, int w, int h, const rt::ViewLayout& l) {
    Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), 0xff000000u)};
    std::uint32_t* at = p.px.data() + std::size_t(l.y) * std::size_t(w) + std::size_t(l.x);
    if (l.smooth) {
        rt::SharpScaler fresh;
        fresh.scale(view.data(), kViewW * 4, kViewW, kViewH, at, w * 4, l.w, l.h, l.whole, 1);
    } else {
        for (int y = 0; y < l.h; ++y)
            for (int x = 0; x < l.w; ++x)
                at[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                    view[std::size_t(y / l.whole) * kViewW + std::size_t(x / l.whole)];
    }
    return p;
}

std::uint32_t noise(std::uint32_t& seed) {
    return 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
}

TEST(ScreenPicture, OnlyChangedPartsAreWrittenAndTheScreenIsAlwaysTheWholeFrameScaled) {
    struct Screen {
        int w, h;
        rt::ScaleMode mode;
    } screens[] = {
        {960, 512, rt::ScaleMode::Sharp},     // a window at 1x: read back from the screen
        {1920, 1080, rt::ScaleMode::Sharp},   // 2x with bars above and below: the frame shown is kept
        {2880, 1536, rt::ScaleMode::Sharp},   // 3x
        {3840, 2160, rt::ScaleMode::Sharp},   // 4x, bars, shared out among threads when big
        {1366, 768, rt::ScaleMode::Sharp},    // smooth from 2x
        {2560, 1440, rt::ScaleMode::Sharp},   // smooth from 3x
        {800, 600, rt::ScaleMode::Sharp},     // smooth down from 1x
        {1280, 1024, rt::ScaleMode::Integer}, // 1x with bars all round
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const rt::ViewLayout l = rt::view_layout(s.w, s.h, s.mode);
        std::uint32_t seed = 99;
        std::vector<std::uint32_t> view(std::size_t(kViewW) * kViewH);
        for (auto& p : view) p = noise(seed);
        // The frames in turn, each a change of the one before.
        const struct {
            const char* what;
            std::function<void(std::vector<std::uint32_t>&)> change;
        } steps[] = {
            {"the first frame", [](auto&) {}},
            {"nothing changed", [](auto&) {}},
            {"one pixel at a tile's corner", [](auto& v) { v[std::size_t(16) * kViewW + 15] ^= 0x00ffffff; }},
            {"the last pixel of the view", [](auto& v) { v.back() ^= 0x00010101; }},
            {"a sprite in two tile rows, across tiles",
             [&](auto& v) {
                 for (int y = 100; y < 140; ++y)
                     for (int x = 333; x < 389; ++x)
                         v[std::size_t(y) * kViewW + std::size_t(x)] = noise(seed);
             }},
            {"tiles with one unchanged between them",
             [&](auto& v) {
                 for (int x : {40, 72, 104}) v[std::size_t(300) * kViewW + std::size_t(x)] = noise(seed);
             }},
            {"only the alpha byte", [](auto& v) { v[std::size_t(200) * kViewW + 500] &= 0x00ffffff; }},
            {"every pixel",
             [&](auto& v) {
                 for (auto& p : v) p = noise(seed);
             }},
        };
        rt::ScreenPicture picture;
        Picture screen{s.w, s.h,
                       std::vector<std::uint32_t>(std::size_t(s.w) * std::size_t(s.h), 0x12345678u)};
        Picture before = screen;
        bool first = true;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.change(view);
            const auto& changed = picture.show({view.data(), kViewW * 4}, screen.screen(), l, first);
            const Picture want = expected(view, s.w, s.h, l);
            std::size_t wrong = 0, uncovered = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const std::size_t i = std::size_t(y) * std::size_t(s.w) + std::size_t(x);
                    wrong += screen.px[i] != want.px[i];
                    if (screen.px[i] == before.px[i]) continue;
                    bool covered = false;
                    for (const rt::Rect& r : changed)
                        covered |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                    uncovered += !covered;
                }
            EXPECT_EQ(wrong, 0u) << "pixels unlike the frame scaled afresh";
            EXPECT_EQ(uncovered, 0u) << "changed pixels outside the parts reported";
            if (std::string(step.what) == "nothing changed") { EXPECT_TRUE(changed.empty()); }
            long long area = 0;
            for (const rt::Rect& r : changed) area += (long long)r.w * r.h;
            if (!first && std::string(step.what) != "every pixel") {
                EXPECT_LT(area, (long long)s.w * s.h / 20) << "a small change rewrote much of the screen";
            }
            before = screen;
            first = false;
        }
    }
}

TEST(ScreenPicture, ANewScreenOrPlaceGetsEverythingWritten) {
    std::vector<std::uint32_t> view(std::size_t(kViewW) * kViewH);
    std::uint32_t seed = 5;
    for (auto& p : view) p = noise(seed);
    const rt::Frame frame{view.data(), kViewW * 4};
    rt::ScreenPicture picture;
    // The same screen, first at one size and scale mode, then laid out otherwise, then handed over
    // as new (its pixels lost, as when the display uncovers a window): each time all of it is right.
    const int w = 1366, h = 768; // smooth when sharp, 1x when integer
    Picture screen{w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 0)};
    const struct {
        rt::ScaleMode mode;
        bool anew;
        bool scribbled;
    } turns[] = {{rt::ScaleMode::Sharp, true, false},
                 {rt::ScaleMode::Integer, false, false}, // 1x in the middle: a new layout
                 {rt::ScaleMode::Integer, true, true},   // the pixels lost, and said so
                 {rt::ScaleMode::Sharp, false, false}};
    for (const auto& t : turns) {
        SCOPED_TRACE(std::string(rt::scale_mode_name(t.mode)) + (t.anew ? ", anew" : ""));
        if (t.scribbled) std::fill(screen.px.begin(), screen.px.end(), 0xffabcdefu);
        const rt::ViewLayout l = rt::view_layout(w, h, t.mode);
        const auto& changed = picture.show(frame, screen.screen(), l, t.anew);
        EXPECT_EQ(screen.px, expected(view, w, h, l).px);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].w, w);
        EXPECT_EQ(changed[0].h, h);
    }
}

} // namespace

// The CPU's sharp scale gives the same pixels however its rows are shared out among threads: each
// run of rows starts its own repeated and blended rows afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/sharp_scale.h"

namespace {

TEST(SharpScale, RunsOfRowsOnAnyThreadsGiveThePixelsOfOnePass) {
    constexpr int kW = 960, kH = 512;
    std::vector<std::uint32_t> src(std::size_t(kW) * kH);
    std::uint32_t seed = 12345;
    for (auto& p : src) p = 0xff000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
    struct Case {
        int w, h, whole;
    };
    // Sizes of real screens' pictures, smooth from 1x, 2x and 3x, and a run cut inside repeated rows.
    const Case cases[] = {{1280, 682, 2}, {1366, 728, 2}, {2560, 1365, 3}, {2700, 1440, 3}, {800, 426, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " from " + std::to_string(c.whole) +
                     "x");
        const std::size_t n = std::size_t(c.w) * std::size_t(c.h);
        std::vector<std::uint32_t> one(n), cut(n);
        rt::SharpScaler scaler;
        scaler.scale(src.data(), kW * 4, kW, kH, one.data(), c.w * 4, c.w, c.h, c.whole, 1);
        for (int parts : {0, 3, 7, 16}) {
            std::fill(cut.begin(), cut.end(), 0u);
            scaler.scale(src.data(), kW * 4, kW, kH, cut.data(), c.w * 4, c.w, c.h, c.whole, parts);
            std::size_t first_wrong = n;
            for (std::size_t i = 0; i < n && first_wrong == n; ++i)
                if (cut[i] != one[i]) first_wrong = i;
            EXPECT_EQ(first_wrong, n)
                << parts << " runs: first wrong pixel at row " << first_wrong / std::size_t(c.w);
        }
    }
}

} // namespace

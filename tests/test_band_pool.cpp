// The band threads: every round works each of its bands exactly once, with that round's own work,
// however late a helper wakes and however many are woken. Rounds come back to back with work that
// lives only for its round, the way the compositor hands out frames.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "runtime/band_pool.h"

namespace {

TEST(BandPool, EachRoundWorksEveryBandOnceWithItsOwnWork) {
    constexpr int kRounds = 20000;
    int faults = 0;
    for (int round = 0; round < kRounds && faults == 0; ++round) {
        // A fresh count per round, gone when the round ends: a helper still working the round before
        // would touch a dead vector (the sanitizers see it) and leave this round's bands undone.
        const int bands = 1 + round % 16;
        std::vector<std::atomic<int>> worked(bands);
        const int tag = round;
        std::atomic<int> wrong_tag{0};
        const std::function<void(int)> work = [&, tag](int b) {
            if (tag != round) wrong_tag.fetch_add(1);
            worked[b].fetch_add(1);
        };
        // Every helper, or only a few of them woken (some rounds none but the caller).
        rt::bands_run(bands, work, round % 3 == 0 ? 0 : 1 + round % 5);
        for (int b = 0; b < bands; ++b) faults += worked[b].load() != 1;
        faults += wrong_tag.load();
        EXPECT_EQ(faults, 0) << "round " << round << " of " << bands << " bands";
    }
}

} // namespace

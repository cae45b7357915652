// The band threads: every round works each of its bands exactly once, with that round's own work,
// however late a helper wakes and however many are woken. Rounds come back to back with work that
// lives only for its round, the way the compositor hands out frames, and rounds left to work while
// the caller goes on end before the next begins.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "base/band_pool.h"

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

// Rounds set going and left: the caller goes on while the helpers work, and the round ends in
// bands_finish() or before the next round of either kind begins, with each band worked once by the
// round's own work (kept by the pool: the caller's copy is gone) and no band of the next begun
// before the last of it is done.
TEST(BandPool, StartedRoundsEndBeforeTheNextBeginsAndWorkEveryBandOnce) {
    constexpr int kRounds = 5000, kBands = 12;
    std::vector<std::atomic<int>> worked(kBands);
    std::atomic<int> done{0}, overlapped{0};
    int faults = 0;
    for (int round = 0; round < kRounds && faults == 0; ++round) {
        for (auto& w : worked) w.store(0);
        done.store(0);
        {
            std::function<void(int)> work = [&](int b) {
                worked[std::size_t(b)].fetch_add(1);
                done.fetch_add(1);
            };
            rt::bands_start(kBands, std::move(work), round % 4 == 0 ? 0 : 1 + round % 6);
        }
        // The next round, started or run, first ends this one.
        auto next = [&](int b) {
            (void)b;
            if (done.load() != kBands) overlapped.fetch_add(1);
        };
        if (round % 3 == 0) {
            rt::bands_finish();
        } else if (round % 3 == 1) {
            rt::bands_run(kBands, next);
        } else {
            rt::bands_start(kBands, next);
            rt::bands_finish();
        }
        for (auto& w : worked) faults += w.load() != 1;
        faults += overlapped.load();
        EXPECT_EQ(faults, 0) << "round " << round;
    }
    rt::bands_finish(); // harmless with no round under way
}

} // namespace

// The band threads: every round works each of its bands exactly once, with that round's own work,
// however late a helper wakes and however many are woken. Rounds come back to back with work that
// lives only for its round, the way the compositor hands out frames, and rounds left to work while
// the caller goes on end before the next begins. A pool the system gives fewer threads (or none)
// still works every band, a band that throws reaches the caller and leaves the pool usable, and the
// game's pool never has more threads than the CPUs it may use.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include <atomic>
#include <bit>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "base/band_pool.h"
#include "platform/system.h"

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

// Works a run, a started round and a run with few threads on `pool`; true when each worked every
// band exactly once.
bool works_every_band_once(rt::BandPool& pool) {
    constexpr int kBands = 24;
    bool ok = true;
    for (int way = 0; way < 3; ++way) {
        std::vector<std::atomic<int>> worked(kBands);
        auto work = [&](int b) { worked[std::size_t(b)].fetch_add(1); };
        if (way == 0) pool.run(kBands, work);
        if (way == 1) pool.start(kBands, work), pool.finish();
        if (way == 2) pool.run(kBands, work, 2);
        for (auto& w : worked) ok &= w.load() == 1;
    }
    return ok;
}

// A thread starter that lets the system start `allowed` threads, then refuses as a process limit
// in a container does.
rt::ThreadStarter refusing_after(int allowed, std::atomic<int>& asked) {
    return [allowed, &asked](std::function<void()> serve) {
        if (asked.fetch_add(1) >= allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(serve));
    };
}

TEST(BandPool, GoesOnWithTheThreadsTheSystemStartsAndSaysWhy) {
    struct Case {
        int helpers, allowed, threads; // asked for, let start, working (the caller's included)
        const char* said;              // in the shortfall, or null for none
    };
    const Case cases[] = {
        {6, 0, 1, "started 0 of 6 drawing threads"}, // not one: the caller works alone
        {6, 2, 3, "started 2 of 6 drawing threads"},
        {3, 3, 4, nullptr},
        {0, 0, 1, nullptr}, // none asked for (a build or machine with one thread)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.helpers << " asked, " << c.allowed << " allowed");
        std::atomic<int> asked{0};
        rt::BandPool pool(c.helpers, refusing_after(c.allowed, asked));
        EXPECT_EQ(pool.threads(), c.threads);
        if (c.said) {
            EXPECT_NE(pool.shortfall().find(c.said), std::string::npos) << pool.shortfall();
            EXPECT_NE(pool.shortfall().find("unavailable"), std::string::npos) << pool.shortfall();
        } else {
            EXPECT_EQ(pool.shortfall(), "");
        }
        EXPECT_TRUE(works_every_band_once(pool));
        // Asked for one more once the system refuses every start, it tries, is refused, says so and
        // keeps what it has.
        pool.resize(c.helpers + 1);
        EXPECT_EQ(pool.threads(), c.threads);
        EXPECT_NE(pool.shortfall(), "");
        EXPECT_TRUE(works_every_band_once(pool));
    }
}

TEST(BandPool, GrowsAndShrinksBetweenRounds) {
    rt::BandPool pool(1);
    for (int helpers : {5, 2, 0, 3}) {
        pool.resize(helpers);
        EXPECT_EQ(pool.threads(), helpers + 1);
        EXPECT_TRUE(works_every_band_once(pool)) << helpers << " helpers";
    }
}

// A band that throws: the round ends, the first exception comes out of the call that ends it, and
// the next round works every band as if nothing had happened.
TEST(BandPool, ABandThatThrowsReachesTheCallerAndLeavesThePoolUsable) {
    for (int helpers : {0, 1, 4}) {
        rt::BandPool pool(helpers);
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(testing::Message() << helpers << " helpers, way " << way);
            constexpr int kBands = 32;
            std::atomic<int> worked{0};
            auto work = [&](int b) {
                worked.fetch_add(1);
                if (b % 7 == 3) throw std::runtime_error("band " + std::to_string(b));
            };
            std::string caught;
            try {
                if (way == 0) {
                    pool.run(kBands, work);
                } else {
                    // A started round's exception waits for whoever ends it: finish(), or the next round.
                    pool.start(kBands, work);
                    if (way == 1)
                        pool.finish();
                    else
                        pool.run(kBands, [](int) {});
                }
            } catch (const std::runtime_error& e) { caught = e.what(); }
            EXPECT_EQ(caught.rfind("band ", 0), 0u) << "no exception reached the caller";
            EXPECT_GE(worked.load(), 1);
            EXPECT_LE(worked.load(), kBands);
            pool.finish(); // nothing left to throw
            EXPECT_TRUE(works_every_band_once(pool));
        }
    }
}

// The CPUs a process may use are those of its affinity mask, and the game's pool fitted to them
// keeps the band threads within them.
TEST(BandPool, ThreadsFitTheCpusTheProcessMayUse) {
#ifdef _WIN32
    DWORD_PTR all = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &all, &system));
    const DWORD_PTR one = all & ~(all - 1); // the lowest CPU allowed
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), one));
    const int cpus_pinned = rt::sys_usable_cpus();
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), all));
    EXPECT_EQ(cpus_pinned, 1);
    EXPECT_EQ(rt::sys_usable_cpus(), std::popcount(static_cast<unsigned long long>(all)));
#else
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int cpus_pinned = rt::sys_usable_cpus();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(cpus_pinned, 1);
    EXPECT_EQ(rt::sys_usable_cpus(), CPU_COUNT(&all));

#endif

    for (int cpus : {1, 2, 4}) {
        rt::bands_set_cpus(cpus);
        EXPECT_LE(rt::bands_threads(), cpus);
        std::atomic<int> worked{0};
        rt::bands_run(16, [&](int) { worked.fetch_add(1); });
        EXPECT_EQ(worked.load(), 16);
    }
    rt::bands_set_cpus(1);
    EXPECT_EQ(rt::bands_threads(), 1);
    rt::bands_set_cpus(rt::sys_usable_cpus());
}

} // namespace

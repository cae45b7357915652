// The night waves run by the level controller: allowances growing with the night, arrivals on the
// room border, replacements after kills, the debug mega, and the daylight departures.
#include <functional>
#include <map>
#include <set>

#include "game/flow/levelcontroller.h"
#include "test_enemies_fixture.h"

namespace {

constexpr int kNight = 180 * 60; // steps in a night at 60 steps per second

// Counts of every class after each step of a run (index = steps run - 1).
using Counts = std::vector<std::array<int, 3>>;

class WaveTest : public enemytest::EnemyTest {
  protected:
    obj_levelcontroller* lc = nullptr;
    int lcId = rt::noone;

    void SetUp() override {
        EnemyTest::SetUp();
        lc = rt::instance_create_layer<obj_levelcontroller>(0, 0, global.layerControl);
        if (!lc) GTEST_SKIP() << "the level controller is not registered in this build";
        lcId = lc->id;
        lc->gameOverTimer = 1e9; // no farmer in these rooms: keep the loss from ending the test
    }
    // Runs the dusk of night n: afterwards the night's step 0 (the dusk step itself) has run.
    void start_night(int n) {
        lc->dayNumber = n;
        lc->isDay = 1;
        lc->timeTillNextPhase = 1;
        step();
        ASSERT_EQ(lc->isDay, 0);
        ASSERT_EQ(lc->timeTillNextPhase, kNight);
    }
    int count(int c) const { return rt::instance_number(lc->enemyClass[size_t(c)]); }
    // Night steps elapsed since dusk (0 at the dusk step).
    int elapsed() const { return kNight - int(lc->timeTillNextPhase); }
    Counts run_night(int steps, const std::function<void(int)>& each = {}) {
        Counts out;
        for (int j = 1; j <= steps; ++j) {
            step();
            if (each) each(j);
            out.push_back({count(0), count(1), count(2)});
        }
        return out;
    }
};

int first_step_with(const Counts& counts, int c, int n) {
    for (std::size_t j = 0; j < counts.size(); ++j)
        if (counts[j][size_t(c)] >= n) return int(j) + 1;
    return -1;
}

int max_of(const Counts& counts, int c) {
    int m = 0;
    for (auto& row : counts) m = std::max(m, row[size_t(c)]);
    return m;
}

} // namespace

TEST_F(WaveTest, ControllerHoldsTheWaveTable) {
    EXPECT_EQ(lc->dayMax, 5);
    EXPECT_EQ(lc->enemyClass[0], par_enemy_peon::type);
    EXPECT_EQ(lc->enemyClass[1], par_enemy_hulk::type);
    EXPECT_EQ(lc->enemyClass[2], par_enemy_mega::type);
    const double slots[6][3] = {{0, 0, 0}, {6, 0, 0}, {8, 1, 0}, {10, 1, 0}, {15, 2, 0}, {15, 1, 2}};
    const double first[6][3] = {{0, 0, 0}, {10, 5, 5}, {10, 150, 5}, {10, 90, 5}, {10, 15, 5}, {10, 10, 120}};
    const double wait[6][3] = {{0, 0, 0}, {4, 10, 10}, {4, 10, 10}, {2, 15, 10}, {3, 10, 10}, {3, 5, 30}};
    for (int n = 1; n <= 5; ++n)
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << "night " << n << " class " << c);
            EXPECT_EQ(lc->enemySlots[n][c], slots[n][c]);
            EXPECT_EQ(lc->enemySpawnFirstAppear[n][c], first[n][c] * 60);
            EXPECT_EQ(lc->enemySpawnCheckTimeBase[n][c], wait[n][c] * 60);
        }
}

TEST_F(WaveTest, NightOneBringsPeonsAsTheNightAllows) {
    start_night(1);
    ASSERT_EQ(elapsed(), 0);
    const Counts counts = run_night(kNight - 1);
    EXPECT_EQ(max_of(counts, 1), 0);
    EXPECT_EQ(max_of(counts, 2), 0);
    // Not before 10 s, though the countdown ran out after 4 s; the first in the step after 10 s.
    EXPECT_EQ(first_step_with(counts, 0, 1), 601);
    // Six times the elapsed part of the night, rounded down, at least one.
    for (std::size_t j = 0; j < counts.size(); ++j) {
        const int allowed = std::max(1, int(6.0 * double(j + 1) / kNight));
        ASSERT_LE(counts[j][0], allowed) << "step " << j + 1;
    }
    EXPECT_EQ(first_step_with(counts, 0, 2), 3600);
    EXPECT_EQ(counts.back()[0], 5); // the full six would need the whole night
}

TEST_F(WaveTest, NightTwoAllowsItsHulkOnlyAfter150Seconds) {
    start_night(2);
    const Counts counts = run_night(kNight - 1);
    EXPECT_EQ(first_step_with(counts, 1, 1), 150 * 60 + 1);
    EXPECT_EQ(max_of(counts, 1), 1);
    EXPECT_EQ(max_of(counts, 2), 0);
    EXPECT_EQ(counts.back()[0], 7);
}

TEST_F(WaveTest, NightFiveHasOneMegaAtATimeFromTwoMinutes) {
    start_night(5);
    const Counts counts = run_night(kNight - 1);
    EXPECT_EQ(first_step_with(counts, 2, 1), 120 * 60 + 1);
    EXPECT_EQ(max_of(counts, 2), 1);
    EXPECT_EQ(max_of(counts, 1), 1);
    EXPECT_EQ(counts.back()[0], 14);
}

// From the dusk of night 2 to the dawn after night 5, days included, as the controller's clock runs.
// Each hulk-class arrival is one of two kinds at random, so which kinds show is the seed's doing.
TEST_F(WaveTest, TheLastNightsBringAllFiveKindsAndNeverTwoMegas) {
    start_night(2);
    std::set<int> seen;
    std::map<std::string, int> kinds;
    int maxMegas = 0;
    for (int s = 1; s <= 7 * kNight; ++s) {
        step();
        maxMegas = std::max(maxMegas, count(2));
        rt::with<par_enemy>([&](par_enemy& e) {
            if (seen.insert(e.id).second) ++kinds[e.type_name()];
        });
    }
    EXPECT_EQ(lc->dayNumber, 6);
    EXPECT_EQ(lc->isDay, 1);
    EXPECT_EQ(maxMegas, 1);
    for (const char* k : {"obj_enemy_peon", "obj_enemy_peon_planthunter", "obj_enemy_hulk",
                          "obj_enemy_hulk_shotgun", "obj_enemy_mega"})
        EXPECT_GT(kinds[k], 0) << k;
}

TEST_F(WaveTest, ArrivalsComeFromTheBorderWithTheirFlare) {
    start_night(4);
    std::set<int> seen;
    std::map<std::string, int> kinds;
    int arrivals = 0;
    run_night(kNight - 1, [&](int) {
        rt::with<par_enemy>([&](par_enemy& e) {
            if (!seen.insert(e.id).second) return;
            ++arrivals;
            ++kinds[e.type_name()];
            const bool onBorder = e.xstart == 0 || e.xstart == 960 || e.ystart == 0 || e.ystart == 512;
            EXPECT_TRUE(onBorder) << e.xstart << "," << e.ystart;
            bool flare = false;
            rt::with<obj_spawn_effect>(
                [&](obj_spawn_effect& f) { flare = flare || (f.x == e.xstart && f.y == e.ystart); });
            EXPECT_TRUE(flare);
        });
    });
    // 15 peon-class slots end at 14; two hulk slots never allow more than one (2 x 10799 / 10800 < 2).
    EXPECT_EQ(arrivals, 14 + 1);
    for (const char* k : {"obj_enemy_peon", "obj_enemy_peon_planthunter"}) EXPECT_GT(kinds[k], 0) << k;
}

TEST_F(WaveTest, AKilledAlienIsReplacedWhenItsCountdownAllows) {
    start_night(1);
    run_night(1000 - elapsed());
    ASSERT_EQ(count(0), 1); // allowance 1 until 60 s; the countdown ran out long ago
    rt::instance_destroy(par_enemy::type);
    step();
    ASSERT_EQ(elapsed(), 1001);
    ASSERT_EQ(count(0), 1); // answered in the very next step
    // Killed at once after arriving: the countdown of 4 s decides.
    rt::instance_destroy(par_enemy::type);
    const Counts counts = run_night(300);
    EXPECT_EQ(first_step_with(counts, 0, 1), 240);
}

TEST_F(WaveTest, KilledMegaReturnsThirtySecondsAfterItsArrival) {
    start_night(5);
    run_night(120 * 60 + 1);
    ASSERT_EQ(count(2), 1);
    rt::instance_destroy(par_enemy_mega::type);
    const Counts counts = run_night(2000);
    EXPECT_EQ(first_step_with(counts, 2, 1), 1800);
}

TEST_F(WaveTest, TheDebugMegaCountsAgainstItsClass) {
    start_night(5);
    global.debug = 1;
    lc->global_middle_pressed();
    ASSERT_EQ(count(2), 1);
    const int debugMega = rt::instance_find(par_enemy_mega::type, 0)->id;
    const Counts counts = run_night(kNight - 1);
    EXPECT_EQ(max_of(counts, 2), 1); // the night's single mega slot was already taken
    EXPECT_TRUE(rt::instance_exists(debugMega));
}

TEST_F(WaveTest, NoArrivalsByDay) {
    lc->isDay = 1;
    lc->timeTillNextPhase = 1e6;
    lc->enemySpawnCheckTime = {0, 0, 0};
    step(2000);
    EXPECT_EQ(rt::instance_number(par_enemy::type), 0);
}

// One chance in 201 per alien per step: a geometric life of 201 steps on average.
TEST_F(WaveTest, DaylightSendsAliensAwayAfterAbout201Steps) {
    lc->isDay = 1;
    lc->timeTillNextPhase = 1e6;
    const double money0 = lc->money;
    constexpr int kAliens = 1000;
    std::set<int> born;
    for (int i = 0; i < kAliens; ++i) {
        auto* e = make<obj_enemy_peon>(100 + (i % 700), 200 + (i % 200));
        born.insert(e->id);
    }
    double total = 0;
    int gone = 0, s = 0;
    while (gone < kAliens && s < 20000) {
        step();
        ++s;
        for (auto it = born.begin(); it != born.end();) {
            if (rt::instance_exists(*it)) {
                ++it;
                continue;
            }
            total += s;
            ++gone;
            it = born.erase(it);
        }
    }
    ASSERT_EQ(gone, kAliens);
    const double mean = total / kAliens;
    RecordProperty("meanLife", std::to_string(mean));
    // The standard error of the mean of 1000 lives is about 6.3 steps.
    EXPECT_GT(mean, 180);
    EXPECT_LT(mean, 222);
    EXPECT_EQ(lc->money, money0); // leaving pays nothing
}

TEST_F(WaveTest, ADepartingAlienLeavesABeamAboveItsFeet) {
    lc->isDay = 1;
    lc->timeTillNextPhase = 1e6;
    auto* e = make<obj_enemy_hulk>(400, 300);
    const int id = e->id;
    double x = 0, y = 0;
    for (int s = 0; s < 20000 && rt::instance_exists(id); ++s) {
        x = e->x, y = e->y;
        rt::audio_stop_all();
        step();
    }
    ASSERT_FALSE(rt::instance_exists(id));
    auto* beam = rt::first<obj_despawn_effect>();
    ASSERT_NE(beam, nullptr);
    EXPECT_NEAR(beam->x, x, 2);
    EXPECT_NEAR(beam->y, y - 30, 2);
    EXPECT_FALSE(rt::audio_is_playing(snd_cash));
}

// One game in the farm: phase lengths, dawn heal, win and loss, crates, night tint and debug keys.
#include "base/ds.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/par_enemy.h"
#include "game/farm/crates.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "test_flow_fixture.h"

namespace {

using flowtest::placed;

class LevelTest : public flowtest::GameTest {
  protected:
    void start_farm(bool withPlayer = true) {
        std::vector<rt::PlacedInstance> farm{placed("Control", "obj_levelcontroller", 0, 0)};
        if (withPlayer) farm.push_back(placed("Instances", "par_player", 480, 300));
        start(room_farm, &farm);
    }
    obj_levelcontroller* lc() { return rt::first<obj_levelcontroller>(); }
    par_player* player() { return rt::first<par_player>(); }
    // Keeps the farmer alive through long runs: the aliens are removed before every step.
    void safe_steps(long long n) {
        for (long long i = 0; i < n; ++i) {
            rt::with<par_enemy>([](par_enemy& e) { rt::instance_destroy(&e); });
            step();
        }
    }
};

TEST_F(LevelTest, FiveDaysAndNightsOfEqualLengthThenTheWinSixSecondsIntoDaySix) {
    start_farm();
    const long long phase = (long long)sec(180);
    ASSERT_EQ(phase, 10800);
    global.playerday = 4; // from an earlier lost game: a win must leave it alone
    for (int k = 1; k <= 10; ++k) {
        safe_steps(phase - 1);
        ASSERT_NE(lc(), nullptr);
        bool dawnNext = k % 2 == 0;
        EXPECT_EQ(lc()->isDay, dawnNext ? 0 : 1) << "one step before phase change " << k;
        EXPECT_EQ(lc()->timeTillNextPhase, 1);
        player()->hp = 1;
        player()->showHealth = 0;
        safe_steps(1);
        EXPECT_EQ(lc()->isDay, dawnNext ? 1 : 0) << "phase change " << k;
        EXPECT_EQ(lc()->dayNumber, 1 + k / 2);
        EXPECT_EQ(lc()->timeTillNextPhase, phase);
        // Every dawn heals, the winning one too; a dusk does not.
        EXPECT_EQ(player()->hp, dawnNext ? player()->hpMax : 1) << "phase change " << k;
        if (dawnNext) {
            EXPECT_GE(player()->showHealth, 479); // the farmer's own Step may count it down once
        }
    }
    EXPECT_EQ(lc()->alarm[1], sec(6));
    lc()->money = 123.5;
    safe_steps((long long)sec(6) - 1);
    EXPECT_EQ(rt::room(), room_farm);
    EXPECT_EQ(global.playercash, 0);
    safe_steps(1);
    EXPECT_EQ(rt::room(), room_youwin);
    EXPECT_EQ(global.playercash, 123.5);
    EXPECT_EQ(global.playerday, 4);
}

struct LossCase {
    const char* name;
    double dayNumber, isDay;
};

TEST_F(LevelTest, LossTwoSecondsAfterThePlayerVanishesCountsMoneyEarnedMeanwhile) {
    for (LossCase c : {LossCase{"day 1", 1, 1}, LossCase{"night 3", 3, 0}}) {
        SCOPED_TRACE(c.name);
        start_farm();
        steps(30);
        lc()->dayNumber = c.dayNumber;
        lc()->isDay = c.isDay;
        rt::instance_destroy(player());
        steps(60);
        lc()->money += 15.25; // paid out after the farmer fell
        steps((long long)sec(2) - 61);
        EXPECT_EQ(rt::room(), room_farm);
        EXPECT_EQ(global.playerday, 0);
        step();
        EXPECT_EQ(rt::room(), room_gameover);
        EXPECT_EQ(global.playerday, c.dayNumber);
        EXPECT_EQ(global.playercash, 15.25);
        rt::world_shutdown();
        global = Globals{};
    }
}

// The win alarm runs before End Step; a loss timer running out later in the same step must not
// turn the win into a loss.
TEST_F(LevelTest, AWinAndALossInTheSameStepIsAWin) {
    start_farm();
    rt::instance_destroy(player());
    lc()->gameOverTimer = 10;
    lc()->alarm[1] = 10;
    lc()->money = 40;
    steps(10);
    EXPECT_EQ(rt::room(), room_youwin);
    EXPECT_EQ(global.playercash, 40);
    EXPECT_EQ(global.playerday, 0);
}

TEST_F(LevelTest, CratesAreRestockedAtTheirSlotsUntilATypeIsMaxedOut) {
    start_farm();
    step();
    auto* c = lc();
    for (int t = 1; t <= 4; ++t) {
        auto* crate = static_cast<obj_crate*>(rt::find(c->upgradeBox[t]));
        ASSERT_NE(crate, nullptr) << t;
        EXPECT_EQ(crate->weaponType, t);
        EXPECT_EQ(crate->xstart, c->upgradeBoxXpos[t]);
        EXPECT_EQ(crate->ystart, -40);
    }
    auto* health = rt::find(c->healthBox);
    auto* ammo = rt::find(c->ammoBox);
    ASSERT_TRUE(health && ammo);
    EXPECT_TRUE(health->is<obj_healthbox>() && ammo->is<obj_ammobox>());
    EXPECT_EQ(health->xstart, 620);
    EXPECT_EQ(health->ystart, -400);
    EXPECT_EQ(ammo->xstart, 680);
    EXPECT_EQ(ammo->ystart, -40);

    // A bought crate is replaced in the next step; a maxed type is not.
    int old1 = c->upgradeBox[1], old2 = c->upgradeBox[2];
    rt::instance_destroy(old1);
    rt::instance_destroy(old2);
    player()->gunLevel[2] = 2;
    step();
    EXPECT_NE(c->upgradeBox[1], old1);
    EXPECT_TRUE(rt::instance_exists(c->upgradeBox[1]));
    EXPECT_FALSE(rt::instance_exists(c->upgradeBox[2]));

    // Without a farmer only the health and ammunition crates come back.
    rt::instance_destroy(player());
    rt::instance_destroy(c->upgradeBox[3]);
    rt::instance_destroy(c->healthBox);
    rt::instance_destroy(c->ammoBox);
    step();
    EXPECT_FALSE(rt::instance_exists(c->upgradeBox[3]));
    EXPECT_TRUE(rt::instance_exists(c->healthBox));
    EXPECT_TRUE(rt::instance_exists(c->ammoBox));
    EXPECT_EQ(rt::find(c->healthBox)->ystart, -400);
}

// A tint value `frames` frames after it began moving from `from` toward `to` at 0.001 a frame:
// exactly on the line until it reaches the bound, then at most one step past it.
void expect_ramp(double v, double from, double to, int frames) {
    double sign = to > from ? 1 : -1, line = from + sign * 0.001 * frames;
    if (sign * (to - line) > 1e-9)
        EXPECT_NEAR(v, line, 1e-9);
    else
        EXPECT_TRUE(sign * (v - to) >= -1e-9 && sign * (v - to) <= 0.001 + 1e-9) << v;
}

TEST_F(LevelTest, NightFilterDarkensAndTurnsBlueAtDuskAndClearsAtDawn) {
    start_farm();
    steps(10);
    EXPECT_NEAR(lc()->nightAlpha, 0.1, 1e-12); // the first morning starts below the day level
    EXPECT_EQ(lc()->colorShift, 0);
    EXPECT_EQ(lc()->nightColor, 65535);
    lc()->timeTillNextPhase = 1;
    int frames = 0;
    for (int check : {1, 500, 650, 1000, 1300}) {
        safe_steps(check - frames);
        frames = check;
        SCOPED_TRACE(frames);
        EXPECT_EQ(lc()->isDay, 0);
        expect_ramp(lc()->nightAlpha, 0.1, 0.75, frames);
        expect_ramp(lc()->colorShift, 0, 1, frames);
        EXPECT_EQ(lc()->nightColor, rt::merge_color(65535, 16711680, lc()->colorShift));
        if (frames == 500) {
            EXPECT_EQ(lc()->nightColor, 127 + 127 * 256 + 127 * 65536); // halfway grey
        }
    }
    EXPECT_EQ(lc()->nightColor, 16711680);
    EXPECT_LE(lc()->nightAlpha, 0.751 + 1e-9);

    lc()->timeTillNextPhase = 1;
    double a0 = lc()->nightAlpha, s0 = lc()->colorShift;
    frames = 0;
    for (int check : {1, 300, 600, 1000, 1200}) {
        safe_steps(check - frames);
        frames = check;
        SCOPED_TRACE(frames);
        EXPECT_EQ(lc()->isDay, 1);
        expect_ramp(lc()->nightAlpha, a0, 0.15, frames);
        expect_ramp(lc()->colorShift, s0, 0, frames);
    }
    EXPECT_GE(lc()->nightAlpha, 0.149 - 1e-9); // later mornings keep the day filter at 0.15
    EXPECT_LE(lc()->nightAlpha, 0.15 + 1e-9);
    EXPECT_EQ(lc()->nightColor, 65535);
}

TEST_F(LevelTest, DebugKeysAndMiddleButtonOnlyWorkWithDebugOn) {
    start_farm();
    step();
    const int firstId = lc()->id;
    auto middle_click = [&] {
        rt::input_mouse_down(rt::mb_middle);
        step();
        rt::input_mouse_up(rt::mb_middle);
    };
    for (char k : {'C', 'R', 'T'}) press_key(rt::ord(k));
    middle_click();
    EXPECT_EQ(lc()->id, firstId);
    EXPECT_EQ(lc()->money, 0);
    EXPECT_EQ(lc()->dayNumber, 1);
    EXPECT_EQ(lc()->timeTillNextPhase, sec(180) - 5);
    EXPECT_EQ(rt::instance_number(obj_enemy_mega::type), 0);

    global.debug = 1;
    press_key(rt::ord('C'));
    EXPECT_EQ(lc()->money, 1000);
    press_key(rt::ord('T')); // five steps left, counted down once in the same step
    EXPECT_EQ(lc()->dayNumber, 5);
    EXPECT_EQ(lc()->timeTillNextPhase, 4);
    middle_click();
    EXPECT_EQ(rt::instance_number(obj_enemy_mega::type), 1);
    press_key(rt::ord('R'));
    ASSERT_NE(lc(), nullptr);
    EXPECT_NE(lc()->id, firstId);
    EXPECT_EQ(lc()->money, 0);
    EXPECT_EQ(lc()->dayNumber, 1);
}

TEST_F(LevelTest, CleanUpFreesThePlantGrid) {
    start_farm();
    int grid = global.plantGrid;
    EXPECT_EQ(rt::ds_grid_width(grid), 30);
    int before = rt::ds_grid_count();
    quit_farm();
    EXPECT_EQ(rt::room(), room_menu);
    EXPECT_EQ(rt::ds_grid_count(), before - 1);
}

} // namespace

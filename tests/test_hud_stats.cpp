// The money and day line and the clock of the farm.
#include "game/flow/hud.h"
#include "game/flow/levelcontroller.h"
#include "test_flow_fixture.h"
#include "world/draw_self.h"

namespace {

using flowtest::placed;

TEST(HudText, MoneyHasTwoDecimalsAndAtLeastFourPlacesBeforeThePoint) {
    struct Case {
        double money;
        const char* text;
    };
    // After the dollar sign come at least seven characters: four places, the point and two
    // decimals. So 5 is padded with three spaces, the minus of -11 uses up a place, and a larger
    // sum widens the text. 98765432.125 is exact as a double and must round up to .13, where
    // rounding halves to even would give .12.
    for (Case c : {Case{0, "$   0.00"}, Case{5, "$   5.00"}, Case{1234.5, "$1234.50"},
                   Case{98765432.125, "$98765432.13"}, Case{-11, "$ -11.00"}}) {
        EXPECT_EQ(hud_money_text(c.money), c.text) << c.money;
    }
    EXPECT_EQ(hud_day_text(3), "Day 3");
}

class HudTest : public flowtest::GameTest {
  protected:
    // A farm of just the three instances the HUD needs, placed by hand: the controller holding
    // money, day and phase, a player, and the clock that is handed to the drawing calls.
    void start_farm() {
        std::vector<rt::PlacedInstance> farm{placed("Control", "obj_levelcontroller", 0, 0),
                                             placed("Instances", "par_player", 480, 300),
                                             placed("Instances", "obj_clock", 520, 36)};
        start(room_farm, &farm);
    }
    // The text lines scr_draw_stats draws, as "x y text".
    std::vector<std::string> stats_lines() {
        // The log is cleared first and recorded around this one call, so it holds nothing but the
        // stats.
        rt::draw_log_clear();
        rt::draw_log_enable(true);
        scr_draw_stats(*rt::first<obj_clock>());
        rt::draw_log_enable(false);
        std::vector<std::string> out;
        std::string log = rt::draw_log();
        // Steps past each "text " and cuts at the line's end: "text 750 -4 $   5.00" becomes "750
        // -4 $   5.00".
        for (std::size_t p = 0; (p = log.find("text ", p)) != std::string::npos; p += 5)
            out.push_back(log.substr(p + 5, log.find('\n', p) - p - 5));
        return out;
    }
};

TEST_F(HudTest, ThreePassesByDayAndNoLightEdgeByNight) {
    start_farm();
    auto* lc = rt::first<obj_levelcontroller>();
    lc->money = 5;
    EXPECT_EQ(stats_lines(),
              (std::vector<std::string>{"750 -4 $   5.00", "750 -3 $   5.00", "750 -1 $   5.00",
                                        "220 -4 Day 1", "220 -3 Day 1", "220 -1 Day 1"}));
    // What it leaves behind for the next drawer.
    EXPECT_EQ(rt::draw_state().colour, 32768);
    EXPECT_EQ(rt::draw_state().valign, rt::fa_middle);
    EXPECT_EQ(rt::draw_state().halign, rt::fa_left);
    EXPECT_EQ(rt::draw_state().font, -1);
    // By night the pass at y -4 drops out, and those at -3 and -1 stay where they were.
    lc->isDay = 0;
    EXPECT_EQ(stats_lines(), (std::vector<std::string>{"750 -3 $   5.00", "750 -1 $   5.00", "220 -3 Day 1",
                                                       "220 -1 Day 1"}));
}

TEST_F(HudTest, TextsSitInsideTheViewWithTheDayEndingAt220) {
    start_farm();
    canvas_open();
    rt::first<obj_levelcontroller>()->money = 1234.5;
    rt::draw_clear(0);
    // Taken after the clear and before the texts, so the bounds below cover the texts alone.
    auto blank = pixels();
    scr_draw_stats(*rt::first<obj_clock>());
    auto b = flowtest::diff_bounds(blank, pixels());
    ASSERT_GT(b.count, 0);
    EXPECT_GE(b.t, 0);
    EXPECT_LE(b.b, 60);
    EXPECT_NEAR(b.r, 750 + 8 * 16, 4); // "$1234.50": eight 16-px glyphs from x 750
    EXPECT_NEAR(b.l, 220 - 5 * 16, 4); // "Day 1" is right-aligned on x 220
}

TEST(HudClock, HandAngleFallsFrom540To180OverAPhase) {
    // The angle falls evenly with the time left, by 2 for each unit given to sec: 180 + 2 * 90 =
    // 360. From 540 to 180 is one full turn.
    EXPECT_DOUBLE_EQ(clock_hand_angle(sec(180)), 540);
    EXPECT_DOUBLE_EQ(clock_hand_angle(sec(90)), 360);
    EXPECT_DOUBLE_EQ(clock_hand_angle(0), 180);
    // The first frame of a phase points (nearly) as the last one of the phase before.
    EXPECT_NEAR(std::fmod(clock_hand_angle(sec(180)), 360), std::fmod(clock_hand_angle(1), 360), 0.05);
}

TEST_F(HudTest, TheDrawnHandTurnsClockwiseFromNineOClock) {
    start_farm();
    canvas_open();
    auto& clock = *rt::first<obj_clock>();
    auto* lc = rt::first<obj_levelcontroller>();
    rt::draw_clear(0);
    rt::draw_self(clock);
    // The face without a hand, so that what differs from it later is the hand.
    auto face = pixels();
    struct Case {
        double left;   // steps left in the phase
        double dx, dy; // direction the hand should point (screen y down)
    };
    // By the angles above, 540 points left, 450 up, 360 right and 270 down: clockwise as the time
    // runs out.
    for (Case c : {Case{sec(180), -1, 0}, Case{sec(135), 0, -1}, Case{sec(90), 1, 0}, Case{sec(45), 0, 1}}) {
        SCOPED_TRACE(c.left);
        lc->timeTillNextPhase = c.left;
        rt::draw_clear(0);
        scr_draw_clock(clock);
        auto b = flowtest::diff_bounds(face, pixels());
        ASSERT_GT(b.count, 0);
        double ux = b.cx - clock.x, uy = b.cy - clock.y;
        // The dot product over the length is the cosine between the hand and the expected
        // direction; 0.9 allows about 26 degrees.
        EXPECT_GT((ux * c.dx + uy * c.dy) / std::hypot(ux, uy), 0.9) << ux << " " << uy;
    }
    // Without a level controller only the face is drawn.
    rt::instance_destroy(lc);
    rt::draw_clear(0);
    scr_draw_clock(clock);
    EXPECT_EQ(flowtest::diff_bounds(face, pixels()).count, 0);
}

} // namespace

// The loss and win screens after a real game ending.
#include "game/flow/endscreens.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "test_flow_fixture.h"

namespace {

using flowtest::placed;

// Plays the farm to a loss or a win, then checks the ending screen twice: its text through the
// draw log, and its placement through pixels on a software canvas. The log must be taken right
// after the room change, because it covers a single step.
class EndScreenTest : public flowtest::GameTest {
  protected:
    void start_farm() {
        std::vector<rt::PlacedInstance> farm{placed("Control", "obj_levelcontroller", 0, 0),
                                             placed("Instances", "par_player", 480, 300)};
        start(room_farm, &farm);
    }
    // The log of the next whole step's drawing (the first frame of a fresh room).
    std::string next_frame_log() {
        rt::draw_log_clear();
        rt::draw_log_enable(true);
        step();
        rt::draw_log_enable(false);
        return rt::draw_log();
    }
    // Each string is expected three times, 1, 2 and 4 pixels below `y`: for y 120 the log needs
    // lines at 121, 122 and 124. The closing newline stops a longer text from matching.
    void expect_passes(const std::string& log, int x, int y, const std::string& text) {
        for (int dy : {1, 2, 4}) {
            std::string line = "text " + std::to_string(x) + " " + std::to_string(y + dy) + " " + text + "\n";
            EXPECT_NE(log.find(line), std::string::npos) << line;
        }
    }
};

TEST_F(EndScreenTest, ALossAtNightShowsTheDayBeforeAndTheCash) {
    start_farm();
    auto* lc = rt::first<obj_levelcontroller>();
    lc->dayNumber = 3;
    lc->isDay = 0; // night 3 follows day 3
    lc->money = 42.5;
    // Removing the farmer starts the loss countdown; sec(2) is 120 steps, so the loop ends just as
    // the room changes.
    rt::instance_destroy(rt::first<par_player>());
    steps((long long)sec(2));
    ASSERT_EQ(rt::room(), room_gameover);
    std::string log = next_frame_log();
    expect_passes(log, 480, 120, "GAME OVER!");
    expect_passes(log, 480, 180, "You made it to Day 3");
    expect_passes(log, 480, 240, "With $42.50");
    EXPECT_EQ(rt::draw_state().halign, rt::fa_center); // set by the button, drawn first

    canvas_open();
    rt::draw_clear(0);
    auto blank = pixels();
    // Only this object's draw() runs here, without the button that would set the alignment, so the
    // test sets it.
    rt::draw_set_halign(rt::fa_center);
    rt::first<obj_gameover>()->draw();
    auto ink = flowtest::diff_bounds(blank, pixels());
    EXPECT_NEAR((ink.l + ink.r) / 2.0, 480, 8);
    EXPECT_GE(ink.t, 120);
    EXPECT_LE(ink.b, 300);
}

TEST_F(EndScreenTest, ALossBeforeAnyMoneyShowsAPlainZero) {
    // No room is started: both text functions read these globals directly.
    global.playerday = 1;
    global.playercash = 0;
    EXPECT_EQ(gameover_cash_text(), "With $0");
    EXPECT_EQ(gameover_day_text(), "You made it to Day 1");
}

TEST_F(EndScreenTest, AWinShowsThePaycheckAndKeepsTheLastLostDay) {
    start_farm();
    global.playerday = 2; // from an earlier lost game
    auto* lc = rt::first<obj_levelcontroller>();
    lc->money = 1500;
    // The win alarm runs out in the next step, which skips the six-second wait after the last
    // dawn.
    lc->alarm[1] = 1;
    step();
    ASSERT_EQ(rt::room(), room_youwin);
    EXPECT_EQ(global.playerday, 2);
    std::string log = next_frame_log();
    for (const char* line :
         {"AMAZING!!! YOU DID IT!", "With their leaders defeated", "the aliens leave you in peace forever,",
          "just in time for the weekend!", " Well done!"}) {
        // Any position matches, but the leading space and the newline pin the whole text; " Well
        // done!" therefore needs two spaces before it.
        EXPECT_NE(log.find(std::string(" ") + line + "\n"), std::string::npos) << line;
    }
    expect_passes(log, 480, 350, "Friday Paycheck: $1500");

    canvas_open();
    rt::draw_clear(0);
    auto blank = pixels();
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    rt::first<obj_youwin>()->draw();
    auto ink = flowtest::diff_bounds(blank, pixels());
    EXPECT_NEAR((ink.l + ink.r) / 2.0, 480, 8); // ink, not glyph cells: within half a glyph
    // Columns 0 and 959 must stay blank, which shows that the widest line is not cut off at either
    // edge.
    EXPECT_GT(ink.l, 0);
    EXPECT_LT(ink.r, 959);
    EXPECT_LE(ink.b, 400); // the paycheck ends above the button at y 430
}

} // namespace

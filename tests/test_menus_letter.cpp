// The grandfather's letter and the credits.
#include "audio/mixer.h"
#include "game/menus/buttons.h"
#include "game/menus/letter.h"
#include "game/presentation/sound.h"
#include "test_flow_fixture.h"
#include "world/draw_self.h"

namespace {

class LetterTest : public flowtest::GameTest {};

// Each step leaves 95% of the distance, so after n steps the gap is the first one times 0.95^n.
// After one step x is 328 + 832 * 0.95 = 1118.4 and y is 20 - 220 * 0.95 = -189.
TEST_F(LetterTest, PageOneEasesInByFivePercentOfTheGapAndPlaysThePageSound) {
    start(room_intro);
    auto* page = rt::first<obj_intro>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(rt::audio_is_playing(snd_page));
    EXPECT_EQ(page->targetX, 328);
    EXPECT_EQ(page->targetY, 20);
    EXPECT_EQ(page->x, 960 + 200);
    EXPECT_EQ(page->y, -200);
    int done = 0;
    for (int n : {1, 10, 60, 200}) {
        // The counts in the list are totals since the start, so only the steps still missing are
        // run.
        steps(n - done);
        done = n;
        SCOPED_TRACE(n);
        double shrink = std::pow(0.95, n);
        EXPECT_NEAR(page->x - 328, (1160 - 328) * shrink, 1e-6);
        EXPECT_NEAR(page->y - 20, (-200 - 20) * shrink, 1e-6);
    }
}

TEST_F(LetterTest, PageTwoStaysPutAndPlaysThePageSound) {
    start(room_intro1);
    auto* page = rt::first<obj_intro1>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(rt::audio_is_playing(snd_page));
    steps(5);
    EXPECT_EQ(page->x, 328);
    EXPECT_EQ(page->y, 20);
    // rfind limited to position 0 can match only at the start, which makes it a test for a prefix.
    EXPECT_EQ(page->text.rfind(" (cont.)", 0), 0u);
}

// Text keeps this many clear pixels from the edge of the paper it is written on.
constexpr int kMargin = 6;

// The sheet is drawn alone and captured, then the page draws itself over it; what differs is the
// text, and its bounds are measured against the sheet.
TEST_F(LetterTest, BothPagesKeepTheirTextInsideTheSheet) {
    const rt::Sprite& sheet = rt::sprite_get(spr_letter);
    for (int room : {room_intro, room_intro1}) {
        SCOPED_TRACE(room);
        start(room);
        // After 300 steps the first gap of 832 pixels has shrunk to less than a thousandth of a
        // pixel.
        steps(300); // page one settled
        canvas_open();
        rt::Instance* page = rt::first(room == room_intro ? obj_intro::type : obj_intro1::type);
        rt::draw_clear(0);
        rt::draw_self(*page);
        auto paper = pixels();
        page->draw();
        auto ink = flowtest::diff_bounds(paper, pixels());
        ASSERT_GT(ink.count, 0);
        // The paper's outermost columns and rows (the last ones are its shaded edge).
        const int left = int(std::floor(page->x)) - sheet.xorigin,
                  top = int(std::floor(page->y)) - sheet.yorigin;
        // Both are the last pixel inside the sheet, hence the -1; the ink bounds are inclusive
        // too.
        const int right = left + sheet.width - 1, bottom = top + sheet.height - 1;
        EXPECT_GE(ink.l - left, kMargin);
        EXPECT_GE(right - ink.r, kMargin) << "a line runs up to the right edge of the sheet";
        EXPECT_GE(ink.t - top, kMargin);
        EXPECT_GE(bottom - ink.b, kMargin) << "the text runs off the bottom of the sheet";
        // Canvas and world are both closed before the loop starts the other room and opens them
        // afresh.
        canvas_close();
        rt::world_shutdown();
    }
}

// Every caption of every screen, and the volume read-outs at every volume, keep clear of their
// button's edges.
TEST_F(LetterTest, ButtonCaptionsKeepTheirTextInsideTheButton) {
    canvas_open();
    // Measures one button: the plate alone, then the button's own draw over it, and the ink that
    // was added must keep kMargin from all four edges.
    auto inside = [&](ButtonBase& b) {
        SCOPED_TRACE(b.buttonText);
        const rt::Sprite& plate = rt::sprite_get(int(b.sprite_index));
        rt::draw_clear(0);
        rt::draw_self(b);
        auto bare = pixels();
        b.draw();
        auto ink = flowtest::diff_bounds(bare, pixels());
        ASSERT_GT(ink.count, 0);
        // An instance's position is that of its sprite's origin, so the origin is taken off to
        // reach the top-left corner of the plate.
        const int left = int(std::floor(b.x)) - plate.xorigin, top = int(std::floor(b.y)) - plate.yorigin;
        EXPECT_GE(ink.l - left, kMargin);
        EXPECT_GE(left + plate.width - 1 - ink.r, kMargin);
        EXPECT_GE(ink.t - top, kMargin);
        EXPECT_GE(top + plate.height - 1 - ink.b, kMargin);
    };
    int buttons = 0;
    for (int room : {room_menu, room_credits, room_intro, room_intro1, room_gameover, room_youwin}) {
        SCOPED_TRACE(room);
        start(room);
        step(); // the volume read-outs write their captions in their first step
        for (int type : {obj_button::type, obj_volumebutton::type, obj_soundbutton::type})
            rt::with(type, [&](rt::Instance& i) {
                inside(static_cast<ButtonBase&>(i));
                ++buttons;
            });
        rt::world_shutdown();
    }
    // Without this, rooms that held no buttons would let the test pass with nothing measured.
    EXPECT_GE(buttons, 10);
    start(room_menu);
    auto* music = rt::first<obj_volumebutton>();
    ASSERT_NE(music, nullptr);
    // Twenty steps down and forty up. At 0.05 a step, 15 bring 0.75 to 0 and 25 more reach 1.25,
    // so both ends are met and pressed against, with each value between them drawn on the way.
    for (int n = 0; n < 60; ++n) {
        n < 20 ? scr_vol_music_down(*music) : scr_vol_music_up(*music);
        // The caption is written in the step, so measuring before it would check the previous
        // volume.
        step();
        inside(*music);
    }
}

// The greeting must be the very first text of page one, while the controls may be explained on
// either page, so both are joined for that search.
TEST_F(LetterTest, PageOneOpensWithTheGreeting) {
    EXPECT_EQ(std::string(kLetterPage1).rfind("Dear Grandson and/or Granddaughter,", 0), 0u);
    // Every control the game has is explained somewhere in the letter.
    std::string all = std::string(kLetterPage1) + kLetterPage2;
    for (const char* word : {"W, A, S and D", "right mouse button", "seed bin", "water barrel", "sell bin",
                             "1 to 4", "left mouse button", "Space"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
}

// Headings and rulers are pinned by index, so adding or removing a line means moving these numbers
// along with the count of 24.
TEST_F(LetterTest, CreditsHaveTwentyFourLinesWithTheirRulersAndHeadings) {
    const auto& lines = credit_lines();
    ASSERT_EQ(lines.size(), 24u);
    for (int i : {0, 4, 8}) EXPECT_EQ(lines[std::size_t(i)], std::string(79, '-') + " ");
    EXPECT_EQ(lines[12], std::string(82, '='));
    EXPECT_EQ(lines[13], " ");
    EXPECT_EQ(lines[19], " ");
    EXPECT_EQ(lines[15], "- CHIPTUNE -");
    EXPECT_EQ(lines[20], "- ACUOUSTIC -");
    for (const auto& l : lines) EXPECT_LE(l.size(), 140u) << l;
    std::string all;
    // The newline between lines keeps a name from being found across two of them: each package
    // name must stand whole on one line.
    for (const auto& l : lines) all += l + "\n";
    // Every font package the game loads is credited.
    rt::GameDef game = nightacre_game();
    for (const auto& def : game.fonts) EXPECT_NE(all.find(def.package), std::string::npos) << def.package;
    for (const char* source : {"OFL", "BSD", "Nightacre team"})
        EXPECT_NE(all.find(source), std::string::npos) << source;
}

// The parchment's inner ruled line, 13 px in from every edge of the room.
constexpr int kParchmentRule = 13;

// Checks the positions in three ways: from the log of draw calls, from each line's ink drawn
// alone, and from the ink of the whole block.
TEST_F(LetterTest, CreditsSpreadOverTheParchmentOneLineApartInsideItsRule) {
    start(room_credits);
    auto* credit = rt::first<obj_credit>();
    ASSERT_NE(credit, nullptr);
    rt::draw_log_clear();
    // Logging is on only around this one draw, so the log holds the text calls of the credits and
    // nothing else.
    rt::draw_log_enable(true);
    credit->draw();
    rt::draw_log_enable(false);
    const int x = int(credit->x), y = int(credit->y);
    for (int i = 0; i < 24; ++i) {
        // The first line sits one spacing below the instance's y, not on it, hence i + 1.
        std::string line = "text " + std::to_string(x) + " " +
                           std::to_string(y + kCreditLineSpacing * (i + 1)) + " " +
                           credit->text[std::size_t(i)];
        EXPECT_NE(rt::draw_log().find(line), std::string::npos) << line;
    }
    canvas_open();
    rt::draw_clear(16777215);
    auto paper = pixels();
    // Line by line: each stays inside the rule and clear of the next line.
    int previous_bottom = -1;
    for (int i = 0; i < 24; ++i) {
        const std::string& text = credit->text[std::size_t(i)];
        // Lines of spaces leave no ink and so have no bounds to compare. Skipping them keeps
        // previous_bottom at the last line that was visible.
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        // Wiped back to white each time, so the difference from the blank paper is this line
        // alone.
        rt::draw_clear(16777215);
        rt::draw_set_font(fnt_credits);
        rt::draw_set_colour(0);
        rt::draw_set_halign(rt::fa_left);
        rt::draw_set_valign(rt::fa_top);
        rt::draw_text(x, y + kCreditLineSpacing * (i + 1), text);
        auto ink = flowtest::diff_bounds(paper, pixels());
        SCOPED_TRACE(text);
        EXPECT_GE(ink.l - kParchmentRule, kMargin);
        EXPECT_GE(960 - 1 - kParchmentRule - ink.r, kMargin);
        // Asks for at least one empty row of pixels between two lines: if one ends at row 40, the
        // next may start at 42 but not at 41.
        EXPECT_GT(ink.t, previous_bottom + 1) << "touches the line above";
        previous_bottom = ink.b;
    }
    rt::draw_clear(16777215);
    credit->draw();
    auto ink = flowtest::diff_bounds(paper, pixels());
    auto* button = rt::first<obj_button>();
    ASSERT_NE(button, nullptr);
    // With the button at y 440 the band runs from 13 to 440, 427 pixels, of which the ink must
    // cover at least 362.
    const int band_top = kParchmentRule, band_bottom = int(button->y); // the parchment above its button
    EXPECT_GE(ink.t - band_top, kMargin);
    EXPECT_GE(band_bottom - ink.b, kMargin) << "the credits run into the button";
    // Spread over the parchment, not crowded into its top.
    EXPECT_GE(ink.b - ink.t, (band_bottom - band_top) * 85 / 100);
    // Compares the gap above the text with the gap below it. A difference under 12 means the block
    // is less than 6 pixels from the middle of the band.
    EXPECT_LT(std::abs((ink.t - band_top) - (band_bottom - ink.b)), 12) << "the credits sit off centre";
}

} // namespace

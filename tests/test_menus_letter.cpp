// The grandfather's letter and the credits.
#include "game/menus/letter.h"
#include "runtime/audio.h"
#include "test_flow_fixture.h"

namespace {

class LetterTest : public flowtest::GameTest {};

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
    EXPECT_EQ(page->text.rfind(" (cont.)", 0), 0u);
}

TEST_F(LetterTest, BothPagesFitTheLetterSheet) {
    for (int room : {room_intro, room_intro1}) {
        SCOPED_TRACE(room);
        start(room);
        steps(300); // page one settled
        canvas_open();
        rt::Instance* page = rt::first(room == room_intro ? obj_intro::type : obj_intro1::type);
        rt::draw_clear(0);
        rt::draw_self(*page);
        auto sheet = pixels();
        page->draw();
        auto ink = flowtest::diff_bounds(sheet, pixels());
        ASSERT_GT(ink.count, 0);
        const int x = int(std::floor(page->x)), y = int(std::floor(page->y));
        EXPECT_GE(ink.l, x + 5);
        EXPECT_LE(ink.r, x + 305 - 2);
        EXPECT_GE(ink.t, y + 5);
        EXPECT_LE(ink.b, y + 420 - 8) << "the text runs off the bottom of the sheet";
        canvas_close();
        rt::world_shutdown();
    }
}

TEST_F(LetterTest, PageOneOpensWithTheGreeting) {
    EXPECT_EQ(std::string(kLetterPage1).rfind("Dear Grandson and/or Granddaughter,", 0), 0u);
    // Every control the game has is explained somewhere in the letter.
    std::string all = std::string(kLetterPage1) + kLetterPage2;
    for (const char* word : {"W, A, S and D", "right mouse button", "seed bin", "water barrel", "sell bin",
                             "1 to 4", "left mouse button", "Space"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
}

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
    for (const auto& l : lines) all += l + "\n";
    for (const char* source : {"fonts-dotgothic16", "fonts-spleen", "fonts-terminus", "fonts-comic-neue",
                               "OFL", "BSD", "Nightacre team"})
        EXPECT_NE(all.find(source), std::string::npos) << source;
}

TEST_F(LetterTest, CreditsDrawEveryLineTwelvePixelsApartInsideTheView) {
    start(room_credits);
    auto* credit = rt::first<obj_credit>();
    ASSERT_NE(credit, nullptr);
    rt::draw_log_clear();
    rt::draw_log_enable(true);
    credit->draw();
    rt::draw_log_enable(false);
    for (int i = 0; i < 24; ++i) {
        std::string line =
            "text 48 " + std::to_string(24 + 12 * (i + 1)) + " " + credit->text[std::size_t(i)];
        EXPECT_NE(rt::draw_log().find(line), std::string::npos) << line;
    }
    canvas_open();
    rt::draw_clear(16777215);
    auto paper = pixels();
    credit->draw();
    auto ink = flowtest::diff_bounds(paper, pixels());
    EXPECT_GE(ink.l, 48);
    EXPECT_LT(ink.r, 960 - 8);
    EXPECT_LT(ink.b, 440); // above the button
}

} // namespace

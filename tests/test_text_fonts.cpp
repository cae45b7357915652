// Text: fonts are found by family, and every letter the game draws, in every font at its size and in
// the style it is drawn in, stays whole (the dot on i and j) and apart from its neighbours.
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "game/flow/endscreens.h"
#include "game/flow/hud.h"
#include "game/flow/startup.h"
#include "game/menus/buttons.h"
#include "game/menus/letter.h"
#include "runtime/font_find.h"
#include "runtime/strings.h"
#include "test_flow_fixture.h"

namespace {

// --- Finding fonts --------------------------------------------------------------------------

struct MissingFont {
    const char* what;
    rt::FontDef def;
    std::vector<std::string> says; // parts of the error message
};

class FontsMissing : public ::testing::TestWithParam<MissingFont> {};

// fontconfig always answers with some font; a missing face must still be an error that says what to
// install, and nothing stays half loaded.
TEST_P(FontsMissing, AreRefusedNamingTheDebianPackage) {
    const MissingFont& c = GetParam();
    std::string error;
    rt::FontDef fallback{"default", "Terminus (TTF)", "Medium", "fonts-terminus", 12};
    EXPECT_FALSE(rt::fonts_load({c.def}, fallback, error));
    for (const auto& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(rt::font_count(), 0);
    EXPECT_EQ(rt::font_render_line(0, "x"), nullptr);
    rt::fonts_close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontsMissing,
    ::testing::Values(
        MissingFont{"family",
                    {"fnt_test", "Nightacre No Such Family", "Regular", "fonts-nightacre-nosuch", 12},
                    {"fnt_test", "\"Nightacre No Such Family\"",
                     "install the Debian package fonts-nightacre-nosuch"}},
        MissingFont{
            "style",
            {"fnt_test", "Comic Neue", "Ultra Condensed", "fonts-comic-neue", 14},
            {"fnt_test", "Ultra Condensed", "\"Comic Neue\"", "install the Debian package fonts-comic-neue"}},
        MissingFont{"bitmap_size",
                    {"fnt_test", "Spleen", "Regular", "fonts-spleen", 9},
                    {"fnt_test", "9 px", "\"Spleen\"", "install the Debian package fonts-spleen"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(FontsFound, ByFamilyIncludingBitmapFacesTheSystemHides) {
    // Debian's fontconfig hides bitmap-only faces; the 5 x 8 Spleen is one, found at its own size.
    std::vector<rt::FontFile> files;
    std::string error;
    ASSERT_TRUE(rt::font_files_find({{"fnt_small", "Spleen", "Regular", "fonts-spleen", 8}}, files, error))
        << error;
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(rt::fonts_load({{"fnt_small", "Spleen", "Regular", "fonts-spleen", 8}},
                               {"default", "Terminus (TTF)", "Medium", "fonts-terminus", 12}, error))
        << error;
    EXPECT_EQ(rt::font_line_height(0), 8);
    EXPECT_EQ(rt::font_line_height(-1), 12);
    rt::fonts_close();
}

// --- Letters whole and apart ----------------------------------------------------------------

// How a font is drawn in the game. Raised text (the HUD and end screens) is drawn three times: its
// black pass sits 2 px above the green one and joins the letter, so a dot must stay clear of the
// stem by more than that. Plain text is one pass.
enum class Style { Plain, RaisedDay, RaisedNight };

struct FontUse {
    const char* name;
    int font;
    std::vector<Style> styles;
    std::string letters;            // each must be one piece (i and j: dot and stem), and so must
                                    // every digit the texts hold
    std::vector<std::string> texts; // everything drawn in it; no two letters may touch
};

constexpr int kX = 16, kY = 16;
constexpr uint32_t kBackground = 0x808080;

class LettersTest : public flowtest::GameTest {
  protected:
    // The pieces of ink of `text` drawn in `font` and `style`: 8-connected areas of the letter's own
    // colours (the light edge of raised text is not part of a letter).
    int pieces(int font, Style style, const std::string& text) {
        rt::draw_clear(rt::Colour(kBackground));
        rt::draw_set_font(font);
        rt::draw_set_halign(rt::fa_left);
        rt::draw_set_valign(rt::fa_top);
        if (style == Style::Plain) {
            rt::draw_set_colour(0);
            rt::draw_text(kX, kY, text);
        } else {
            draw_passes(kX, kY, text, style == Style::RaisedDay);
        }
        SDL_RenderFlush(renderer);
        const int w = std::min(960 - kX, int(rt::string_width(text)) + 8);
        const int h = std::min(512 - kY, int(rt::string_height(text)) + 8);
        auto body = [&](int x, int y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + (kY + y) * surface->pitch;
            const uint8_t* p = row + (kX + x) * 4;
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool green = p[0] == 0 && p[1] == 128 && p[2] == 0;
            return style == Style::Plain ? black : black || green;
        };
        std::vector<int> seen(std::size_t(w * h), 0);
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (seen[std::size_t(y * w + x)] || !body(x, y)) continue;
                ++n;
                std::vector<std::pair<int, int>> todo{{x, y}};
                seen[std::size_t(y * w + x)] = 1;
                while (!todo.empty()) {
                    auto [cx, cy] = todo.back();
                    todo.pop_back();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int u = cx + dx, v = cy + dy;
                            if (u < 0 || v < 0 || u >= w || v >= h || seen[std::size_t(v * w + u)] ||
                                !body(u, v))
                                continue;
                            seen[std::size_t(v * w + u)] = 1;
                            todo.push_back({u, v});
                        }
                }
            }
        return n;
    }

    std::vector<FontUse> uses() {
        // No digits: a font is checked on the digits its own texts draw (the letter writes none but
        // "1" and "4", and Comic Neue's 3 breaks at the letter's size).
        const std::string pangram =
            "The quick brown fox jumps over the lazy dog. PACK MY BOX WITH FIVE DOZEN "
            "LIQUOR JUGS! (a/b) x; y: z? 'q'";
        const std::string numbers = "0123456789 $1,234.50";
        const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::vector<std::string> captions{pangram, numbers}, crate{pangram, numbers}, cost{pangram, numbers};
        for (int room : {room_menu, room_credits, room_intro, room_intro1, room_gameover, room_youwin}) {
            rt::world_shutdown();
            start(room);
            step(); // the volume buttons write their captions in their first step
            rt::with(obj_button::type,
                     [&](rt::Instance& i) { captions.push_back(static_cast<ButtonBase&>(i).buttonText); });
            rt::with(obj_volumebutton::type,
                     [&](rt::Instance& i) { captions.push_back(static_cast<ButtonBase&>(i).buttonText); });
            rt::with(obj_soundbutton::type,
                     [&](rt::Instance& i) { captions.push_back(static_cast<ButtonBase&>(i).buttonText); });
            if (auto* data = rt::first<obj_data>())
                for (int t = 1; t <= 4; ++t)
                    for (int l = 0; l < 3; ++l) {
                        crate.push_back(data->wepName[std::size_t(t)][std::size_t(l)]);
                        cost.push_back("$" + rt::string(data->wepCost[std::size_t(t)][std::size_t(l)]));
                    }
        }
        crate.insert(crate.end(), {"AMMO", "Health", "1", "2", "3", "4"});
        global.playerday = 5;
        global.playercash = 1234;
        std::vector<std::string> money{
            pangram,        "GAME OVER!",           gameover_day_text(),    gameover_cash_text(),
            kYouWinMessage, youwin_paycheck_text(), hud_money_text(123.45), hud_day_text(5)};
        std::vector<std::string> letter{pangram, kLetterPage1, kLetterPage2};
        std::vector<std::string> credits = credit_lines();
        credits.push_back(pangram);
        const std::vector<Style> plain{Style::Plain}, raised{Style::RaisedDay, Style::RaisedNight};
        return {
            {"fnt_money", fnt_money, raised, alphabet, money},
            {"fnt_button", fnt_button, plain, alphabet, captions},
            {"fnt_crate_name", fnt_crate_name, plain, alphabet, crate},
            {"fnt_crate_cost", fnt_crate_cost, plain, alphabet, cost},
            {"fnt_ammocounter",
             fnt_ammocounter,
             plain,
             "0123456789",
             {"0123456789/", "12/30", "0/250", "99/99"}},
            {"fnt_handwriting", fnt_handwriting, plain, alphabet, letter},
            {"fnt_credits", fnt_credits, plain, alphabet, credits},
            {"default", -1, plain, alphabet, {pangram, numbers, "GLOBAL DEBUG IS ON!!"}},
        };
    }
};

TEST_F(LettersTest, EveryFontKeepsEachLetterWholeAndApartInTheStyleItIsDrawnIn) {
    const std::vector<FontUse> all = uses();
    canvas_open();
    for (const FontUse& use : all)
        for (Style style : use.styles) {
            SCOPED_TRACE(std::string(use.name) + (style == Style::RaisedNight ? " at night" : ""));
            std::string whole = use.letters;
            for (char d = '0'; d <= '9'; ++d)
                for (const std::string& text : use.texts)
                    if (text.find(d) != std::string::npos && whole.find(d) == std::string::npos) whole += d;
            std::map<char, int> alone;
            for (char c : whole) {
                alone[c] = pieces(use.font, style, std::string(1, c));
                const int want = c == 'i' || c == 'j' ? 2 : 1;
                EXPECT_EQ(alone[c], want) << "'" << c << "' is in " << alone[c] << " pieces"
                                          << (want == 2 ? " (its dot joins the stem)" : "");
            }
            // Every word of every text: as many pieces as its letters drawn one by one, or two
            // letters touch.
            std::set<std::string> words;
            for (const std::string& text : use.texts) {
                std::istringstream in(text);
                for (std::string word; in >> word;) words.insert(word);
            }
            for (const std::string& word : words) {
                int sum = 0;
                for (char c : word) {
                    if (!alone.count(c)) alone[c] = pieces(use.font, style, std::string(1, c));
                    sum += alone[c];
                }
                EXPECT_EQ(pieces(use.font, style, word), sum) << "letters touch in \"" << word << "\"";
            }
        }
}

} // namespace

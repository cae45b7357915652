// Text: fonts are found by family, and every letter the game draws, in every font at its size and in
// the style it is drawn in, stays whole (the dot on i and j) and apart from its neighbours.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "base/files.h"
#include "base/strings.h"
#include "game/flow/endscreens.h"
#include "game/flow/hud.h"
#include "game/flow/startup.h"
#include "game/menus/buttons.h"
#include "game/menus/letter.h"
#include "platform/font_find.h"
#include "run_command.h"
#include "test_flow_fixture.h"

namespace {

// --- Finding fonts --------------------------------------------------------------------------

struct MissingFont {
    const char* what;
    std::vector<rt::FontDef> defs;
    std::vector<std::string> says; // parts of the error message
};

// ctest lists a case by its name.
void PrintTo(const MissingFont& c, std::ostream* os) { *os << c.what; }

class FontsMissing : public ::testing::TestWithParam<MissingFont> {};

// fontconfig always answers with some font; a missing face must still be an error that says what to
// install, and nothing stays half loaded.
TEST_P(FontsMissing, AreRefusedNamingTheDebianPackage) {
    const MissingFont& c = GetParam();
    std::string error;
    rt::FontDef fallback{"default", "Terminus (TTF)", "Medium", "fonts-terminus", 12};
    EXPECT_FALSE(rt::fonts_load(c.defs, fallback, NA_TEST_DATA_DIR, error));
    for (const auto& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(rt::font_count(), 0);
    EXPECT_EQ(rt::font_render_line(0, "x"), nullptr);
    rt::fonts_close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontsMissing,
    ::testing::Values(
        MissingFont{"family",
                    {{"fnt_test", "Nightacre No Such Family", "Regular", "fonts-nightacre-nosuch", 12}},
                    {"fnt_test", "\"Nightacre No Such Family\"",
                     "install the Debian package fonts-nightacre-nosuch)"}},
        MissingFont{"style",
                    {{"fnt_test", "Comic Neue", "Ultra Condensed", "fonts-comic-neue", 14}},
                    {"fnt_test", "Ultra Condensed", "\"Comic Neue\"",
                     "install the Debian package fonts-comic-neue)"}},
        MissingFont{"bitmap_size",
                    {{"fnt_test", "Spleen", "Regular", "fonts-spleen", 9}},
                    {"fnt_test", "9 px", "\"Spleen\"", "install the Debian package fonts-spleen)"}},
        // One message names every package, each once, and the first font missing.
        MissingFont{"several",
                    {{"fnt_present", "Spleen", "Regular", "fonts-spleen", 8},
                     {"fnt_a", "Nightacre No Such A", "Regular", "fonts-nightacre-a", 12},
                     {"fnt_b", "Nightacre No Such B", "Regular", "fonts-nightacre-b", 12},
                     {"fnt_a2", "Nightacre No Such A", "Bold", "fonts-nightacre-a", 16}},
                    {"font `fnt_a`: the font family \"Nightacre No Such A\" is not installed, nor are 2 more "
                     "fonts (install the Debian packages fonts-nightacre-a fonts-nightacre-b)"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(FontsFound, ByFamilyIncludingBitmapFacesTheSystemHides) {
    // Debian's fontconfig hides bitmap-only faces; the 5 x 8 Spleen is one, found at its own size.
    std::vector<rt::FontFile> files;
    std::string error;
    ASSERT_TRUE(rt::font_files_find({{"fnt_small", "Spleen", "Regular", "fonts-spleen", 8}}, files, error))
        << error;
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(rt::fonts_load({{"fnt_small", "Spleen", "Regular", "fonts-spleen", 8}},
                               {"default", "Terminus (TTF)", "Medium", "fonts-terminus", 12},
                               NA_TEST_DATA_DIR, error))
        << error;
    EXPECT_EQ(rt::font_line_height(0), 8);
    EXPECT_EQ(rt::font_line_height(-1), 12);
    rt::fonts_close();
}

// Builds without fontconfig find the fonts in the data: the very files fontconfig finds, each with
// its package's licence beside it.
rt::GameDef game_with_fallback() {
    rt::GameDef game = nightacre_game();
    game.fonts.insert(game.fonts.begin(), game.fallback_font);
    return game;
}

std::string bytes_of(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(rt::read_file_bytes(path, bytes)) << path;
    return bytes;
}

TEST(FontsInTheDataFolder, AreTheFilesFontconfigFindsWithTheirLicences) {
    const rt::GameDef game = game_with_fallback();
    const std::string folder = std::string(NA_TEST_DATA_DIR) + "/fonts";
    std::vector<rt::FontFile> system, own;
    std::string error;
    ASSERT_TRUE(rt::font_files_find(game.fonts, system, error)) << error;
    ASSERT_TRUE(rt::font_files_in_folder(folder, game.fonts, own, error)) << error;
    ASSERT_EQ(own.size(), game.fonts.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(game.fonts[i].name);
        EXPECT_EQ(std::filesystem::path(own[i].path).parent_path(), std::filesystem::path(folder));
        EXPECT_EQ(own[i].index, system[i].index);
        EXPECT_TRUE(bytes_of(own[i].path) == bytes_of(system[i].path))
            << own[i].path << " vs " << system[i].path;
        EXPECT_NE(bytes_of(folder + "/" + game.fonts[i].package + ".copyright").find("License"),
                  std::string::npos);
    }
    ASSERT_TRUE(rt::fonts_open(game.fonts, own, error)) << error;
    EXPECT_EQ(rt::font_count(), int(game.fonts.size()) - 1);
    rt::fonts_close();
}

struct FolderCase {
    const char* what;
    rt::FontDef def;
    const char* says;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }
class FontsInAFolder : public ::testing::TestWithParam<FolderCase> {};

// A folder holding Terminus alone, and a licence text that is no font.
TEST_P(FontsInAFolder, AreFoundByFamilyStyleAndSizeOrRefusedNamingTheFolder) {
    const FolderCase& c = GetParam();
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                         ("na_font_folder_" + std::to_string(getpid()) + "_" + c.what);
    std::filesystem::create_directories(folder);
    std::vector<rt::FontFile> system;
    std::string error;
    ASSERT_TRUE(
        rt::font_files_find({{"t", "Terminus (TTF)", "Medium", "fonts-terminus", 12}}, system, error));
    std::filesystem::copy_file(system[0].path, folder / "terminus.ttf");
    std::ofstream(folder / "fonts-terminus.copyright") << "License: OFL-1.1\n";
    std::vector<rt::FontFile> files;
    const bool found = rt::font_files_in_folder(folder.string(), {c.def}, files, error);
    if (c.says == nullptr) {
        EXPECT_TRUE(found) << error;
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].path, (folder / "terminus.ttf").string());
    } else {
        EXPECT_FALSE(found);
        EXPECT_TRUE(files.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("font `t`"), std::string::npos) << error;
        EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontsInAFolder,
    ::testing::Values(
        FolderCase{"strike", {"t", "Terminus (TTF)", "Medium", "fonts-terminus", 16}, nullptr},
        FolderCase{"family_in_any_case", {"t", "terminus (ttf)", "medium", "fonts-terminus", 16}, nullptr},
        FolderCase{"outline_size", {"t", "Terminus (TTF)", "Medium", "fonts-terminus", 15}, nullptr},
        FolderCase{"any_style", {"t", "Terminus (TTF)", "", "fonts-terminus", 12}, nullptr},
        FolderCase{"family", {"t", "Spleen", "Regular", "fonts-spleen", 8}, "the font family \"Spleen\""},
        FolderCase{"style",
                   {"t", "Terminus (TTF)", "Bold", "fonts-terminus", 12},
                   "the style Bold of the font family \"Terminus (TTF)\""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(FontsInAFolder, ABitmapFaceOnlyAtItsOwnSize) {
    const std::string folder = std::string(NA_TEST_DATA_DIR) + "/fonts";
    std::vector<rt::FontFile> files;
    std::string error;
    EXPECT_TRUE(
        rt::font_files_in_folder(folder, {{"s", "Spleen", "Regular", "fonts-spleen", 8}}, files, error))
        << error;
    EXPECT_FALSE(
        rt::font_files_in_folder(folder, {{"s", "Spleen", "Regular", "fonts-spleen", 9}}, files, error));
    EXPECT_NE(error.find("a 9 px face of the font family \"Spleen\""), std::string::npos) << error;
    EXPECT_FALSE(rt::font_files_in_folder(folder + "/none", {{"s", "Spleen", "Regular", "fonts-spleen", 8}},
                                          files, error));
    EXPECT_NE(error.find("is not in the game's font folder"), std::string::npos) << error;
}

// A system with none of the game's fonts: the game stops before it starts and names every package.
TEST(GameWithoutItsFonts, RefusesToStartNamingEveryFontPackage) {
    const std::string conf = testing::TempDir() + "/na_fonts_none_" + std::to_string(getpid()) + ".conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const Outcome r =
        run_command("FONTCONFIG_FILE=" + conf + " " + std::string(NA_GAME_BINARY) + " --headless --frames 5");
    EXPECT_GT(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("is not installed"), std::string::npos) << r.out;
    rt::GameDef game = nightacre_game();
    game.fonts.push_back(game.fallback_font);
    for (const auto& def : game.fonts) EXPECT_NE(r.out.find(" " + def.package), std::string::npos) << r.out;
    std::filesystem::remove(conf);
}

// --- Letters whole and apart ----------------------------------------------------------------

// How a font is drawn in the game. Raised text (the HUD and end screens) is drawn three times: its
// black pass sits 2 px above the green one and joins the letter, so a dot must stay clear of the
// stem by more than that. A caption (the buttons) is lime over a black shadow a pixel below, on a
// plate darker than the lime: the shadow reads as the gap it falls in, so the lime is the letter and
// must come through the shadow whole. Plain text is one pass.
enum class Style { Plain, Caption, RaisedDay, RaisedNight };

struct FontUse {
    const char* name;
    int font;
    std::vector<Style> styles;
    std::string letters;            // each must be whole, and so must every character of the texts
    std::vector<std::string> texts; // everything drawn in it; no two letters may touch
    int halign = rt::fa_left;       // how its texts of several lines are aligned
    int wrap = -1;                  // the width its texts wrap at, if they do
};

// Characters drawn in more than one piece; every other character is a single piece of ink.
const std::map<char, int> kPieces{{'i', 2}, {'j', 2}, {'!', 2}, {'?', 2}, {':', 2},
                                  {';', 2}, {'=', 2}, {'"', 2}, {'%', 3}};

constexpr int kX = 16, kY = 16;
constexpr uint32_t kBackground = 0x808080;

class LettersTest : public flowtest::GameTest {
  protected:
    // The pieces of ink of `text` drawn as `use` draws it in `style`: 8-connected areas of the
    // letter's own colours (the light edge of raised text is not part of a letter).
    int pieces(const FontUse& use, Style style, const std::string& text) {
        rt::draw_clear(rt::Colour(kBackground));
        rt::draw_set_font(use.font);
        rt::draw_set_halign(use.halign);
        rt::draw_set_valign(rt::fa_top);
        const int w = std::min(960 - kX, int(rt::string_width_ext(text, -1, use.wrap)) + 8);
        const int h = std::min(512 - kY, int(rt::string_height_ext(text, -1, use.wrap)) + 8);
        const int x = use.halign == rt::fa_center ? kX + w / 2 : kX;
        if (style == Style::Plain) {
            rt::draw_set_colour(0);
            rt::draw_text_ext(x, kY, text, -1, use.wrap);
        } else if (style == Style::Caption) {
            draw_caption(x, kY, text);
        } else {
            draw_passes(x, kY, text, style == Style::RaisedDay);
        }
        const SDL_Surface* surface = rt::draw_frame(); // the frame with every draw finished
        auto body = [&](int x, int y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + (kY + y) * surface->pitch;
            const uint8_t* p = row + (kX + x) * 4;
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool green = p[0] == 0 && p[1] == 128 && p[2] == 0;
            const bool lime = p[0] == 0 && p[1] == 255 && p[2] == 0;
            return style == Style::Plain ? black : style == Style::Caption ? lime : black || green;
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
        // The pangram has no digits: a font is checked on the characters its own texts draw (the
        // letter writes no digit but "1" and "4", and Comic Neue's 3 breaks at the letter's size).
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
            {"fnt_money", fnt_money, raised, alphabet, money, rt::fa_center},
            {"fnt_button", fnt_button, {Style::Caption}, alphabet, captions},
            {"fnt_crate_name", fnt_crate_name, plain, alphabet, crate},
            {"fnt_crate_cost", fnt_crate_cost, plain, alphabet, cost},
            {"fnt_ammocounter",
             fnt_ammocounter,
             plain,
             "0123456789",
             {"0123456789/", "12/30", "0/250", "99/99"}},
            {"fnt_handwriting", fnt_handwriting, plain, alphabet, letter, rt::fa_left, kLetterWrap},
            {"fnt_credits", fnt_credits, plain, alphabet, credits},
            {"default", -1, plain, alphabet, {pangram, numbers, "GLOBAL DEBUG IS ON!!"}},
        };
    }
};

TEST_F(LettersTest, EveryFontKeepsEachLetterWholeAndApartInTheStyleItIsDrawnIn) {
    const std::vector<FontUse> all = uses();
    std::set<int> checked;
    for (const FontUse& use : all) checked.insert(use.font);
    for (int font = -1; font < kFontCount; ++font)
        EXPECT_TRUE(checked.count(font)) << "font " << font << " unchecked";
    canvas_open();
    for (const FontUse& use : all)
        for (Style style : use.styles) {
            SCOPED_TRACE(std::string(use.name) + (style == Style::RaisedNight ? " at night" : ""));
            std::string whole = use.letters;
            for (const std::string& text : use.texts)
                for (char c : text)
                    if (c != ' ' && c != '\n' && whole.find(c) == std::string::npos) whole += c;
            std::map<char, int> alone;
            for (char c : whole) {
                alone[c] = pieces(use, style, std::string(1, c));
                const int want = kPieces.count(c) ? kPieces.at(c) : 1;
                EXPECT_EQ(alone[c], want) << "'" << c << "' is in " << alone[c] << " pieces"
                                          << (want > 1 ? " (a mark joins its stroke or vanished)" : "");
            }
            // Every word of every text: as many pieces as its letters drawn one by one, or two
            // letters touch. A text of several lines: as many as its words, or its lines touch.
            auto sum_of = [&](const std::string& text) {
                int sum = 0;
                std::istringstream in(text);
                for (std::string word; in >> word;)
                    for (char c : word) sum += alone[c];
                return sum;
            };
            std::set<std::string> words;
            for (const std::string& text : use.texts) {
                std::istringstream in(text);
                for (std::string word; in >> word;) words.insert(word);
                rt::draw_set_font(use.font);
                const double w = rt::string_width_ext(text, -1, use.wrap),
                             h = rt::string_height_ext(text, -1, use.wrap);
                if (h <= rt::font_line_height(use.font)) continue;
                ASSERT_LT(w + 8, 960 - kX) << text;
                ASSERT_LT(h + 8, 512 - kY) << text;
                EXPECT_EQ(pieces(use, style, text), sum_of(text)) << "lines touch in \"" << text << "\"";
            }
            for (const std::string& word : words)
                EXPECT_EQ(pieces(use, style, word), sum_of(word)) << "letters touch in \"" << word << "\"";
        }
}

} // namespace

// The built sprite manifest and pages: every sprite the game names is there with the size, origin,
// frames and mask its drawing and collisions rely on, frames sit inside their pages, and the art
// follows the rules the renderer depends on (additive glows without outlines, walk cycles that move).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets.h"
#include "png_rgba.h"

namespace {

// One parsed sprite line: size, origin, mask rectangle, speed and frame places. A default-made one
// has zero size, no mask and no frames, and get() hands out such a value for a name the manifest
// lacks.
struct ManifestSprite {
    int w = 0, h = 0, xo = 0, yo = 0;
    bool has_mask = false;
    // Mask edges in image pixels, all four inclusive, so a mask over a whole 28x30 image is 0, 0,
    // 27, 29. They stay 0 when has_mask is false.
    int l = 0, t = 0, r = 0, b = 0;
    double fps = 0;
    // The page is an index into Manifest::pages, and x, y is the frame's top left corner there.
    // The size is not repeated because every frame of a sprite shares w and h.
    struct Frame {
        int page, x, y;
    };
    std::vector<Frame> frames;
};

// The order of pages matters, since frames refer to them by position.
struct Manifest {
    std::vector<std::string> pages;
    std::map<std::string, ManifestSprite> sprites;
    std::string error; // first malformed line, if any
};

// Our own reading of the manifest format, independent of the engine's loader.
Manifest read_manifest(const std::string& path) {
    Manifest m;
    std::ifstream in(path);
    // Reading goes on after a failed open, but getline then fails at once, so the caller gets an
    // empty manifest with the error set.
    if (!in) m.error = "cannot open " + path;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kw;
        // A blank line yields no word, and the short circuit then keeps kw[0] from being looked
        // at.
        if (!(s >> kw) || kw[0] == '#') continue;
        if (kw == "page") {
            std::string f;
            s >> f;
            m.pages.push_back(f);
        } else if (kw == "sprite") {
            std::string name, mask;
            ManifestSprite sp;
            size_t n = 0;
            // The frame count n starts at 0, so a line that breaks off before it reads no frames
            // and is caught by the stream check further down.
            s >> name >> sp.w >> sp.h >> sp.xo >> sp.yo >> mask >> sp.fps >> n;
            if (mask != "none") {
                sp.has_mask = true;
                char c1, c2, c3;
                std::istringstream ms(mask);
                // The mask is one word such as 8,3,23,46, in the order left, top, right, bottom.
                // The stream is tested before the separators because c1 to c3 may be unset if
                // reading stopped early.
                ms >> sp.l >> c1 >> sp.t >> c2 >> sp.r >> c3 >> sp.b;
                if (!ms || c1 != ',' || c2 != ',' || c3 != ',') m.error = "bad mask in: " + line;
            }
            for (size_t i = 0; i < n; i++) {
                ManifestSprite::Frame f{};
                s >> f.page >> f.x >> f.y;
                sp.frames.push_back(f);
            }
            // Testing the stream after the loop also catches a line with fewer frames than its
            // count promises. The name must be looked up before the sprite is stored below, or
            // each name would count as repeated.
            if (!s || m.sprites.count(name)) m.error = "bad or repeated sprite line: " + line;
            std::string rest;
            // A word left over means the count is too small for the frames listed: a count of 1
            // followed by six numbers leaves three unread.
            if (s >> rest) m.error = "trailing words in: " + line;
            // The sprite is stored even if its line was bad, so the map can be relied on only when
            // error is empty.
            m.sprites[name] = sp;
        } else {
            m.error = "unknown line: " + line;
        }
    }
    return m;
}

// Loads the manifest and its decoded pages once for the whole suite, as decoding them for each
// test would be repeated work. The tests share both through static pointers and only read them.
class BuiltSprites : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        manifest = new Manifest(read_manifest(dir() + "/sprites.manifest"));
        pages = new std::vector<RgbaPicture>;
        // A picture is added for each page name even if it failed to load, which keeps positions
        // here equal to the page numbers in the frames. The first test reports the failures.
        for (const auto& p : manifest->pages) pages->push_back(read_rgba_png(dir() + "/" + p));
    }
    static void TearDownTestSuite() {
        delete manifest;
        delete pages;
    }
    // The two literals are joined at compile time, so NA_TEST_DATA_DIR has to be defined as a
    // quoted string.
    static std::string dir() { return NA_TEST_DATA_DIR "/sprites"; }
    // An unknown name gives a shared empty sprite instead of a crash, and its zero size fails the
    // measurements. Loops over its frames do nothing, so tests that index frames first assert how
    // many there are.
    static const ManifestSprite& get(const std::string& name) {
        static const ManifestSprite none;
        auto it = manifest->sprites.find(name);
        return it == manifest->sprites.end() ? none : it->second;
    }
    // RGBA of pixel (x, y) of frame f of a sprite.
    static SDL_Color pixel(const ManifestSprite& s, size_t f, int x, int y) {
        // Nothing is range checked here: f must be an existing frame, its page a loaded one, and
        // x, y inside w by h. For a frame at (64, 32), pixel (3, 5) is read from (67, 37) of the
        // page.
        const auto& fr = s.frames[f];
        const uint8_t* px = (*pages)[size_t(fr.page)].at(fr.x + x, fr.y + y);
        return {px[0], px[1], px[2], px[3]};
    }
    // Compares all four channels, so frames that differ only in the colour stored under fully
    // transparent pixels count as different.
    static bool same_frames(const ManifestSprite& s, size_t a, size_t b) {
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++) {
                SDL_Color p = pixel(s, a, x, y), q = pixel(s, b, x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
            }
        return true;
    }
    static inline Manifest* manifest = nullptr;
    static inline std::vector<RgbaPicture>* pages = nullptr;
};

TEST_F(BuiltSprites, ManifestReadsAndNamesEverySpriteTheGameUses) {
    // An assertion, because checking names against a manifest that did not parse would only bury
    // the real cause under further failures.
    ASSERT_EQ(manifest->error, "");
// NA_SPRITES applies this macro to its sprite names, and #name turns each into the string to look
// up. The semicolon is part of the macro so that the expansions form separate statements.
#define NA_CHECK_NAME(name) EXPECT_EQ(manifest->sprites.count(#name), 1u) << #name << " is missing";
    NA_SPRITES(NA_CHECK_NAME)
#undef NA_CHECK_NAME
    for (size_t i = 0; i < pages->size(); i++) {
        ASSERT_TRUE((*pages)[i]) << "page " << manifest->pages[i] << " does not load: " << (*pages)[i].error;
        EXPECT_LE((*pages)[i].w, 2048);
        EXPECT_LE((*pages)[i].h, 2048);
    }
}

// Sizes, origins, frame counts, speeds and masks the game's drawing and collision rules depend on.
// Masks are written as the offsets from the origin (x from..to, y from..to); `box` is the whole image.
TEST_F(BuiltSprites, KeyMeasurementsMatchTheGame) {
    enum MaskKind { None, Box, Rel };
    struct Row {
        const char* name;
        int w, h, xo, yo, frames;
        double fps;
        MaskKind mask;
        // Only Rel rows fill these in; None and Box rows leave them at 0 and the checks below do
        // not read them.
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };
    const Row rows[] = {
        {"spr_player_notholding_front", 32, 48, 16, 47, 6, 0, Rel, -8, 7, -44, -1},
        {"spr_player_notholding_back", 32, 48, 16, 47, 6, 0, Rel, -8, 7, -44, -1},
        {"spr_player_holding_front", 32, 48, 16, 47, 6, 0, Rel, -8, 7, -44, -1},
        {"spr_player_holding_back", 32, 48, 16, 47, 6, 0, Rel, -8, 7, -44, -1},
        {"spr_player_armed_front", 32, 48, 16, 47, 6, 0, Rel, -8, 7, -44, -1},
        {"spr_player_armed_back", 32, 48, 16, 47, 6, 0, Rel, -8, 7, -44, -1},
        {"spr_heartfull", 10, 10, 5, 5, 1, 0, None},
        {"spr_heartempty", 10, 10, 5, 5, 1, 0, None},
        {"spr_shadow", 24, 8, 12, 4, 1, 0, None},
        {"spr_cursor_arrow", 12, 18, 0, 0, 1, 0, None},
        {"spr_cursor_crosshairs", 19, 13, 9, 6, 1, 0, None},
        {"spr_cursor_noncombat", 16, 16, 5, 0, 1, 0, None},
        {"spr_pitchfork", 52, 12, 12, 8, 1, 0, None},
        {"spr_axe", 48, 18, 8, 12, 1, 0, None},
        {"spr_chainsaw", 52, 14, 12, 10, 1, 0, None},
        {"spr_revolver", 24, 14, 4, 12, 1, 0, None},
        {"spr_handgun", 32, 12, 6, 8, 1, 0, None},
        {"spr_beagle", 46, 14, 6, 10, 1, 0, None},
        {"spr_shotgun_single", 48, 12, 8, 8, 1, 0, None},
        {"spr_shotgun_double", 48, 14, 8, 9, 1, 0, None},
        {"spr_autoshotgun", 48, 16, 8, 9, 1, 0, None},
        {"spr_uzi", 34, 16, 8, 10, 1, 0, None},
        {"spr_assaultrifle", 52, 14, 12, 9, 1, 0, None},
        {"spr_minigun", 52, 18, 12, 11, 1, 0, None},
        {"spr_gun_dummy", 24, 10, 4, 8, 1, 0, None},
        {"spr_crate", 28, 30, 14, 29, 1, 0, Box},
        {"spr_pitchfork_icon", 24, 16, 12, 8, 1, 0, None},
        {"spr_ammo_icon", 24, 16, 12, 8, 1, 0, None},
        {"spr_health_icon", 24, 16, 12, 8, 1, 0, None},
        {"spr_ammo_dummy", 4, 8, 2, 7, 1, 0, None},
        {"spr_shotgunammo", 4, 8, 2, 7, 1, 0, None},
        {"spr_reloading", 46, 18, 23, 9, 1, 0, None},
        {"spr_outofammo", 46, 18, 23, 9, 1, 0, None},
        {"spr_shot_shotgun", 4, 4, 2, 2, 1, 0, Box},
        {"spr_shot_beagle", 16, 6, 8, 3, 1, 0, Box},
        {"spr_shot_rifle", 12, 4, 6, 2, 1, 0, Box},
        {"spr_shot_invis", 32, 32, 16, 16, 1, 0, Box},
        {"spr_shot_enemy_dummy", 8, 8, 4, 4, 2, 10, Box},
        {"spr_shot_hulk", 10, 10, 5, 5, 2, 10, Box},
        {"spr_shot_hulk_shotgun", 6, 6, 3, 3, 1, 0, Box},
        {"spr_shot_mega", 32, 32, 16, 16, 2, 10, Rel, -14, 13, -14, 13},
        {"spr_shot_player", 6, 6, 3, 3, 1, 0, Box},
        {"spr_shot_impact", 12, 12, 6, 6, 1, 0, None},
        {"spr_alien_0", 40, 60, 20, 59, 4, 8, Rel, -12, 11, -54, -1},
        {"spr_alien_planthunter", 40, 60, 20, 59, 4, 8, Rel, -12, 11, -54, -1},
        {"spr_alien_hulk", 56, 72, 28, 71, 4, 4, Rel, -18, 17, -66, -1},
        {"spr_alien_hulk_shotgun", 56, 72, 28, 71, 4, 6, Rel, -18, 17, -66, -1},
        {"spr_alien_mega", 96, 112, 48, 111, 4, 3, Rel, -32, 31, -104, -1},
        {"spr_alien_wep_0", 24, 12, 4, 8, 1, 0, None},
        {"spr_alien_wep_hulk", 32, 12, 12, 8, 1, 0, None},
        {"spr_alien_wep_hulk_shotgun", 32, 14, 12, 9, 1, 0, None},
        {"spr_alien_wep_mega", 56, 24, 36, 14, 1, 0, None},
        {"spr_spawn_effect_peon", 32, 32, 16, 16, 4, 15, None},
        {"spr_despawn_effect_peon", 24, 40, 12, 20, 4, 15, None},
        {"spr_plant", 32, 64, 16, 48, 4, 3, Rel, -16, 15, -16, 15},
        {"spr_dirt", 32, 32, 16, 16, 1, 0, None},
        {"spr_fruit", 12, 12, 6, 6, 1, 0, Box},
        {"spr_seed", 10, 12, 5, 6, 1, 0, Box},
        {"spr_waterbucket", 14, 14, 7, 7, 1, 0, None},
        {"spr_watersplash", 32, 16, 16, 8, 4, 6, Rel, -15, 14, -7, 6},
        {"spr_seedbin", 40, 32, 20, 31, 1, 0, Box},
        {"spr_waterbarrel", 28, 36, 14, 35, 1, 0, Box},
        {"spr_waterbarrel_empty", 28, 36, 14, 35, 1, 0, Box},
        {"spr_sellbox", 44, 32, 22, 31, 1, 0, Box},
        {"spr_item_test", 12, 12, 6, 6, 1, 0, None},
        {"spr_clock", 40, 40, 20, 20, 1, 0, None},
        {"spr_clockhand", 16, 3, 1, 1, 1, 0, None},
        {"spr_nightfilter", 960, 512, 0, 0, 1, 0, None},
        {"spr_button", 160, 36, 80, 0, 1, 0, Box},
        {"spr_button_plus", 36, 36, 18, 0, 1, 0, Box},
        {"spr_button_minus", 36, 36, 18, 0, 1, 0, Box},
        {"spr_letter", 308, 420, 1, 0, 1, 0, None},
        {"bg_farm", 960, 512, 0, 0, 1, 0, None},
        {"bg_menu", 960, 512, 0, 0, 1, 0, None},
        {"bg_desk", 960, 512, 0, 0, 1, 0, None},
        {"bg_credits", 960, 512, 0, 0, 1, 0, None},
        {"bg_gameover", 960, 512, 0, 0, 1, 0, None},
        {"bg_youwin", 960, 512, 0, 0, 1, 0, None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A missing sprite comes back empty and fails the size checks under its traced name, while
        // the remaining rows are still tested.
        const ManifestSprite& s = get(r.name);
        EXPECT_EQ(s.w, r.w);
        EXPECT_EQ(s.h, r.h);
        EXPECT_EQ(s.xo, r.xo);
        EXPECT_EQ(s.yo, r.yo);
        EXPECT_EQ(int(s.frames.size()), r.frames);
        EXPECT_DOUBLE_EQ(s.fps, r.fps);
        EXPECT_EQ(s.has_mask, r.mask != None);
        if (r.mask == Box) {
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((std::vector{s.l, s.t, s.r, s.b}), (std::vector{0, 0, r.w - 1, r.h - 1}));
        }
        if (r.mask == Rel) {
            // Offsets become image pixels by adding the origin. For the player, origin (16, 47)
            // with x -8..7 and y -44..-1 gives left 8, top 3, right 23, bottom 46.
            EXPECT_EQ((std::vector{s.l, s.t, s.r, s.b}),
                      (std::vector{r.xo + r.x0, r.yo + r.y0, r.xo + r.x1, r.yo + r.y1}));
        }
    }
}

// Every frame lies inside its page and no two frames share a pixel, or one sprite would show
// another's pixels.
TEST_F(BuiltSprites, FramesFitTheirPagesWithoutOverlapping) {
    struct Rect {
        std::string name;
        int page, x, y, w, h;
    };
    std::vector<Rect> rects;
    for (const auto& [name, s] : manifest->sprites)
        for (const auto& f : s.frames) {
            ASSERT_GE(f.page, 0);
            // This has to stop the test, since the page number is used as an index on the next
            // line.
            ASSERT_LT(size_t(f.page), pages->size()) << name;
            const RgbaPicture& p = (*pages)[size_t(f.page)];
            ASSERT_TRUE(p);
            // A frame may end exactly at the page's edge: one 960 wide at x = 1088 just fits a
            // page 2048 wide.
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + s.w <= p.w && f.y + s.h <= p.h)
                << name << " leaves its page";
            rects.push_back({name, f.page, f.x, f.y, s.w, s.h});
        }
    for (size_t i = 0; i < rects.size(); i++)
        for (size_t j = i + 1; j < rects.size(); j++) {
            const Rect &a = rects[i], &b = rects[j];
            // The strict comparisons let frames touch: one covering x 0 to 31 and one starting at
            // 32 do not overlap, as 32 < 32 is false.
            bool overlap =
                a.page == b.page && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_FALSE(overlap) << a.name << " overlaps " << b.name;
        }
}

// Glows are drawn additively: a dark outline would add nothing, so they carry none, and the melee
// swing must stay invisible.
TEST_F(BuiltSprites, AdditiveSpritesHaveNoDarkPixelsAndTheSwingIsInvisible) {
    for (const char* name : {"spr_shot_shotgun", "spr_shot_beagle", "spr_shot_rifle", "spr_shot_enemy_dummy",
                             "spr_shot_hulk", "spr_shot_hulk_shotgun", "spr_shot_mega", "spr_shot_player",
                             "spr_shot_impact", "spr_spawn_effect_peon", "spr_despawn_effect_peon"}) {
        const ManifestSprite& s = get(name);
        ASSERT_FALSE(s.frames.empty()) << name;
        // Counts the visible pixels, since a fully transparent sprite would otherwise pass the
        // darkness check without testing anything.
        int lit = 0;
        for (size_t f = 0; f < s.frames.size(); f++)
            for (int y = 0; y < s.h; y++)
                for (int x = 0; x < s.w; x++) {
                    SDL_Color c = pixel(s, f, x, y);
                    if (!c.a) continue;
                    lit++;
                    // The sum of the three channels is judged and alpha is left out: (67, 67, 67)
                    // adds up to 201 and passes, while (200, 0, 0) fails.
                    EXPECT_GT(c.r + c.g + c.b, 200) << name << " has a dark pixel at " << x << "," << y;
                }
        EXPECT_GT(lit, 0) << name << " is empty";
    }
    const ManifestSprite& swing = get("spr_shot_invis");
    // Without the frame count, a missing sprite would pass as invisible, because the loops below
    // would have nothing to visit.
    ASSERT_EQ(swing.frames.size(), 1u);
    for (int y = 0; y < swing.h; y++)
        for (int x = 0; x < swing.w; x++) ASSERT_EQ(pixel(swing, 0, x, y).a, 0) << x << "," << y;
}

// The farmer's frames: 0-2 walk and must differ, 3 is a copy of 1, 4 (in the air) and 5 (standing)
// are their own poses. Aliens walk through four distinct frames.
TEST_F(BuiltSprites, AnimationsMove) {
    for (const char* name :
         {"spr_player_notholding_front", "spr_player_notholding_back", "spr_player_holding_front",
          "spr_player_holding_back", "spr_player_armed_front", "spr_player_armed_back"}) {
        SCOPED_TRACE(name);
        const ManifestSprite& s = get(name);
        ASSERT_EQ(s.frames.size(), 6u);
        EXPECT_TRUE(same_frames(s, 3, 1));
        EXPECT_FALSE(same_frames(s, 0, 1));
        EXPECT_FALSE(same_frames(s, 1, 2));
        // Neighbours differing is not enough, as frames 0 and 2 could still be equal, so the third
        // pair is compared as well.
        EXPECT_FALSE(same_frames(s, 0, 2));
        EXPECT_FALSE(same_frames(s, 4, 5));
    }
    for (const char* name : {"spr_alien_0", "spr_alien_planthunter", "spr_alien_hulk",
                             "spr_alien_hulk_shotgun", "spr_alien_mega", "spr_plant", "spr_watersplash",
                             "spr_spawn_effect_peon", "spr_despawn_effect_peon"}) {
        SCOPED_TRACE(name);
        const ManifestSprite& s = get(name);
        // Compares neighbours only, not the last frame with the first. A sprite with fewer than
        // two frames passes here; the frame counts are fixed in KeyMeasurementsMatchTheGame.
        for (size_t f = 1; f < s.frames.size(); f++) EXPECT_FALSE(same_frames(s, f - 1, f)) << "frame " << f;
    }
}

// Every opaque pixel of the painted sprites is a palette colour (the night sheet is a tint and the
// shadow is the outline colour at half strength, so both are left out).
TEST_F(BuiltSprites, SpritesUseOnlyThePalette) {
    const uint32_t db32[] = {0x000000, 0x222034, 0x45283c, 0x663931, 0x8f563b, 0xdf7126, 0xd9a066, 0xeec39a,
                             0xfbf236, 0x99e550, 0x6abe30, 0x37946e, 0x4b692f, 0x524b24, 0x323c39, 0x3f3f74,
                             0x306082, 0x5b6ee1, 0x639bff, 0x5fcde4, 0xcbdbfc, 0xffffff, 0x9badb7, 0x847e87,
                             0x696a6a, 0x595652, 0x76428a, 0xac3232, 0xd95763, 0xd77bba, 0x8f974a, 0x8a6f30};
    for (const auto& [name, s] : manifest->sprites) {
        if (name == "spr_nightfilter" || s.frames.empty()) continue;
        int off = 0;
        for (size_t f = 0; f < s.frames.size(); f++)
            for (int y = 0; y < s.h; y++)
                for (int x = 0; x < s.w; x++) {
                    SDL_Color c = pixel(s, f, x, y);
                    if (!c.a) continue;
                    // Packs the colour as 0xRRGGBB to match the table, so (217, 160, 102) becomes
                    // 0xd9a066. Alpha is not part of the value, so a translucent pixel of a
                    // palette colour passes.
                    uint32_t v = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
                    // Adds 1 for a colour not found. Counting gives one message per sprite instead
                    // of one for each wrong pixel.
                    off += std::find(std::begin(db32), std::end(db32), v) == std::end(db32);
                }
        EXPECT_EQ(off, 0) << name << " has " << off << " pixels outside the palette";
    }
}

// Rows of painted pixels must stay where the game expects them: the plant is stretched from its
// foot, so nothing may lie below the origin row; the farmer stands 46 px tall from the feet up.
TEST_F(BuiltSprites, FiguresStayInsideTheirRows) {
    auto painted_rows = [](const ManifestSprite& s, size_t f) {
        // Starting from the opposite ends lets the first painted pixel set both values. A frame
        // with nothing painted returns (h, -1).
        int top = s.h, bottom = -1;
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++)
                if (pixel(s, f, x, y).a) top = std::min(top, y), bottom = std::max(bottom, y);
        return std::pair{top, bottom};
    };
    const ManifestSprite& plant = get("spr_plant");
    ASSERT_EQ(plant.frames.size(), 4u);
    for (size_t f = 0; f < plant.frames.size(); f++) {
        auto [top, bottom] = painted_rows(plant, f);
        // Rows are numbered downward, so below the foot means a larger y. With the origin at row
        // 48 of 64, rows 49 to 63 must be empty.
        EXPECT_LE(bottom, plant.yo) << "frame " << f;
        EXPECT_LE(plant.yo - top, 46) << "frame " << f; // the vine is about 44 px tall
    }
    for (const char* name : {"spr_player_notholding_front", "spr_player_armed_back"}) {
        const ManifestSprite& s = get(name);
        ASSERT_EQ(s.frames.size(), 6u) << name;
        // Frame 5 is the standing pose, the one whose feet and height are measured.
        auto [top, bottom] = painted_rows(s, 5);
        EXPECT_EQ(bottom, s.yo) << name << " stands on its origin row";
        // With the origin on row 47, the topmost painted row may be 0, 1 or 2.
        EXPECT_NEAR(s.yo - top, 46, 1) << name;
    }
}

// The night sheet is (255, 255, 96) everywhere, opaque at the rim and about 210 in the field's middle.
TEST_F(BuiltSprites, NightSheetIsAYellowTintThinningTowardTheField) {
    const ManifestSprite& s = get("spr_nightfilter");
    ASSERT_EQ(s.frames.size(), 1u);
    int lo = 255, hi = 0;
    // Every third pixel in both directions is enough for a smooth tint and cuts the work to about
    // a ninth. The checks after the loop read chosen pixels directly, since neither (959, 511) nor
    // (480, 304) falls on this grid.
    for (int y = 0; y < s.h; y += 3)
        for (int x = 0; x < s.w; x += 3) {
            SDL_Color c = pixel(s, 0, x, y);
            ASSERT_TRUE(c.r == 255 && c.g == 255 && c.b == 96) << x << "," << y;
            // The explicit int is needed because alpha is a byte and the limits are ints, so the
            // template type could not be deduced.
            lo = std::min<int>(lo, c.a), hi = std::max<int>(hi, c.a);
        }
    EXPECT_EQ(pixel(s, 0, 0, 0).a, 255);
    EXPECT_EQ(pixel(s, 0, 959, 511).a, 255);
    EXPECT_EQ(hi, 255);
    // The lowest sampled alpha has to lie in 205 to 215, and the next check wants the same range
    // in the middle of the field, so no sampled spot is notably thinner than that.
    EXPECT_NEAR(lo, 210, 5);
    EXPECT_NEAR(pixel(s, 0, 480, 304).a, 210, 5);
}

} // namespace

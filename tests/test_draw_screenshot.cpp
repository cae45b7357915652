// A farm frame composed headless by the software compositor: the night sheet tints the ground dark
// blue, and world objects drawn after it keep their colours and overlap by y + z.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "draw/frame.h"
#include "draw/image.h"
#include "game/flow/levelcontroller.h"
#include "game/presentation/drawcontroller.h"
#include "game/world/par_gameobject.h"
#include "platform/outputs.h"
#include "test_files.h"
#include "test_world_fixture.h"

namespace {

struct Rgb {
    int r, g, b;
};

struct t_block : par_gameobject {
    NA_OBJECT(t_block)
    void create() override {
        par_gameobject::create();
        hasShadow = 0;
    }
};

// One sprite page: the ground, the night sheet, solid 32 x 32 blocks and the shadow. Every other
// sprite of the game points at a transparent corner.
struct Page {
    SDL_Rect rect;
    Rgb colour;
    int alpha;
};
const Rgb kGround{120, 100, 80};
const std::map<std::string, Page> kPage = {
    {"bg_farm", {{0, 0, 960, 512}, kGround, 255}},
    {"spr_nightfilter", {{0, 512, 960, 512}, {255, 255, 96}, 255}},
    {"spr_crate", {{0, 1024, 32, 32}, {255, 0, 0}, 255}},
    {"spr_seedbin", {{32, 1024, 32, 32}, {0, 255, 0}, 255}},
    {"spr_sellbox", {{64, 1024, 32, 32}, {255, 255, 255}, 255}},
    {"spr_shadow", {{96, 1024, 24, 8}, {34, 32, 52}, 128}},
};
const SDL_Rect kEmpty{128, 1024, 16, 16};

bool write_sprites(const std::string& dir, std::string& error) {
    const int w = 960, h = 1056;
    std::vector<std::uint32_t> page(std::size_t(w) * h, 0);
    for (const auto& [name, p] : kPage)
        for (int y = p.rect.y; y < p.rect.y + p.rect.h; ++y)
            for (int x = p.rect.x; x < p.rect.x + p.rect.w; ++x)
                page[std::size_t(y) * w + std::size_t(x)] =
                    rt::argb(p.colour.r, p.colour.g, p.colour.b, p.alpha);
    if (!rt::write_png({page.data(), w, h, w * 4}, "sprite page", dir + "/page.png", error)) return false;
    std::ofstream m(dir + "/sprites.manifest");
    m << "page page.png\n";
    for (const auto& name : sprite_names()) {
        auto it = kPage.find(name);
        const SDL_Rect r = it == kPage.end() ? kEmpty : it->second.rect;
        const bool block = r.w == 32;
        const int xo = name == "spr_shadow" ? 12 : (block ? 16 : 0);
        const int yo = name == "spr_shadow" ? 4 : (block ? 31 : 0);
        m << "sprite " << name << " " << r.w << " " << r.h << " " << xo << " " << yo << " none 0 1 0 " << r.x
          << " " << r.y << "\n";
    }
    return bool(m);
}

class Screenshot : public worldtest::WorldTest {
  protected:
    void register_test_types() override {
        rt::objects().add<t_block>("t_block", par_gameobject::type, spr_crate);
    }
    void SetUp() override {
        WorldTest::SetUp();
        rt::world_shutdown();
        std::string err;
        // A folder of this process's own: the fixture's tests run side by side.
        dir = scratch_file("na_screenshot_", "sprites");
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(write_sprites(dir, err)) << err;
        ASSERT_TRUE(rt::sprites_load(dir + "/sprites.manifest", sprite_names(), err)) << err;
        auto room = worldtest::farm_room();
        room.layers[0].background = bg_farm;
        rt::rooms_set({room});
        rt::world_start();
        global.layerInstance = rt::layer_get_id("Instances");
        global.layerControl = rt::layer_get_id("Control");
        ASSERT_TRUE(rt::draw_open_frame(err)) << err;
    }
    void TearDown() override {
        std::string err;
        rt::draw_close();
        WorldTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    t_block* block(double x, double y, int spr, double z = 0) {
        auto* b = make<t_block>(x, y);
        b->sprite_index = spr;
        b->z = z;
        return b;
    }
    // The frame's pixel: ARGB8888 words.
    Rgb at(int x, int y) {
        const SDL_Surface* f = rt::draw_frame();
        Uint32 px =
            *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(f->pixels) + y * f->pitch + x * 4);
        return {Uint8(px >> 16), Uint8(px >> 8), Uint8(px)};
    }
};

void expect_near(Rgb got, Rgb want, int tol, const char* where) {
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
}

TEST_F(Screenshot, NightSheetTintsTheGroundAndObjectsOverlapByDepth) {
    rt::instance_create_layer<obj_drawcontroller>(0, 0, global.layerControl);
    auto* lc = rt::instance_create_layer<obj_levelcontroller>(0, 0, global.layerControl);
    lc->nightColor = rt::c_blue;
    lc->nightAlpha = 0.5;
    // Red at the back, green lower down over it, white lifted 40 px but standing lowest (key 360).
    block(400, 300, spr_crate);
    block(410, 310, spr_seedbin);
    auto* jumper = block(380, 320, spr_sellbox, 40);
    jumper->hasShadow = 1;
    rt::world_draw();

    // Ground: (0, 0, 96) over (120, 100, 80) at half opacity.
    expect_near(at(100, 450), {60, 50, 88}, 3, "ground");
    expect_near(at(900, 150), {60, 50, 88}, 3, "ground far");
    expect_near(at(410, 272), {255, 0, 0}, 0, "red alone");
    expect_near(at(405, 290), {0, 255, 0}, 0, "green over red");
    expect_near(at(420, 305), {0, 255, 0}, 0, "green alone");
    expect_near(at(390, 276), {255, 255, 255}, 0, "white over red");
    expect_near(at(395, 279), {255, 255, 255}, 0, "white over green");
    // The shadow stays on the ground under the lifted block, darker than the tinted ground.
    const Rgb shadow = at(380, 320);
    EXPECT_LT(shadow.r + shadow.g + shadow.b, 60 + 50 + 88 - 30);
}

TEST_F(Screenshot, ClearNightLeavesTheGroundUntouched) {
    rt::instance_create_layer<obj_drawcontroller>(0, 0, global.layerControl);
    auto* lc = rt::instance_create_layer<obj_levelcontroller>(0, 0, global.layerControl);
    lc->nightColor = rt::c_blue;
    lc->nightAlpha = 0;
    rt::world_draw();
    expect_near(at(100, 450), kGround, 1, "ground");
}

// The window's loop sets each frame finishing on the drawing threads and draws the next one
// meanwhile: the frame it then shows is the one set finishing, whole, and the next one is drawn
// apart from it; a screenshot taken before the next begins is of the frame set finishing.
TEST_F(Screenshot, AFrameFinishedWhileTheNextIsDrawnIsShownWhole) {
    auto pixels = [](const SDL_Surface* f) {
        std::vector<Uint32> out;
        for (int y = 0; y < f->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(f->pixels) + y * f->pitch);
            out.insert(out.end(), row, row + f->w);
        }
        return out;
    };
    // Two different frames as the game draws them: a clear, the ground, blocks, the night sheet;
    // more blocks than wait together, so some are finished while the frame is still being drawn.
    auto draw = [&](int k) {
        rt::draw_clear(rt::c_black);
        rt::draw_sprite_raw(bg_farm, 0, 0, 0, 1, 1, 0, rt::c_white, 1);
        for (int i = 0; i < 20000; ++i)
            rt::draw_sprite_raw(i % 2 ? spr_crate : spr_seedbin, 0, i * 23 % 960 + k * 7, i * 9 % 512, 1, 1,
                                i % 360, rt::c_white, 1);
        rt::draw_sprite_raw(spr_nightfilter, 0, 0, 0, 1, 1, 0, rt::c_blue, k == 0 ? 0.5 : 0.2);
    };
    std::vector<Uint32> want[2];
    for (int k : {0, 1}) {
        draw(k);
        want[k] = pixels(rt::draw_frame());
    }
    ASSERT_NE(want[0], want[1]);
    for (int round = 0; round < 3; ++round) {
        const int k = round % 2;
        draw(k);
        ASSERT_TRUE(rt::draw_submit_frame());
        if (round == 0) {
            EXPECT_EQ(pixels(rt::draw_frame()), want[k]) << "a screenshot before the next frame";
        }
        draw(1 - k);
        EXPECT_EQ(pixels(rt::draw_finished_frame()), want[k]) << "shown, round " << round;
        EXPECT_EQ(pixels(rt::draw_frame()), want[1 - k]) << "drawn meanwhile, round " << round;
    }
}

} // namespace

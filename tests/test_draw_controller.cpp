// The draw controller's passes, read from the draw log: depth order by y + z, stable ties, water on
// the ground first, glows and shots after the world, and the cursor only with a player.
#include <gtest/gtest.h>

#include <sstream>

#include "base/ds.h"
#include "draw/draw.h"
#include "game/farm/stations.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/presentation/drawcontroller.h"
#include "game/presentation/lights.h"
#include "game/world/par_gameobject.h"
#include "test_world_fixture.h"
#include "world/draw_self.h"

namespace {

// A plain world object that logs a single sprite line. The shadow is switched off after the
// parent's create has run, so the parent cannot turn it back on and no shadow line mixes into the
// expected lists.
struct t_thing : par_gameobject {
    NA_OBJECT(t_thing)
    void create() override {
        par_gameobject::create();
        hasShadow = 0;
    }
};

// Records the blend mode its Draw event runs under.
struct t_glow : par_gloweffect {
    NA_OBJECT(t_glow)
    int blendSeen = -1;
    int draws = 0;
    void draw() override {
        blendSeen = rt::draw_state().blend;
        ++draws;
        rt::draw_sprite(*this, spr_shot_impact, -1, x, y);
    }
};

class DrawController : public worldtest::WorldTest {
  protected:
    void register_test_types() override {
        rt::objects().add<t_thing>("t_thing", par_gameobject::type, spr_crate);
        rt::objects().add<t_glow>("t_glow", par_gloweffect::type, spr_shot_impact, false, false);
    }
    void SetUp() override {
        WorldTest::SetUp();
        controller = rt::instance_create_layer<obj_drawcontroller>(0, 0, global.layerControl);
        rt::draw_log_enable(true);
    }
    t_thing* thing(double x, double y, int spr) {
        auto* t = make<t_thing>(x, y);
        t->sprite_index = spr;
        return t;
    }
    // "name x y" of every sprite drawn in the last frame.
    std::vector<std::string> frame() {
        // Clearing first limits the result to the draws of this one step; each call also advances
        // the world by a step.
        rt::draw_log_clear();
        step();
        std::vector<std::string> out;
        std::istringstream in(rt::draw_log());
        std::string kind, name, f, x, y;
        // Lines of another kind are skipped whole. For a sprite, f is read only to reach x and y,
        // and anything left on its line is taken as an unknown kind and skipped too.
        while (in >> kind) {
            if (kind != "sprite") {
                std::getline(in, name);
                continue;
            }
            in >> name >> f >> x >> y;
            out.push_back(name + " " + x + " " + y);
        }
        return out;
    }
    obj_drawcontroller* controller = nullptr;
};

TEST_F(DrawController, SortsByYPlusZSoAJumperDrawsOverWhatIsBelowIt) {
    thing(100, 300, spr_seedbin);
    auto* jumper = thing(200, 250, spr_crate);
    thing(300, 200, spr_sellbox);
    jumper->z = 80; // key 330: drawn last, body 80 px up
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"spr_sellbox 300 200", "spr_seedbin 100 300", "spr_crate 200 170"}));
    // The key drops from 330 to 250, between 200 and 300, so the crate moves from last to the
    // middle and is drawn at its own y.
    jumper->z = 0;
    jumper->jump = 0;
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"spr_sellbox 300 200", "spr_crate 200 250", "spr_seedbin 100 300"}));
}

TEST_F(DrawController, EqualKeysKeepCreationOrderEveryFrame) {
    // Many ties, interleaved, so an unstable sort would reorder them; one key made of y and z.
    std::vector<std::string> want, back, front;
    for (int i = 0; i < 40; ++i) {
        const double x = 40 + 20 * i;
        auto* t = thing(x, i % 2 ? 300 : 200, spr_crate);
        if (i % 3 == 0 && i % 2) t->y = 290, t->z = 10; // key 300 as well, drawn at 280
        // For example, i = 1 gives "spr_crate 60 300", i = 2 gives "spr_crate 80 200" and i = 3,
        // lifted by 10 from 290, gives "spr_crate 100 280".
        const std::string line =
            "spr_crate " + std::to_string(int(x)) + " " + (i % 2 ? (i % 3 == 0 ? "280" : "300") : "200");
        (i % 2 ? front : back).push_back(line);
    }
    // Even i have key 200 and odd i key 300, each list in creation order, so joining them gives
    // the stable order.
    want = back;
    want.insert(want.end(), front.begin(), front.end());
    for (int f = 0; f < 5; ++f) {
        rt::with<t_thing>([](t_thing& t) { t.jump = 0; }); // z stays put through End Step
        EXPECT_EQ(frame(), want) << "frame " << f;
    }
    // One row per thing after five frames: rows do not pile up from frame to frame.
    EXPECT_EQ(rt::ds_grid_height(controller->dsgDrawGrid), 40);
}

TEST_F(DrawController, WaterOnTheGroundComesFirstAndAirborneWaterWaitsForItsTurn) {
    // Its key of 150 is below the puddle's 400, so sorting alone would draw the seed bin first.
    thing(100, 150, spr_seedbin);
    auto* puddle = make<obj_item_water>(300, 400);
    auto lines = frame();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "spr_watersplash 300 400");
    EXPECT_EQ(lines[1], "spr_seedbin 100 150");
    puddle->z = 30;
    puddle->jump = 0;
    lines = frame();
    // In the air: skipped by the ground pass, drawn over its shadow by its own script in the sorted pass.
    EXPECT_EQ(lines, (std::vector<std::string>{"spr_seedbin 100 150", "spr_shadow 300 400",
                                               "spr_watersplash 300 370"}));
}

TEST_F(DrawController, GlowsAndShotsAreAddedOverTheWorldOncePerFrame) {
    // At y 470 this would come last if the glow and the shot, at 50 and 60, were sorted with it.
    thing(100, 470, spr_seedbin);
    auto* glow = make<t_glow>(50, 50);
    make<obj_shot_player>(60, 60);
    const auto lines = frame();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "spr_seedbin 100 470");
    EXPECT_EQ(lines[1], "spr_shot_impact 50 50");
    // Only the start of the line is compared, which leaves the shot's position open.
    EXPECT_EQ(lines[2].rfind("spr_shot_player", 0), 0u);
    EXPECT_EQ(glow->draws, 1);
    // The glow sees additive blending inside its own Draw event, and the next check shows normal
    // blending is back once the frame ends.
    EXPECT_EQ(glow->blendSeen, rt::bm_add);
    EXPECT_EQ(rt::draw_state().blend, rt::bm_normal);
}

TEST_F(DrawController, EmptyWorldStillRunsTheLaterPasses) {
    auto* glow = make<t_glow>(50, 50);
    const auto lines = frame();
    EXPECT_EQ(lines, (std::vector<std::string>{"spr_shot_impact 50 50"}));
    EXPECT_EQ(glow->draws, 1);
    EXPECT_EQ(rt::ds_grid_height(controller->dsgDrawGrid), 0);
}

TEST_F(DrawController, CursorOnlyWithAPlayerAndItsKindFollowsTheHands) {
    for (const auto& l : frame()) EXPECT_EQ(l.find("cursor"), std::string::npos) << l;
    auto* p = make<par_player>(400, 300);
    rt::input_mouse_move(500, 200);
    // The whole line must match, so the cursor's position is checked along with its sprite.
    auto has = [](const std::vector<std::string>& lines, const std::string& s) {
        for (const auto& l : lines)
            if (l == s) return true;
        return false;
    };
    EXPECT_TRUE(has(frame(), "spr_cursor_crosshairs 500 200"));
    p->gunEquipped = 0;
    // Kept in a variable so that both checks look at the same frame.
    const auto holstered = frame();
    EXPECT_TRUE(has(holstered, "spr_cursor_noncombat 500 200"));
    EXPECT_FALSE(has(holstered, "spr_cursor_crosshairs 500 200"));
}

TEST_F(DrawController, OneGridServesEveryFrameAndGoesWithTheController) {
    // The baseline already includes the controller's own grid, so ten frames must leave it
    // unchanged and destroying the controller must lower it by one.
    const int grids = rt::ds_grid_count();
    for (int f = 0; f < 10; ++f) frame();
    EXPECT_EQ(rt::ds_grid_count(), grids);
    rt::instance_destroy(controller);
    EXPECT_EQ(rt::ds_grid_count(), grids - 1);
}

} // namespace

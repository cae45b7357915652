// The farmer in the real farm room: the scripted walk-and-fire run, death ending the game, and the
// weapons' layer on every visit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/maths.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/player/weapons.h"
#include "input/input.h"
#include "world/world.h"

namespace {

// Plays the farm room from the test data one step at a time and checks what the farmer's keys,
// shots and death do to the world. SetUp loads the sprites, registers the objects, loads the rooms
// and only then starts the world, redirected to the farm. A failed assertion there skips the test
// body. The globals, the input and the forced seed are shared by the whole process, so TearDown
// puts them back for the next test.
class PlayerGame : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::world_shutdown();
        rt::input_reset();
        global = Globals{};
        rt::force_seed(true, 3);
        std::string error;
        ASSERT_TRUE(rt::sprites_load(std::string(NA_TEST_DATA_DIR) + "/sprites/sprites.manifest",
                                     sprite_names(), error))
            << error;
        register_all_objects();
        ASSERT_TRUE(rt::rooms_load(std::string(NA_TEST_DATA_DIR) + "/rooms", room_names(), error)) << error;
        rt::world_redirect_first_change(room_farm);
        rt::world_start();
        // The farm may take several steps to come up; five are allowed, and the assertion below
        // reports a start that never gets there.
        for (int i = 0; i < 5 && rt::room() != room_farm; ++i) step();
        ASSERT_EQ(rt::room(), room_farm);
    }
    void TearDown() override {
        rt::world_shutdown();
        rt::input_reset();
        rt::force_seed(false, 0);
        global = Globals{};
    }
    bool step() {
        rt::world_step();
        rt::world_draw();
        return rt::world_finish_step();
    }
    par_player* farmer() { return rt::first<par_player>(); }
};

TEST_F(PlayerGame, WalkingAndHoldingFireWithTheRevolver) {
    auto* p = farmer();
    ASSERT_NE(p, nullptr);
    rt::input_mouse_move(900, 300);
    const double x0 = p->x;
    rt::input_key_down('D');
    step();
    EXPECT_NEAR(p->x - x0, 3, 1e-9);
    rt::input_key_down('S');
    const double x1 = p->x, y1 = p->y;
    step();
    // With two keys held each axis moves 2.16, about 3.05 along the diagonal, where 3 on both axes
    // would give 4.24.
    EXPECT_NEAR(p->x - x1, 2.16, 1e-9);
    EXPECT_NEAR(p->y - y1, 2.16, 1e-9);
    rt::input_key_up('D');
    rt::input_key_up('S');

    rt::input_mouse_down(rt::mb_left);
    std::set<int> seen;
    std::vector<int> fired;
    std::vector<double> ammoAfter;
    for (int i = 1; i <= 400; ++i) {
        step();
        bool any = false;
        // A shot lives for several steps, so only an id not seen before counts as a firing.
        rt::with<obj_shot_player>([&](obj_shot_player& s) { any |= seen.insert(s.id).second; });
        if (any) fired.push_back(i), ammoAfter.push_back(farmer()->ammo[2]);
    }
    // Six shots 40 steps apart, the reload's sec(1), then the next clip.
    ASSERT_GE(fired.size(), 8u);
    for (int k = 1; k < 6; ++k) EXPECT_EQ(fired[std::size_t(k)] - fired[std::size_t(k) - 1], 40);
    EXPECT_EQ(fired[6] - fired[5], 60);
    EXPECT_EQ(fired[7] - fired[6], 40);
    // One round goes with each shot, reload or not: 149 after the first, 144 after the sixth and
    // 143 after the seventh.
    for (std::size_t k = 0; k < ammoAfter.size(); ++k) EXPECT_DOUBLE_EQ(ammoAfter[k], 149 - double(k));
}

TEST_F(PlayerGame, DeathLeavesOwnerlessWeaponsAndLosesTheGameTwoSecondsLater) {
    auto* p = farmer();
    ASSERT_NE(p, nullptr);
    const int pid = p->id;
    auto* s = rt::instance_create_layer<obj_shot_enemy>(p->x, p->y - 20, global.layerInstance);
    s->damage = 6;
    step();
    // From here the farmer is known by the id saved earlier, since p no longer points at a live
    // instance.
    EXPECT_EQ(rt::find(pid), nullptr);
    int orphans = 0;
    rt::with<par_playerweapon>([&](par_playerweapon& w) { orphans += w.owner == pid; });
    EXPECT_EQ(orphans, 2);
    // The step of the death is not counted: 119 more stay in the farm and the 120th changes the
    // room.
    for (int i = 0; i < sec(2) - 1; ++i) step();
    EXPECT_EQ(rt::room(), room_farm);
    step();
    EXPECT_EQ(rt::room(), room_gameover);
}

TEST_F(PlayerGame, EveryVisitPutsTheWeaponsOnThatVisitsControlLayer) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        const int control = rt::layer_get_id("Control");
        int n = 0;
        rt::with<par_playerweapon>([&](par_playerweapon& w) {
            EXPECT_EQ(w.layer, control);
            ++n;
        });
        // Without this count the layer check would also pass with no weapons at all.
        EXPECT_EQ(n, 2);
        rt::room_goto(room_menu);
        step();
        rt::room_goto(room_farm);
        step();
        ASSERT_EQ(rt::room(), room_farm);
    }
}

} // namespace

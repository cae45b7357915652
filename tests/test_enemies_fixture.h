// A farm-sized world for the alien tests: every sprite made in code (the aliens, shots and player
// with their collision boxes), one 960 x 512 room with the two layers, the sounds loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/mixer.h"
#include "base/maths.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/enemies/enemies.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "input/input.h"
#include "world/world.h"

namespace enemytest {

// A one-frame sprite with its origin and an inclusive box in image pixels.
inline rt::Sprite boxed(const std::string& name, int w, int h, int xo, int yo, int l, int t, int r, int b) {
    rt::Sprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.xorigin = xo;
    s.yorigin = yo;
    s.has_mask = true;
    s.mask_l = l;
    s.mask_t = t;
    s.mask_r = r;
    s.mask_b = b;
    s.frames = {{0, 0, 0}};
    return s;
}

inline void make_sprites() {
    std::vector<rt::Sprite> all;
    for (const auto& n : sprite_names()) {
        rt::Sprite s = boxed(n, 8, 8, 4, 4, 0, 0, 7, 7);
        all.push_back(s);
    }
    // Alien bodies: feet at the origin, box over the body.
    all[spr_alien_0] = boxed("spr_alien_0", 40, 60, 20, 59, 8, 5, 31, 58);
    all[spr_alien_planthunter] = boxed("spr_alien_planthunter", 40, 60, 20, 59, 8, 5, 31, 58);
    all[spr_alien_hulk] = boxed("spr_alien_hulk", 56, 72, 28, 71, 10, 5, 45, 70);
    all[spr_alien_hulk_shotgun] = boxed("spr_alien_hulk_shotgun", 56, 72, 28, 71, 10, 5, 45, 70);
    all[spr_alien_mega] = boxed("spr_alien_mega", 96, 112, 48, 111, 16, 7, 79, 110);
    all[spr_plant] = boxed("spr_plant", 32, 64, 16, 48, 0, 32, 31, 63);
    all[spr_shot_player] = boxed("spr_shot_player", 6, 6, 3, 3, 0, 0, 5, 5);
    rt::sprites_set(all);
}

inline rt::RoomDef farm_room() {
    rt::RoomDef r;
    r.name = "room_test_farm";
    r.width = 960;
    r.height = 512;
    r.speed = 60;
    r.layers = {{"Instances", 0, -1}, {"Control", -100, -1}};
    return r;
}

class EnemyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::world_shutdown();
        rt::input_reset();
        global = Globals{};
        register_all_objects();
        make_sprites();
        load_effects();
        rt::rooms_set({farm_room()});
        rt::world_start();
        global.layerInstance = rt::layer_get_id("Instances");
        global.layerControl = rt::layer_get_id("Control");
        rt::random_set_seed(7);
    }
    void TearDown() override {
        rt::world_shutdown();
        rt::audio_stop_all();
        global = Globals{};
    }
    // Every sound when the music is built too, else the effects (they come before the music in the
    // sound order, so their indices hold); played into no device.
    static void load_effects() {
        static bool loaded = false;
        if (!loaded) {
            const std::string dir = std::string(NA_TEST_DATA_DIR) + "/sounds";
            std::vector<std::string> fx(sound_names().begin(), sound_names().begin() + mus_alwaystheteasmade);
            std::string err;
            loaded = rt::audio_load_sounds(dir, sound_names(), err) || rt::audio_load_sounds(dir, fx, err);
            rt::audio_open(false, "");
        }
        rt::audio_stop_all();
    }
    // One whole frame as the game loop runs it.
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt::world_step();
            rt::world_draw();
            rt::world_finish_step();
        }
    }
    template <class T> static T* make(double x, double y) {
        return rt::instance_create_layer<T>(x, y, global.layerInstance);
    }
};

} // namespace enemytest

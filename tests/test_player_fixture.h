// A farm-sized world for the farmer and weapon tests: every sprite as a box on its origin, the
// farmer, shots and guns at their real sizes and origins, one 960 x 512 room with the farm's
// layers, and helpers to hold keys and step.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "audio/mixer.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/player/weapons.h"
#include "input/input.h"
#include "test_farm_room.h"
#include "world/world.h"

namespace playertest {

// A one-frame sprite of w x h with its origin at (xo, yo) and a mask over the whole image.
inline rt::Sprite box(const std::string& name, int w, int h, int xo, int yo) {
    rt::Sprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.xorigin = xo;
    s.yorigin = yo;
    s.has_mask = true;
    s.mask_r = w - 1;
    s.mask_b = h - 1;
    s.frames = {{0, 0, 0}};
    return s;
}

inline std::vector<rt::Sprite> sprites() {
    std::vector<rt::Sprite> out;
    for (const auto& name : sprite_names()) out.push_back(box(name, 16, 16, 8, 15));
    // The farmer's mask covers x -8..+7, y -44..-1 around the feet.
    for (int s : {spr_player_notholding_front, spr_player_notholding_back, spr_player_holding_front,
                  spr_player_holding_back, spr_player_armed_front, spr_player_armed_back}) {
        rt::Sprite& p = out[std::size_t(s)];
        p = box(p.name, 32, 48, 16, 47);
        p.mask_l = 8, p.mask_t = 3, p.mask_r = 23, p.mask_b = 46;
        p.frames.assign(6, {0, 0, 0});
    }
    out[spr_shot_player] = box("spr_shot_player", 6, 6, 3, 3);
    out[spr_shot_enemy_dummy] = box("spr_shot_enemy_dummy", 8, 8, 4, 4);
    out[spr_shot_shotgun] = box("spr_shot_shotgun", 4, 4, 2, 2);
    out[spr_shot_invis] = box("spr_shot_invis", 32, 32, 16, 16);
    out[spr_shot_impact] = box("spr_shot_impact", 12, 12, 6, 6);
    return out;
}

inline rt::RoomDef farm_room() { return bare_farm_room(); }

class PlayerTest : public ::testing::Test {
  protected:
    // Types of the test itself are registered after the game's.
    virtual void register_test_types() {}
    void SetUp() override {
        rt::world_shutdown();
        rt::input_reset();
        rt::draw_log_enable(false);
        rt::draw_log_clear();
        global = Globals{};
        rt::random_set_seed(7);
        rt::sprites_set(sprites());
        register_all_objects();
        register_test_types();
        rt::rooms_set({farm_room()});
        rt::world_start();
        global.layerInstance = rt::layer_get_id("Instances");
        global.layerControl = rt::layer_get_id("Control");
    }
    void TearDown() override {
        rt::world_shutdown();
        rt::audio_stop_all();
        rt::input_reset();
        rt::draw_log_enable(false);
        rt::draw_log_clear();
        global = Globals{};
    }
    // Every effect sound (they come before the music), played into no device.
    static bool load_effects() {
        static bool loaded = false;
        if (!loaded) {
            std::vector<std::string> fx(sound_names().begin(), sound_names().begin() + mus_alwaystheteasmade);
            std::string err;
            loaded = rt::audio_load_sounds(std::string(NA_TEST_DATA_DIR) + "/sounds", fx, err);
            rt::audio_open(false, "");
        }
        rt::audio_stop_all();
        return loaded;
    }
    bool step() {
        rt::world_step();
        rt::world_draw();
        return rt::world_finish_step();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    template <class T> T* make(double x, double y) {
        return rt::instance_create_layer<T>(x, y, global.layerInstance);
    }
    par_player* farmer(double x = 480, double y = 300) { return make<par_player>(x, y); }
    // The farmer, looked up again (it may have died).
    par_player* alive(int id) {
        auto* i = rt::find(id);
        return i ? i->as<par_player>() : nullptr;
    }
    par_playerweapon& weapon(const par_player& p, int slot) {
        return *static_cast<par_playerweapon*>(rt::find(p.gunID[std::size_t(slot)]));
    }
    // Gives the farmer a weapon of `object` in its type's slot and takes it in hand.
    par_playerweapon& arm(par_player& p, int object) {
        auto* w =
            static_cast<par_playerweapon*>(rt::instance_create_layer(0, 0, global.layerControl, object));
        w->owner = p.id;
        const auto t = std::size_t(w->myGunType);
        if (auto* old = rt::find(p.gunID[t])) rt::instance_destroy(old);
        p.gunID[t] = w->id;
        p.gunEquipped = double(t);
        scr_load_weapon(p, w->id);
        return *w;
    }
    static std::vector<obj_shot_player*> player_shots() {
        std::vector<obj_shot_player*> out;
        rt::with<obj_shot_player>([&](obj_shot_player& s) { out.push_back(&s); });
        return out;
    }
};

} // namespace playertest

// A farm-sized world for tests of the world objects and their drawing: every game sprite as a
// 16 x 16 box standing on its origin (the shadow and night sheet at their real sizes), the game's
// object types plus the test's own, and one 960 x 512 room with the farm's layers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "input/input.h"
#include "test_farm_room.h"
#include "world/world.h"

namespace worldtest {

// Sprite boxes by name; `page_x/page_y` place a frame on page 0 (used by the screenshot test).
inline std::vector<rt::Sprite> box_sprites() {
    std::vector<rt::Sprite> out;
    for (const auto& name : sprite_names()) {
        rt::Sprite s;
        s.name = name;
        s.width = s.height = 16;
        s.xorigin = 8;
        s.yorigin = 15;
        s.has_mask = true;
        s.mask_r = s.mask_b = 15;
        s.frames = {{0, 0, 0}};
        out.push_back(s);
    }
    rt::Sprite& shadow = out[spr_shadow];
    shadow.width = 24;
    shadow.height = 8;
    shadow.xorigin = 12;
    shadow.yorigin = 4;
    shadow.has_mask = false;
    rt::Sprite& night = out[spr_nightfilter];
    night.width = 960;
    night.height = 512;
    night.xorigin = night.yorigin = 0;
    night.has_mask = false;
    return out;
}

inline rt::RoomDef farm_room() { return bare_farm_room(); }

class WorldTest : public ::testing::Test {
  protected:
    // Test types are registered after the game's, as a further family would be.
    virtual void register_test_types() {}
    void SetUp() override {
        rt::world_shutdown();
        rt::input_reset();
        rt::draw_log_enable(false);
        rt::draw_log_clear();
        global = Globals{};
        rt::sprites_set(box_sprites());
        register_all_objects();
        register_test_types();
        rt::rooms_set({farm_room()});
        rt::world_start();
        global.layerInstance = rt::layer_get_id("Instances");
        global.layerControl = rt::layer_get_id("Control");
    }
    void TearDown() override {
        rt::world_shutdown();
        rt::draw_log_enable(false);
        rt::draw_log_clear();
        global = Globals{};
    }
    bool step() {
        rt::world_step();
        rt::world_draw();
        return rt::world_finish_step();
    }
    template <class T> T* make(double x, double y) {
        return rt::instance_create_layer<T>(x, y, global.layerInstance);
    }
};

} // namespace worldtest

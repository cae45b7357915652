// A small world for engine tests: a few sprites and rooms made in code, and test object types.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/sprite.h"
#include "input/input.h"
#include "world/world.h"

namespace enginetest {

// Records the order events ran in, across instances.
inline std::vector<std::string>& log() {
    static std::vector<std::string> l;
    return l;
}

// A 16 x 16 box sprite with its origin at the top-left, and a 10 x 10 one centred.
inline void make_sprites() {
    rt::Sprite box;
    box.name = "box16";
    box.width = box.height = 16;
    box.has_mask = true;
    box.mask_r = box.mask_b = 15;
    box.frames = {{0, 0, 0}};
    rt::Sprite centred = box;
    centred.name = "box10c";
    centred.width = centred.height = 10;
    centred.xorigin = centred.yorigin = 5;
    centred.mask_r = centred.mask_b = 9;
    rt::Sprite anim = box;
    anim.name = "anim4";
    anim.fps = 30;
    anim.frames = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    rt::sprites_set({box, centred, anim});
}

// Rooms: 0 start (640 x 480), 1 other, 2 third; each has layers "Instances" (0) and "Control" (-100).
inline std::vector<rt::RoomDef> make_rooms() {
    std::vector<rt::RoomDef> rooms;
    for (const char* name : {"r_start", "r_other", "r_third"}) {
        rt::RoomDef r;
        r.name = name;
        r.width = 640;
        r.height = 480;
        r.layers = {{"Instances", 0, -1}, {"Control", -100, -1}};
        rooms.push_back(r);
    }
    return rooms;
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::world_shutdown();
        rt::input_reset();
        log().clear();
        make_sprites();
        rt::rooms_set(make_rooms());
    }
    void TearDown() override { rt::world_shutdown(); }
    void start(std::vector<rt::PlacedInstance> placed = {}) {
        auto rooms = make_rooms();
        rooms[0].instances = std::move(placed);
        rt::rooms_set(rooms);
        rt::world_start();
    }
    // One whole step, as the game loop runs it.
    bool step() {
        rt::world_step();
        rt::world_draw();
        return rt::world_finish_step();
    }
    int layer() { return rt::layer_get_id("Instances"); }
};

} // namespace enginetest

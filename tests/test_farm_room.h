// The bare farm room the world and player tests build their scenes in: the farm's size and its three
// layers, with nothing placed.
#pragma once

#include "world/world.h"

inline rt::RoomDef bare_farm_room() {
    rt::RoomDef r;
    r.name = "room_test_farm";
    r.width = 960;
    r.height = 512;
    r.layers = {{"Background", 100, -1}, {"Instances", 0, -1}, {"Control", -100, -1}};
    return r;
}

// The one drawer of the farm: night filter, clock, water on the ground, the world sorted by y + z,
// the additive glow and shot pass, then HUD, ammunition display, cursor and weapon slots.
#pragma once

#include "world/object.h"

struct obj_drawcontroller : rt::Instance {
    NA_OBJECT(obj_drawcontroller)
    int dsgDrawGrid = -1; // 2 columns (id, y + z) x one row per world object, reused every frame

    void create() override;
    void draw() override;
    void clean_up() override;
    void visit(rt::VarSink& v) override;
};

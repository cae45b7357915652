// Plants: grown from a seed on a free cell of the plant grid, they grow and toughen by day, bear a
// fruit, drink from puddles, take every shot that touches them and free their cell when they die.
#pragma once

#include "game/farm/carrying.h"

struct obj_plant : par_pickuppable {
    NA_OBJECT(obj_plant)
    double hpMax = 1;              // toughness: +1 every toughening period, up to 4
    double hpIncTimer = 0;         // steps until the next toughening
    double plantGrowth = 0;        // growth of the body; full at plantGrowMax, may pass it in water
    double plantGrowMax = 100;     // a full-grown body
    double plantGrowRate = 0.015;  // growth per daytime step, body and fruit
    int fruitSprite = spr_fruit;   // fruit drawn on top of the plant
    double fruitGrowth = 0;        // 0-100, ripe above 80
    double fruitGrowththMax = 100; // a full fruit
    double fruitScale = 0;         // drawn scale of the fruit
    void create() override;
    // A plant replaces all three step events of the base: it never moves nor is kept in bounds.
    void begin_step() override; // shots, water, toughening
    void step() override;       // growth and ripening by day
    void end_step() override;   // death frees the cell
    void draw() override {}
    void visit(rt::VarSink& v) override;
};

// True when the caller (the farmer) may plant at the pointer: within reach, inside the field's margins
// and on a free cell.
bool scr_check_plantable(rt::Instance& self);
void scr_draw_plant(rt::Instance& self);

// The plant grid cell of a room position (32-pixel cells, truncating like the runtime's `div`).
int plant_cell(double coord);

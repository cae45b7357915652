// The yard's fixed stations (seed box, water barrel, sell box) and the loose items the farmer's
// throws leave behind (fruit, seed, water puddle).
#pragma once

#include "game/farm/carrying.h"

// Hands out seeds without end.
struct obj_seedbox : par_container {
    NA_OBJECT(obj_seedbox)
    void create() override;
};

// Hands out one bucket of water, then refills for three seconds.
struct obj_waterbarrel : par_container {
    NA_OBJECT(obj_waterbarrel)
    double waterFillMax = 0;   // steps a refill takes
    double waterFillLevel = 0; // steps since last emptied; full while above waterFillMax
    void create() override;
    void step() override;
    void visit(rt::VarSink& v) override;
};

// Buys every fruit that lands on it (the fruit does the selling).
struct obj_sellbox : par_container {
    NA_OBJECT(obj_sellbox)
    void create() override;
};

// A thrown fruit: sold when it lands on the sell box, lost to any shot.
struct obj_item_fruit : par_item {
    NA_OBJECT(obj_item_fruit)
    void create() override;
    void step() override;
};

// A seed that could not be planted; it must be picked up and thrown again.
struct obj_item_seed : par_item {
    NA_OBJECT(obj_item_seed)
    void create() override;
};

// A thrown bucket of water: a puddle that waters the plants it touches and dries up in 20 s.
struct obj_item_water : par_item {
    NA_OBJECT(obj_item_water)
    double dryTimeMax = 0; // steps a puddle lasts
    double dryTime = 0;    // steps it has left
    void create() override;
    void step() override;
    void visit(rt::VarSink& v) override;
};

// Draws a puddle only while it flies; the draw controller draws it on the ground.
void scr_draw_water(rt::Instance& self);

// The shop: crates that slide into the yard and sell the next tier of a weapon type, health or
// ammunition; the purchase itself happens in the farmer's pick-up (scr_item_pickup).
#pragma once

#include <string>

#include "game/farm/carrying.h"

// The y at which a sliding crate stops.
inline constexpr double kCrateLandingY = 75;

// What the three crates share: the offer they show and the slide into the yard. Not an object
// type of its own: the three crates are registered as children of par_container.
struct crate_base : par_container {
    int weaponType = rt::noone; // weapon type sold, 1-4 (weapon crates; set by the level controller)
    int showSprite = rt::noone; // icon drawn on the crate
    double showCost = 0;        // price in cash
    std::string showName;       // label shown while pointed at
    void create() override;
    void step() override; // slides down 1 px a step to the landing line
    void draw() override {}
    void visit(rt::VarSink& v) override;
};

// Sells the next tier of weapon type `weaponType`; looks the offer up one step after creation.
struct obj_crate : crate_base {
    NA_OBJECT(obj_crate)
    bool priced = false; // the catalogue lookup has run: until then the crate sells nothing
    void create() override;
    void alarm_event(int n) override; // 0: catalogue lookup, retried each step until a farmer exists
    void visit(rt::VarSink& v) override;
};

// Restores 3 health for 50.
struct obj_healthbox : crate_base {
    NA_OBJECT(obj_healthbox)
    void create() override;
};

// Refills a quarter of each ammunition reserve for 25.
struct obj_ammobox : crate_base {
    NA_OBJECT(obj_ammobox)
    void create() override;
};

void scr_draw_crate(rt::Instance& self);

// Things the farmer can take from or buy at (par_pickuppable), the loose items lying in the yard
// (par_item), the stations and crates (par_container), and the pick-up and throw scripts.
#pragma once

#include "game/assets.h"
#include "game/world/par_gameobject.h"

// Anything the farmer can right-click to take something from.
struct par_pickuppable : par_gameobject {
    NA_OBJECT(par_pickuppable)
    double selected = 0; // set by the farmer while pointed at; cleared by the drawing each frame
    double selectable = 1;
    double containedItem = 0;                // item code handed over: 0 nothing, 1 seed, 2 water, 3 fruit
    int containedItemSprite = spr_item_test; // sprite put in the farmer's hands
    double destroyOnPickup = 1;              // the source is used up by a pick-up
    double holsterOnPickup = 1;              // a pick-up puts the farmer's gun away
    void create() override;
    void visit(rt::VarSink& v) override;
};

// A seed, fruit or puddle lying in the yard, thrown there by the farmer.
struct par_item : par_pickuppable {
    NA_OBJECT(par_item)
    double value = 0; // a fruit's sale value (its quality, 0 to 1)
    void create() override;
    void visit(rt::VarSink& v) override;
};

// A station or crate: stays put, is not used up by a pick-up and skips the base's End Step.
struct par_container : par_pickuppable {
    NA_OBJECT(par_container)
    void create() override;
    void end_step() override {}
};

// Highlight-aware drawers of stations and items (the draw controller runs them): green while
// pointed at, and they clear `selected` for the next frame.
void scr_draw_container(rt::Instance& self);
void scr_draw_item(rt::Instance& self);

// The level controller's day flag; a farm without a controller counts as day, the phase every game
// starts in.
bool farm_is_day();

// Run by the farmer (`self` is its par_player): take what `inst` hands over, or buy from a crate.
void scr_item_pickup(rt::Instance& self, int inst);
// Run by the farmer: plant a held seed, or throw the held item toward the pointer.
void scr_item_throw(rt::Instance& self);

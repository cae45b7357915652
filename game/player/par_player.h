// The farmer: walking, aiming, jumping, weapon slots, firing, carrying, taking hits and dying.
#pragma once

#include <array>

#include "game/world/par_gameobject.h"

// The one farmer in the farm room; its weapons are separate instances it owns (weapons.h).
struct par_player : par_gameobject {
    NA_OBJECT(par_player)
    double hpMax = 6;                 // full health, one heart per point
    double facing = 1;                // 1 pointer right of the farmer, -1 left; written by the drawing
    double showHealth = 0;            // steps the hearts stay shown above the head
    double jumpTimerBase = 0;         // minimum steps between jumps
    double jumpTimer = 0;             // steps until the next jump is allowed
    int frontSprite = -1;             // body seen from the front (pointer below the feet)
    int backSprite = -1;              // body seen from behind (pointer above the feet)
    double runFrame = 0;              // walking animation phase, 0 to 3
    double spriteFrame = 6;           // body frame drawn this step
    double gunEquipped = 2;           // slot in hand 1-4, 0 while the hands are holstered for carrying
    double gunEquippedLast = 2;       // slot taken back up after carrying; never 0
    std::array<double, 5> gunLevel{}; // tier owned per weapon type 1-4, -1 none
    std::array<int, 5> gunID{};       // weapon instance per slot 1-4, noone when empty
    std::array<double, 5> ammo{};     // ammunition per type, clip included
    std::array<double, 5> ammoMax{};  // cap of ammo per type
    double heldItem = 0;              // carried item: 0 nothing, 1 seed, 2 water, 3 fruit
    int heldItemSprite = rt::noone;   // sprite of the carried item
    double heldItemValue = 0;         // sale value of a carried fruit

    void create() override;
    void begin_step() override;
    void step() override;
    void end_step() override;
    void key_press(int key) override;
    void draw() override {}                // the draw controller draws the farmer
    void global_left_pressed() override {} // firing is read from the held button instead
    void visit(rt::VarSink& v) override;
};

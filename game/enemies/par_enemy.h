// The behaviour every alien shares: aiming at its target, walking to its move target, taking the
// player's shots, and dying with a cash reward; plus the three spawn-class parents.
#pragma once

#include "game/world/par_gameobject.h"

struct par_enemy : par_gameobject {
    NA_OBJECT(par_enemy)
    double cashValue = 5;   // paid into the level controller's money on death
    double hpMax = 3;       // full health; the damage tint uses hp / hpMax
    int target = rt::noone; // whom to aim at: an object index (par_player) or an instance id
    double moveTargetX = 0; // room point the alien walks toward
    double moveTargetY = 0;
    double shotTimerBase = 0; // steps between shots
    double shotTimer = 0;     // steps until the next shot
    double facing = 1;        // +1 facing right, -1 facing left; written by the drawing

    void create() override;
    void begin_step() override; // aim at the target, walking vector toward the move target
    void step() override;       // movement by the base, then at most one player shot taken
    void end_step() override;   // death: cash, sound, particles
    void visit(rt::VarSink& v) override;

    // The instance `target` names (the first instance when it names an object), or null.
    rt::Instance* target_instance() const;
    // One obj_shot_enemy at the muzzle with the given flight; null when it could not be created.
    rt::Instance* fire_shot(double speed, double dir, int sprite);
};

// The three spawn classes; they add no behaviour of their own.
struct par_enemy_peon : par_enemy {
    NA_OBJECT(par_enemy_peon)
};
struct par_enemy_hulk : par_enemy {
    NA_OBJECT(par_enemy_hulk)
};
struct par_enemy_mega : par_enemy {
    NA_OBJECT(par_enemy_mega)
};

// Draws an alien: shadow, body mirrored toward its target and tinted toward magenta as it weakens,
// jittering while hurt, then its gun in the same tint.
void scr_draw_enemy(rt::Instance& self);

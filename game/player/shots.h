// Projectiles of the farmer and the aliens, and the spark a spent shot leaves.
#pragma once

#include "game/presentation/lights.h"
#include "world/object.h"

// A projectile flying by built-in motion. Victims look for touching shots in their own Step and
// spend them by setting hp to 0; the shot removes itself in its End Step.
struct par_shot : rt::Instance {
    NA_OBJECT(par_shot)
    double hp = 1;                   // alive while above 0
    double damage = 1;               // health a victim loses
    double push = 2;                 // knock-back a victim takes along the shot's direction
    double lifetime = 9999;          // steps left to live
    double destroyOnHit = 1;         // 0 lets the shot fly on through its victims
    rt::Script drawScript = nullptr; // null: drawn with draw_self by the draw controller
    double hasImpact = 1;            // leave an obj_shot_impact where the shot ends

    void create() override;
    void end_step() override;
    void outside_room() override;
    void draw() override {} // drawn additively by the draw controller
    void visit(rt::VarSink& v) override;
};

// The farmer's projectiles (bullets, pellets, invisible melee swings); aliens take hits from these.
struct obj_shot_player : par_shot {
    NA_OBJECT(obj_shot_player)
};

// The aliens' projectiles; the farmer takes hits from these.
struct obj_shot_enemy : par_shot {
    NA_OBJECT(obj_shot_enemy)
};

// A short burst that stretches and fades over its Draw events.
struct obj_shot_impact : par_gloweffect {
    NA_OBJECT(obj_shot_impact)
    void create() override;
    void draw() override;
};

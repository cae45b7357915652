// The parent of everything that stands on the farm: walking intent, knock-back, jump height,
// bounds, invulnerability, gun pose and muzzle; and the default drawer of a world object.
#pragma once

#include "world/object.h"

struct par_gameobject : rt::Instance {
    NA_OBJECT(par_gameobject)
    double hp = 3;                   // health; the base never reads it
    double z = 0;                    // height above the ground, up positive; drawn at y - z
    double jump = 0;                 // vertical speed of z per step, up positive
    double jumpDecay = 0.2;          // taken off jump every End Step while airborne
    double isJumping = 0;            // 1 while off the ground, written every End Step
    rt::Script drawScript = nullptr; // null: drawn by scr_draw_gameobject
    double hasShadow = 1;            // draw spr_shadow at the feet
    double invulnerable = 0;         // steps of invulnerability left
    double tilt = 0;                 // visual tilt some children draw; decays by 0.9 per step
    double gunDrawRecoil = 0;        // drawn gun offset along the aim; decays by 0.9 per step
    double gunDrawTilt = 0;          // extra drawn gun rotation, degrees; decays by 0.9 per step
    double keepInBounds = 1;         // clamp into the playable area every End Step
    double isMobile = 1;             // gate of all the physics below
    double moveX = 0, moveY = 0;     // walking intent for this step, reset at End Step
    double diagonal = 0;             // 1: this step's displacement is scaled by 0.72
    double pushX = 0, pushY = 0;     // knock-back velocity, decays by pushFriction
    double pushFriction = 0.9;
    double moveSpeedBase = 1;        // normal walking speed
    double moveSpeed = 1;            // walking speed in force this step
    double mouseDir = 0;             // aim in degrees, 0 right, counter-clockwise
    int gunSprite = rt::noone;       // gun in the hands; noone: no gun, no gun pose
    double gunHeight = 12;           // hand height above the feet
    double gunDist = 16;             // gun distance from the body along the aim
    double gunMuzzleWidth = 20;      // muzzle offset along the barrel
    double gunMuzzleHeight = -6;     // muzzle offset across the barrel (negative: toward the sprite's top)
    double gunScale = 1;             // -1 while aiming left, so the gun is mirrored, not upside down
    double gunPosX = 0, gunPosY = 0; // where the gun is drawn
    double shotOriginX = 0, shotOriginY = 0; // the muzzle point, where shots appear

    void create() override;
    void begin_step() override;
    void step() override;
    void end_step() override;
    void draw() override {}
    void visit(rt::VarSink& v) override;
};

// Shadow, body raised by z, and the gun turned to the aim.
void scr_draw_gameobject(rt::Instance& self);

// The player's weapons: the shared cadence, clip and reload, the twelve weapon objects and taking a
// weapon in hand.
#pragma once

#include "world/object.h"

// A weapon owned by the player. Not a world object: it never moves and draws nothing itself; it
// fires by its shotScript when its owner marks it active.
struct par_playerweapon : rt::Instance {
    NA_OBJECT(par_playerweapon)
    int owner = rt::noone;           // the holding player
    double active = 0;               // set by the owner in each step it wants to fire
    double equipped = 0;             // 1 for the one weapon in hand
    double myGunType = 1;            // 1 melee, 2 pistol, 3 shotgun, 4 automatic: the owner's ammo index
    int gunSprite = -1;              // sprite of the gun in the hands
    double gunHeight = 12;           // hand height above the feet
    double gunDist = 16;             // gun distance from the body along the aim
    double gunMuzzleWidth = 20;      // muzzle offset along the barrel
    double gunMuzzleHeight = -6;     // muzzle offset across the barrel
    rt::Script shotScript = nullptr; // fires: projectiles, sound and kick
    rt::Script drawScript = nullptr; // ammunition display while equipped; null shows nothing
    double damage = 1;               // damage of each projectile
    double ammoPerShot = 1;          // taken from the clip and the owner's ammo per firing; 0 unlimited
    double clipSize = 10;            // shots per clip
    double shotsRemaining = 10;      // shots left in the clip
    double shotDelayBase = 20;       // steps between firings
    double shotDelay = 0;            // steps until the next firing is allowed
    double reloadTimerbase = 60;     // steps a reload takes
    double reloadTimer = 60;         // steps left in the current reload

    void create() override;
    void end_step() override;
    void draw() override {} // the draw controller runs drawScript for the equipped weapon
    void visit(rt::VarSink& v) override;
};

// One weapon's numbers, applied after the parent's Create.
struct WeaponStats {
    double myGunType;
    int gunSprite;
    double gunHeight, gunDist, gunMuzzleWidth, gunMuzzleHeight;
    rt::Script shotScript, drawScript;
    double damage, ammoPerShot, clipSize, shotDelayBase;
};
void weapon_apply_stats(par_playerweapon& w, const WeaponStats& s);

#define NA_WEAPON(name)                                                                                      \
    struct name : par_playerweapon {                                                                         \
        NA_OBJECT(name)                                                                                      \
        void create() override;                                                                              \
    };
NA_WEAPON(obj_weapon_melee_0)   // pitchfork
NA_WEAPON(obj_weapon_melee_1)   // axe
NA_WEAPON(obj_weapon_melee_2)   // chainsaw
NA_WEAPON(obj_weapon_pistol_0)  // revolver
NA_WEAPON(obj_weapon_pistol_1)  // pistol
NA_WEAPON(obj_weapon_pistol_2)  // beagle
NA_WEAPON(obj_weapon_shotgun_0) // shotgun
NA_WEAPON(obj_weapon_shotgun_1) // double shotgun
NA_WEAPON(obj_weapon_shotgun_2) // autoshotgun
NA_WEAPON(obj_weapon_auto_0)    // uzi
NA_WEAPON(obj_weapon_auto_1)    // assault rifle
NA_WEAPON(obj_weapon_auto_2)    // minigun
#undef NA_WEAPON

// Run in the player's scope: the player takes the gun's look and the gun becomes the one in hand,
// ready to fire no sooner than 30 steps later. The caller sets gunEquipped.
void scr_load_weapon(rt::Instance& self, int gun);

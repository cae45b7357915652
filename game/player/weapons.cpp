// Weapon cadence, clip and reload; the twelve weapons' numbers; taking a weapon in hand.
#include "game/player/weapons.h"

#include <algorithm>

#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/player/firing.h"
#include "game/player/par_player.h"
#include "game/player/weapon_draw.h"
#include "world/world.h"

// Runs each weapon as a small state machine that its owner drives by setting active. Creation lays
// down defaults, then a weapon's own numbers replace them; from there end_step fires, charges clip
// and owner's ammo, reloads and counts down. Weapons of one type share the owner's ammo entry but
// keep their own clip and timers. scr_load_weapon copies a weapon's look to the player and marks
// it as the one in hand, while the others go on reloading.
void par_playerweapon::create() {
    // The owner has to be set after creation; until then end_step returns early and no timer
    // moves.
    owner = rt::noone;
    active = 0;
    equipped = 0;
    myGunType = 1;
    gunSprite = spr_gun_dummy;
    gunHeight = 12;
    gunDist = 16;
    gunMuzzleWidth = 20;
    gunMuzzleHeight = -6;
    shotScript = scr_shotscript_test;
    drawScript = scr_wep_drawscript_test;
    damage = 1;
    ammoPerShot = 1;
    clipSize = 10;
    shotsRemaining = clipSize;
    shotDelayBase = 20;
    shotDelay = 0;
    reloadTimerbase = sec(1);
    reloadTimer = reloadTimerbase;
}

// Every owned weapon runs this, in hand or not: cadence delays run down and an empty clip reloads
// in the background. The owner's ammo counts the clip too, so a reload copies into the clip
// without taking from the counter.
void par_playerweapon::end_step() {
    auto* o = rt::find(owner);
    par_player* p = o ? o->as<par_player>() : nullptr;
    if (!p) return; // an orphaned weapon is inert
    // Keeps the index within entries 1 to 4 of the five-element ammo array.
    const auto t = std::size_t(std::clamp(int(myGunType), 1, 4));
    if (rt::truthy(active) && shotsRemaining > 0 && shotDelay <= 0) {
        if (shotScript) shotScript(*this);
        shotDelay = shotDelayBase;
        // Melee weapons take 0 here, so their clip of 100 never drains and they never reach the
        // reload.
        shotsRemaining -= ammoPerShot;
        p->ammo[t] -= ammoPerShot;
    }
    // A partly used clip is not topped up, and with no ammo the reload timer stands still until
    // some arrives.
    if (shotsRemaining <= 0 && p->ammo[t] > 0) {
        reloadTimer = timer(reloadTimer);
        if (rt::req(reloadTimer, 0)) {
            // Adds rather than assigns, so an overdrawn clip carries its debt. The double shotgun
            // with one shell left goes to -1 in both clip and ammo; once ammo is 19, the reload
            // gives -1 + 8 = 7.
            shotsRemaining += std::min(clipSize, p->ammo[t]);
            reloadTimer = reloadTimerbase;
        }
    }
    // Runs after the firing check, so the firing step itself counts. A delay of 10 drops to 9 at
    // once and the next shot comes 10 steps later; the chainsaw's delay of 1 allows a shot every
    // step.
    shotDelay = timer(shotDelay);
    // A request lasts for one step; the owner must set it again to keep firing.
    active = 0;
}

void par_playerweapon::visit(rt::VarSink& v) {
    v("owner", owner);
    v("active", active);
    v("equipped", equipped);
    v("myGunType", myGunType);
    v("gunSprite", gunSprite);
    v("gunHeight", gunHeight);
    v("gunDist", gunDist);
    v("gunMuzzleWidth", gunMuzzleWidth);
    v("gunMuzzleHeight", gunMuzzleHeight);
    v("shotScript", shotScript ? 1.0 : double(rt::noone)); // 1 when a script is set
    v("drawScript", drawScript ? 1.0 : double(rt::noone));
    v("damage", damage);
    v("ammoPerShot", ammoPerShot);
    v("clipSize", clipSize);
    v("shotsRemaining", shotsRemaining);
    v("shotDelayBase", shotDelayBase);
    v("shotDelay", shotDelay);
    v("reloadTimerbase", reloadTimerbase);
    v("reloadTimer", reloadTimer);
}

void weapon_apply_stats(par_playerweapon& w, const WeaponStats& s) {
    w.myGunType = s.myGunType;
    w.gunSprite = s.gunSprite;
    w.gunHeight = s.gunHeight;
    w.gunDist = s.gunDist;
    w.gunMuzzleWidth = s.gunMuzzleWidth;
    w.gunMuzzleHeight = s.gunMuzzleHeight;
    w.shotScript = s.shotScript;
    w.drawScript = s.drawScript;
    w.damage = s.damage;
    w.ammoPerShot = s.ammoPerShot;
    w.clipSize = s.clipSize;
    // Refilled from the new clipSize, because the parent's Create filled the clip for its default
    // of 10; the minigun would otherwise start with 10 of 200.
    w.shotsRemaining = w.clipSize;
    w.shotDelayBase = s.shotDelayBase;
    w.shotDelay = 2;
    w.reloadTimerbase = sec(1);
    w.reloadTimer = w.reloadTimerbase;
}

// type, gun sprite, hand height, distance, muzzle (width, height), firing, display, damage,
// ammo per shot, clip, steps between firings
#define NA_WEAPON_CREATE(name, ...)                                                                          \
    void name::create() {                                                                                    \
        par_playerweapon::create();                                                                          \
        weapon_apply_stats(*this, WeaponStats{__VA_ARGS__});                                                 \
    }
// The parent's Create must run first: it resets owner, active and equipped, which the numbers do
// not cover, and would overwrite them if it ran later. The double shotgun takes 2 from a clip of
// 8, so it fires four times per clip.
NA_WEAPON_CREATE(obj_weapon_melee_0, 1, spr_pitchfork, 16, 18, 40, -6, scr_shotscript_pitchfork, nullptr, 1,
                 0, 100, 50)
NA_WEAPON_CREATE(obj_weapon_melee_1, 1, spr_axe, 12, 16, 40, -6, scr_shotscript_axe, nullptr, 3, 0, 100, 40)
NA_WEAPON_CREATE(obj_weapon_melee_2, 1, spr_chainsaw, 12, 16, 40, -6, scr_shotscript_chainsaw, nullptr, 1, 0,
                 100, 1)
NA_WEAPON_CREATE(obj_weapon_pistol_0, 2, spr_revolver, 20, 18, 20, -10, scr_shotscript_pistol,
                 scr_wep_drawscript_revolver, 1, 1, 6, 40)
NA_WEAPON_CREATE(obj_weapon_pistol_1, 2, spr_handgun, 20, 18, 40, -6, scr_shotscript_pistol,
                 scr_wep_drawscript_revolver, 1, 1, 12, 20)
NA_WEAPON_CREATE(obj_weapon_pistol_2, 2, spr_beagle, 20, 18, 40, -6, scr_shotscript_pistol_beagle,
                 scr_wep_drawscript_beagle, 5, 1, 5, 90)
NA_WEAPON_CREATE(obj_weapon_shotgun_0, 3, spr_shotgun_single, 20, 18, 40, -6, scr_shotscript_shotgun,
                 scr_wep_drawscript_shotgun, 1, 1, 8, 120)
NA_WEAPON_CREATE(obj_weapon_shotgun_1, 3, spr_shotgun_double, 20, 18, 40, -6, scr_shotscript_doubleshotgun,
                 scr_wep_drawscript_shotgun, 1, 2, 8, 180)
NA_WEAPON_CREATE(obj_weapon_shotgun_2, 3, spr_autoshotgun, 20, 18, 40, -6, scr_shotscript_autoshotgun,
                 scr_wep_drawscript_shotgun, 1, 1, 20, 30)
NA_WEAPON_CREATE(obj_weapon_auto_0, 4, spr_uzi, 20, 18, 40, -6, scr_shotscript_auto, scr_wep_drawscript_auto,
                 1, 1, 20, 10)
NA_WEAPON_CREATE(obj_weapon_auto_1, 4, spr_assaultrifle, 20, 18, 40, -6, scr_shotscript_auto_rifle,
                 scr_wep_drawscript_auto, 1, 1, 30, 15)
NA_WEAPON_CREATE(obj_weapon_auto_2, 4, spr_minigun, 20, 18, 40, -6, scr_shotscript_auto_minigun,
                 scr_wep_drawscript_minigun, 1, 1, 200, 5)
#undef NA_WEAPON_CREATE

void scr_load_weapon(rt::Instance& self, int gun) {
    auto* g = rt::find(gun);
    auto* w = g ? g->as<par_playerweapon>() : nullptr;
    if (!w) return; // an empty slot has nothing to take up
    auto& p = static_cast<par_gameobject&>(self);
    // These are copies, so a later change to the weapon's look reaches the player only by loading
    // it again.
    p.gunSprite = w->gunSprite;
    p.gunHeight = w->gunHeight;
    p.gunDist = w->gunDist;
    p.gunMuzzleWidth = w->gunMuzzleWidth;
    p.gunMuzzleHeight = w->gunMuzzleHeight;
    // Clears every weapon, this one included, so the flag must be set afterwards; that keeps at
    // most one in hand.
    rt::with<par_playerweapon>([](par_playerweapon& o) { o.equipped = 0; });
    w->equipped = 1;
    // Replaces whatever delay was running, shorter or longer: a new weapon's 2 becomes 30, and so
    // does a remaining 150.
    w->shotDelay = 30;
}

// The twelve firing scripts. Each releases projectiles at the owner's muzzle, plays its sound once
// and kicks the gun drawn in the owner's hands. Melee swings are short-lived invisible projectiles.
#include "game/player/firing.h"

#include "base/maths.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/player/weapon_sound_levels.h"
#include "game/player/weapons.h"
#include "game/presentation/sound.h"
#include "world/world.h"

namespace {

struct Firing {
    par_playerweapon& w;
    par_player& o;
};

// The weapon's owner; the weapon's End Step only fires while it exists.
par_player* owner_of(rt::Instance& self) {
    auto& w = static_cast<par_playerweapon&>(self);
    auto* o = rt::find(w.owner);
    return o ? o->as<par_player>() : nullptr;
}

// One projectile at the muzzle, flying at `speed` along the aim spread by up to `spread` degrees
// either side, carrying the weapon's damage.
obj_shot_player& projectile(const Firing& f, double speed, double spread) {
    auto* s =
        rt::instance_create_layer<obj_shot_player>(f.o.shotOriginX, f.o.shotOriginY, global.layerInstance);
    s->speed = speed;
    s->direction = f.o.mouseDir + (spread > 0 ? rt::random_range(-spread, spread) : 0);
    s->damage = f.w.damage;
    return *s;
}

void kick(const Firing& f, double recoil, double tilt) {
    f.o.gunDrawRecoil = recoil;
    f.o.gunDrawTilt = tilt;
}

// A pellet volley: `count` pellets with whole random speeds and real random lifetimes.
void volley(const Firing& f, int count, double speedLo, double speedHi, double spread, double lifeLo,
            double lifeHi) {
    for (int i = 0; i < count; ++i) {
        auto& s = projectile(f, rt::irandom_range(speedLo, speedHi), spread);
        s.lifetime = rt::random_range(lifeLo, lifeHi);
        s.sprite_index = spr_shot_shotgun;
    }
}

// A swing: invisible, gone after 5 steps, no spark.
void swing(const Firing& f, double push) {
    auto& s = projectile(f, 15, 0);
    s.lifetime = 5;
    s.push = push;
    s.sprite_index = spr_shot_invis;
    s.hasImpact = 0;
}

// A streak turned to its flight.
void streak(const Firing& f, double speed, double spread, int sprite) {
    auto& s = projectile(f, speed, spread);
    s.sprite_index = sprite;
    s.image_angle = s.direction;
}

template <class F> void fire(rt::Instance& self, F&& body) {
    par_player* o = owner_of(self);
    if (!o) return;
    body(Firing{static_cast<par_playerweapon&>(self), *o});
}

} // namespace

void scr_shotscript_test(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        projectile(f, 15, 0);
        scr_sound(snd_pistol);
    });
}

void scr_shotscript_pistol(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        projectile(f, 15, 0);
        scr_sound(snd_pistol);
        f.o.gunDrawTilt = 45 * f.o.facing;
    });
}

void scr_shotscript_pistol_beagle(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        auto& s = projectile(f, 30, 0);
        s.sprite_index = spr_shot_beagle;
        s.image_angle = s.direction;
        s.destroyOnHit = 0; // the slug passes through its victims
        scr_sound(snd_pistol, weapon_sound_level::kBeagle);
        kick(f, -10, 90 * f.o.facing);
    });
}

void scr_shotscript_auto(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        projectile(f, 15, 10);
        scr_sound(snd_pistol, weapon_sound_level::kUzi);
        kick(f, -10, 15 * f.o.facing);
    });
}

void scr_shotscript_auto_rifle(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        streak(f, 30, 3, spr_shot_rifle);
        scr_sound(snd_pistol);
        kick(f, -10, 15 * f.o.facing);
    });
}

void scr_shotscript_auto_minigun(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        streak(f, 30, 6, spr_shot_rifle);
        scr_sound(snd_pistol, weapon_sound_level::kMinigun);
        kick(f, -10, rt::random(2) * f.o.facing);
    });
}

void scr_shotscript_shotgun(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        volley(f, 8, 10, 15, 20, 5, 15);
        scr_sound(snd_shotgun1);
        kick(f, -20, 60 * f.o.facing);
    });
}

void scr_shotscript_autoshotgun(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        volley(f, 12, 15, 20, 6, 10, 15);
        scr_sound(snd_shotgun1, weapon_sound_level::kAutoshotgun);
        kick(f, -20, 60 * f.o.facing);
    });
}

void scr_shotscript_doubleshotgun(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        volley(f, 16, 10, 20, 10, 10, 20);
        scr_sound(snd_shotgun2);
        kick(f, -40, 135 * f.o.facing);
    });
}

void scr_shotscript_pitchfork(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        swing(f, 10);
        scr_sound(snd_melee);
        f.o.gunDrawRecoil = 45; // the jab thrusts the fork forward
    });
}

void scr_shotscript_axe(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        swing(f, 10);
        scr_sound(snd_melee2);
        kick(f, 45, -125 * f.o.facing);
    });
}

void scr_shotscript_chainsaw(rt::Instance& self) {
    fire(self, [](const Firing& f) {
        swing(f, 1);
        scr_sound(snd_chainsaw1, weapon_sound_level::kChainsaw);
        // the random shake is the saw's motion; it ignores the facing
        const double recoil = rt::random_range(-10, 10);
        kick(f, recoil, rt::random_range(-5, 5));
    });
}

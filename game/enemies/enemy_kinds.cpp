// The five alien kinds: stats at creation, walking choices after the shared aim, firing after the
// shared hit handling.
#include "game/enemies/enemy_kinds.h"

#include "base/maths.h"
#include "game/assets.h"
#include "game/farm/plants.h"
#include "game/flow/globals.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/presentation/sound.h"
#include "world/world.h"

namespace {

struct KindStats {
    double hpMax;
    double speed;       // pixels per step
    double shotSeconds; // reload interval
    int sprite;
    int gunSprite;
    double gunHeight;
    double gunDist;
};

constexpr KindStats kPeon{5, 1, 2, spr_alien_0, spr_alien_wep_0, 35, 20};
constexpr KindStats kPlanthunter{5, 1, 2, spr_alien_planthunter, spr_alien_wep_0, 35, 20};
constexpr KindStats kHulk{20, 0.5, 0.5, spr_alien_hulk, spr_alien_wep_hulk, 40, 20};
constexpr KindStats kHulkShotgun{30, 0.75, 0.5, spr_alien_hulk_shotgun, spr_alien_wep_hulk_shotgun, 40, 20};
constexpr KindStats kMega{200, 0.2, 2, spr_alien_mega, spr_alien_wep_mega, 80, 60};

// The kind's Create after the inherited one, in the order the stats are listed.
void apply_stats(par_enemy& e, const KindStats& k) {
    e.hpMax = k.hpMax;
    e.hp = e.hpMax;
    e.target = par_player::type;
    e.moveSpeedBase = k.speed;
    e.moveSpeed = k.speed;
    e.moveTargetX = rt::room_width() / 2.0;
    e.moveTargetY = rt::room_height() / 2.0;
    e.shotTimerBase = sec(k.shotSeconds);
    e.shotTimer = rt::irandom(e.shotTimerBase);
    e.sprite_index = k.sprite;
    e.drawScript = scr_draw_enemy;
    e.gunSprite = k.gunSprite;
    e.gunHeight = k.gunHeight;
    e.gunDist = k.gunDist;
}

// Single bolt along the aim, then the reload; true when it fired.
bool fire_single(par_enemy& e, double speed, int sprite, int sound) {
    if (e.shotTimer != 0) return false;
    e.fire_shot(speed, e.mouseDir, sprite);
    scr_sound(sound);
    e.shotTimer = e.shotTimerBase;
    return true;
}

// Wanderers pick a new random point once within 64 pixels of their move target, kept 32 pixels
// from the sides and the bottom and 90 from the top.
void scr_enemy_wander(par_enemy& e) {
    if (rt::point_distance(e.x, e.y, e.moveTargetX, e.moveTargetY) >= 64) return;
    e.moveTargetX = rt::random(rt::room_width());
    e.moveTargetY = rt::random(rt::room_height());
    e.moveTargetX = rt::clamp(e.moveTargetX, 32, rt::room_width() - 32);
    e.moveTargetY = rt::clamp(e.moveTargetY, 90, rt::room_height() - 32);
}

} // namespace

void obj_enemy_peon::create() {
    par_enemy_peon::create();
    apply_stats(*this, kPeon);
}

void obj_enemy_peon::begin_step() {
    par_enemy_peon::begin_step();
    scr_enemy_wander(*this);
}

void obj_enemy_peon::step() {
    par_enemy_peon::step();
    fire_single(*this, 4, spr_shot_enemy_dummy, snd_shot_plasma1);
    shotTimer = timer(shotTimer);
}

void obj_enemy_peon_planthunter::create() {
    par_enemy_peon::create();
    apply_stats(*this, kPlanthunter);
}

void obj_enemy_peon_planthunter::begin_step() {
    par_enemy_peon::begin_step();
    if (rt::instance_exists(obj_plant::type)) {
        if (rt::Instance* p = rt::instance_nearest(x, y, obj_plant::type)) target = p->id;
    } else if (rt::instance_exists(par_player::type)) {
        target = par_player::type;
    }
    // With no plant and no player the old, dead id stays and the hunter neither aims nor walks anew.
    if (rt::Instance* t = target_instance()) {
        moveTargetX = t->x - 50;
        moveTargetY = t->y - 30;
    }
}

void obj_enemy_peon_planthunter::step() {
    par_enemy_peon::step();
    if (rt::Instance* t = target_instance()) {
        // Close-range rapid fire is decided only at the moment of a shot.
        const double tx = t->x, ty = t->y;
        if (fire_single(*this, 4, spr_shot_enemy_dummy, snd_shot_plasma1) &&
            rt::point_distance(x, y, tx, ty) < 80)
            shotTimer = shotTimerBase / 4;
    }
    shotTimer = timer(shotTimer);
}

void obj_enemy_hulk::create() {
    par_enemy_hulk::create();
    apply_stats(*this, kHulk);
}

void obj_enemy_hulk::begin_step() {
    par_enemy_hulk::begin_step();
    scr_enemy_wander(*this);
}

void obj_enemy_hulk::step() {
    par_enemy_hulk::step();
    fire_single(*this, 2, spr_shot_hulk, snd_pistol);
    shotTimer = timer(shotTimer);
}

void obj_enemy_hulk_shotgun::create() {
    par_enemy_hulk::create();
    apply_stats(*this, kHulkShotgun);
}

void obj_enemy_hulk_shotgun::begin_step() {
    par_enemy_hulk::begin_step();
    if (rt::Instance* t = target_instance()) {
        moveTargetX = t->x;
        moveTargetY = t->y;
    }
}

void obj_enemy_hulk_shotgun::step() {
    par_enemy_hulk::step();
    const rt::Instance* t = target_instance();
    if (t && rt::point_distance(x, y, t->x, t->y) < 200 && shotTimer == 0) {
        for (int i = 0; i < 8; ++i) {
            auto* s = static_cast<par_shot*>(
                fire_shot(4, mouseDir + rt::random_range(-20, 20), spr_shot_hulk_shotgun));
            if (s) s->lifetime = rt::random_range(30, 35);
        }
        scr_sound(snd_shotgun2);
        shotTimer = shotTimerBase;
    }
    shotTimer = timer(shotTimer);
}

void obj_enemy_mega::create() {
    par_enemy_mega::create();
    apply_stats(*this, kMega);
}

void obj_enemy_mega::begin_step() {
    par_enemy_mega::begin_step();
    scr_enemy_wander(*this);
    pushX = 0;
    pushY = 0;
}

void obj_enemy_mega::step() {
    par_enemy_mega::step();
    if (shotTimer == 0) {
        if (auto* s = fire_shot(4, mouseDir, spr_shot_mega)) s->image_angle = mouseDir;
        scr_sound(snd_shot_plasma1);
        shotTimer = shotTimerBase;
    }
    shotTimer = timer(shotTimer);
}

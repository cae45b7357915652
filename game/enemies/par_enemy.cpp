// Shared alien behaviour: aim and walking vector in Begin Step, one player shot taken per Step,
// death with cash, sound and an explosion burst in End Step.
#include "game/enemies/par_enemy.h"

#include "base/maths.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/player/shots.h"
#include "game/presentation/cues.h"
#include "game/presentation/sound.h"
#include "world/particles.h"
#include "world/world.h"

void par_enemy::create() {
    par_gameobject::create();
    cashValue = 5;
}

rt::Instance* par_enemy::target_instance() const {
    if (target >= rt::kFirstInstanceId) return rt::find(target);
    if (target < 0 || target >= rt::objects().count()) return nullptr;
    return rt::first(target);
}

rt::Instance* par_enemy::fire_shot(double speed_, double dir, int sprite) {
    auto* s = rt::instance_create_layer<obj_shot_enemy>(shotOriginX, shotOriginY, global.layerInstance);
    if (!s) return nullptr;
    s->speed = speed_;
    s->direction = dir;
    s->damage = 1;
    s->sprite_index = sprite;
    return s;
}

void par_enemy::begin_step() {
    par_gameobject::begin_step();
    // A vanished target leaves the aim where it was.
    if (rt::Instance* t = target_instance()) mouseDir = rt::point_direction(x, y, t->x, t->y + 30);
    // Exactly on the move target the direction is 0, so the alien never stands still.
    const double dir = rt::point_direction(x, y, moveTargetX, moveTargetY);
    moveX = rt::lengthdir_x(moveSpeed, dir);
    moveY = rt::lengthdir_y(moveSpeed, dir);
}

void par_enemy::step() {
    par_gameobject::step();
    auto* hit = static_cast<par_shot*>(rt::instance_place(*this, x, y, obj_shot_player::type));
    if (!hit) return;
    hp -= hit->damage;
    if (rt::truthy(hit->destroyOnHit)) hit->hp = 0;
    pushX += rt::lengthdir_x(hit->push, hit->direction);
    pushY += rt::lengthdir_y(hit->push, hit->direction);
    invulnerable = rt::irandom_range(15, 45);
    scr_sound(
        rt::choose({snd_mobhurt1, snd_mobhurt2, snd_mobhurt3, snd_mobhurt4, snd_mobhurt6, snd_mobhurt7}));
}

void par_enemy::end_step() {
    par_gameobject::end_step();
    if (hp > 0) return;
    scr_sound(snd_cash);
    // Without a level controller (a room other than the farm) the alien still dies, unpaid.
    if (auto* lc = rt::first<obj_levelcontroller>()) {
        lc->money += cashValue;
        cue_kill(x, y, cashValue);
    }
    ++global.statKills;
    rt::part_particles_create(global.particles_over, x, y - 30, global.part_explosion1, 5);
    rt::part_particles_create(global.particles_over, x, y - 30, global.part_explosion2, 5);
    rt::instance_destroy(this);
}

void par_enemy::visit(rt::VarSink& v) {
    par_gameobject::visit(v);
    v("cashValue", cashValue);
    v("hpMax", hpMax);
    v("target", target);
    v("moveTargetX", moveTargetX);
    v("moveTargetY", moveTargetY);
    v("shotTimerBase", shotTimerBase);
    v("shotTimer", shotTimer);
    v("facing", facing);
}

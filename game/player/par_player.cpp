// The farmer's Create, its per-step control from keyboard and mouse, hits, animation and death.
#include "game/player/par_player.h"

#include <cstdlib>

#include "base/maths.h"
#include "game/assets.h"
#include "game/farm/carrying.h"
#include "game/farm/stations.h"
#include "game/flow/globals.h"
#include "game/flow/startup.h"
#include "game/player/player_draw.h"
#include "game/player/shots.h"
#include "game/player/weapons.h"
#include "game/presentation/cues.h"
#include "game/presentation/sound.h"
#include "input/input.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

// The layer the weapons go on. The level controller looks the "Control" layer up when the farm
// starts; a farmer created before it (or a value left from an earlier visit, whose ids name
// nothing now) must not put its weapons on a layer that is not in this room.
int control_layer() {
    if (rt::layer_exists(global.layerControl)) return global.layerControl;
    return rt::layer_get_id("Control");
}

// The weapon in slot k, noone for an empty slot or a slot number out of range.
int gun_in(const par_player& p, double k) {
    const int s = int(k);
    return s >= 1 && s <= 4 ? p.gunID[std::size_t(s)] : rt::noone;
}

int new_weapon(int object, int owner) {
    auto* w = rt::instance_create_layer(0, 0, control_layer(), object);
    if (!w) return rt::noone;
    static_cast<par_playerweapon*>(w)->owner = owner;
    return w->id;
}

} // namespace

void par_player::create() {
    par_gameobject::create();
    drawScript = scr_draw_player;
    mouseDir = 0;
    hpMax = 6;
    hp = hpMax;
    facing = 1;
    showHealth = 0;
    moveSpeed = 3;
    moveSpeedBase = moveSpeed;
    jumpTimerBase = sec(0.5);
    jumpTimer = 0;
    invulnerable = 0;
    frontSprite = spr_player_notholding_front;
    backSprite = spr_player_notholding_back;
    runFrame = 0;
    spriteFrame = 6;
    gunDrawRecoil = 0;
    gunDrawTilt = 0;
    gunSprite = spr_gun_dummy;
    gunEquipped = 2;
    gunEquippedLast = 2;
    gunLevel = {0, 0, 0, -1, -1};

    // The tier-0 melee weapon of the catalogue and the revolver.
    auto* data = rt::first<obj_data>();
    const int melee = data && data->wepObj[1][0] >= 0 ? data->wepObj[1][0] : obj_weapon_melee_0::type;
    gunID.fill(rt::noone);
    gunID[1] = new_weapon(melee, id);
    gunID[2] = new_weapon(obj_weapon_pistol_0::type, id);
    gunID[3] = rt::noone;
    gunID[4] = rt::noone;

    ammo = {0, 1, 150, 25, 100};
    ammoMax = {0, 1, 200, 100, 500};
    heldItem = 0;
    heldItemSprite = rt::noone;
    heldItemValue = 0;
    gunEquipped = 2;
    scr_load_weapon(*this, gunID[2]);
    rt::mouse_clear(rt::mb_left); // the click that left the menu does not fire
}

void par_player::begin_step() {
    par_gameobject::begin_step();

    // Walking intent: later keys win, so D beats A and S beats W. An arrow key is the same key as
    // its letter (both held count once).
    const auto walk = [](char letter, int arrow) {
        return rt::keyboard_check(rt::ord(letter)) || rt::keyboard_check(arrow);
    };
    int xx = 0, yy = 0;
    if (walk('A', rt::vk_left)) {
        moveX = -moveSpeed;
        xx -= 1;
    }
    if (walk('D', rt::vk_right)) {
        moveX = moveSpeed;
        xx += 1;
    }
    if (walk('W', rt::vk_up)) {
        moveY = -moveSpeed;
        yy -= 1;
    }
    if (walk('S', rt::vk_down)) {
        moveY = moveSpeed;
        yy += 1;
    }
    if (xx != 0 && yy != 0) diagonal = 1;

    mouseDir = rt::point_direction(x, y, rt::mouse_x(), rt::mouse_y());

    // Slot keys 1-4; an empty slot ignores its key. Works while carrying too: the weapon is then
    // in hand (and fires) though hidden.
    for (int k = 1; k <= 4; ++k) {
        if (!rt::keyboard_check_pressed('0' + k) || !rt::instance_exists(gun_in(*this, k))) continue;
        if (!rt::req(gunEquipped, 0)) gunEquippedLast = gunEquipped;
        gunEquipped = k;
        scr_load_weapon(*this, gun_in(*this, k));
    }

    // What the pointer is on: a fruit first, then anything pick-up-able (highlighted at any distance).
    bool overItem = false;
    const auto in_reach = [&](rt::Instance* i) {
        return rt::point_distance(x, y, i->x, i->y) < 75 && rt::req(heldItem, 0);
    };
    rt::Instance* inst = rt::instance_position(rt::mouse_x(), rt::mouse_y(), obj_item_fruit::type);
    if (inst && in_reach(inst)) overItem = true;
    if (!overItem) {
        inst = rt::instance_position(rt::mouse_x(), rt::mouse_y(), par_pickuppable::type);
        if (inst) {
            static_cast<par_pickuppable*>(inst)->selected = 1;
            if (in_reach(inst)) overItem = true;
        }
    }

    if (rt::mouse_check_button_pressed(rt::mb_right)) {
        if (overItem)
            scr_item_pickup(*this, inst->id);
        else
            scr_item_throw(*this);
    }

    if (rt::mouse_check_button(rt::mb_left)) {
        if (rt::req(gunEquipped, 0)) {
            // Empty hands take the last gun back up; nothing fires this step.
            if (rt::req(heldItem, 0)) {
                gunEquipped = gunEquippedLast;
                scr_load_weapon(*this, gun_in(*this, gunEquipped));
            }
        } else if (auto* w = rt::find(gun_in(*this, gunEquipped)); w && w->is<par_playerweapon>()) {
            static_cast<par_playerweapon*>(w)->active = 1;
        }
    }
}

void par_player::step() {
    par_gameobject::step();
    // A jumping farmer cannot be hit; one shot per step, then 60 steps of protection.
    if (invulnerable > 0 || !rt::req(z, 0)) return;
    auto* found = rt::instance_place(*this, x, y, obj_shot_enemy::type);
    if (!found) return;
    auto& s = static_cast<obj_shot_enemy&>(*found);
    hp -= s.damage;
    if (rt::truthy(s.destroyOnHit)) s.hp = 0;
    pushX += rt::lengthdir_x(s.push, s.direction);
    pushY += rt::lengthdir_y(s.push, s.direction);
    scr_sound(snd_playerhurt);
    invulnerable = 60;
    cue_player_hurt();
}

void par_player::end_step() {
    spriteFrame = 5;
    if (z > 0)
        spriteFrame = 4;
    else if (std::abs(moveX) > 0 || std::abs(moveY) > 0)
        spriteFrame = runFrame;

    // The phase runs all the time: whole frames 0, 1, 2 for 12 steps each.
    runFrame += 0.0833333333333333;
    if (runFrame > 3) runFrame = 0;

    if (rt::req(heldItem, 0)) {
        frontSprite = spr_player_notholding_front;
        backSprite = spr_player_notholding_back;
    } else {
        frontSprite = spr_player_holding_front;
        backSprite = spr_player_holding_back;
        gunSprite = rt::noone; // the gun is hidden while carrying
    }
    if (gunSprite != rt::noone) {
        frontSprite = spr_player_armed_front;
        backSprite = spr_player_armed_back;
    }

    par_gameobject::end_step();

    if (hp < 3) showHealth = 5; // the hearts stay up while health is low
    if (hp <= 0) {
        // The weapons stay behind without an owner; the level controller notices the loss.
        rt::part_particles_create(global.particles_over, x, y - 30, global.part_playerdeath1, 5);
        rt::part_particles_create(global.particles_over, x, y - 30, global.part_playerdeath2, 5);
        rt::instance_destroy(this);
    }
    showHealth = timer(showHealth);
    jumpTimer = timer(jumpTimer);
}

void par_player::key_press(int key) {
    if (key != rt::vk_space) return;
    if (jumpTimer <= 0 && !rt::truthy(isJumping)) {
        jump = 5;
        jumpTimer = jumpTimerBase;
        rt::part_particles_create(global.particles_over, x, y, global.part_jumpSmoke, 1);
    }
}

void par_player::visit(rt::VarSink& v) {
    par_gameobject::visit(v);
    v("hpMax", hpMax);
    v("facing", facing);
    v("showHealth", showHealth);
    v("jumpTimerBase", jumpTimerBase);
    v("jumpTimer", jumpTimer);
    v("frontSprite", frontSprite);
    v("backSprite", backSprite);
    v("runFrame", runFrame);
    v("spriteFrame", spriteFrame);
    v("gunEquipped", gunEquipped);
    v("gunEquippedLast", gunEquippedLast);
    v("gunLevel", gunLevel);
    v("gunID", gunID);
    v("ammo", ammo);
    v("ammoMax", ammoMax);
    v("heldItem", heldItem);
    v("heldItemSprite", heldItemSprite);
    v("heldItemValue", heldItemValue);
}

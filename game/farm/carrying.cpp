// Pick-up and throw: what the farmer takes from a source (or buys at a crate), and what a throw
// releases: a planted seed, a seed item, a water puddle or a fruit, launched toward the pointer.
#include "game/farm/carrying.h"

#include "base/ds.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "game/farm/crates.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/flow/startup.h"
#include "game/player/par_player.h"
#include "game/player/weapons.h"
#include "game/presentation/cues.h"
#include "game/presentation/sound.h"
#include "world/draw_self.h"
#include "world/world.h"

// Moves things between the yard and the farmer's hands. A pick-up copies a source's offer into the
// held item, its sprite and its value; a throw reads these, clears the hands, and either plants or
// launches a new item. Purchases join the same path through destroyOnPickup: a crate starts at 0,
// a paid purchase sets 1, and the end of the pick-up destroys the crate. Pick-up and throw also
// share gunEquippedLast, saved when the gun is put away and used to bring it back at night.
void par_pickuppable::create() {
    par_gameobject::create();
    selected = 0;
    selectable = 1;
    containedItem = 0;
    containedItemSprite = spr_item_test;
    destroyOnPickup = 1;
    holsterOnPickup = 1;
}

void par_pickuppable::visit(rt::VarSink& v) {
    par_gameobject::visit(v);
    v("selected", selected);
    v("selectable", selectable);
    v("containedItem", containedItem);
    v("containedItemSprite", containedItemSprite);
    v("destroyOnPickup", destroyOnPickup);
    v("holsterOnPickup", holsterOnPickup);
}

void par_item::create() {
    par_pickuppable::create();
    value = 0;
    selected = 0;
    drawScript = scr_draw_item;
}

void par_item::visit(rt::VarSink& v) {
    par_pickuppable::visit(v);
    v("value", value);
}

void par_container::create() {
    par_pickuppable::create();
    keepInBounds = 0;
    destroyOnPickup = 0;
    drawScript = scr_draw_container;
}

void scr_draw_container(rt::Instance& self) {
    auto& c = static_cast<par_pickuppable&>(self);
    c.image_blend = rt::truthy(c.selected) ? rt::c_lime : rt::c_white;
    rt::draw_self(c);
    c.selected = 0;
}

void scr_draw_item(rt::Instance& self) {
    auto& it = static_cast<par_item&>(self);
    // The shadow stays at the ground position and the sprite is drawn z pixels above it, so the
    // gap shows how high a thrown item is.
    rt::draw_sprite(it, spr_shadow, -1, it.x, it.y);
    it.image_blend = rt::truthy(it.selected) ? rt::c_lime : rt::c_white;
    rt::draw_sprite_ext(it, it.sprite_index, -1, it.x, it.y - it.z, 1, 1, 0, it.image_blend, 1);
    it.selected = 0;
}

bool farm_is_day() {
    auto* lc = rt::first<obj_levelcontroller>();
    return !lc || rt::truthy(lc->isDay);
}

namespace {

// The purchases. They run in the farmer's pick-up, but the cash is the level controller's and the
// price and type are the crate's. Without a level controller there is no cash, so nothing sells.
void buy_health(par_player& p, crate_base& box) {
    auto* lc = rt::first<obj_levelcontroller>();
    // A farmer at full health is turned away before any cash is taken.
    if (!lc || !(p.hp < p.hpMax) || !(lc->money >= box.showCost)) return;
    lc->money -= box.showCost;
    ++global.statPurchases;
    // The clamp caps the gain: with hpMax 5, a farmer at 4 goes to 7 and is cut back to 5, at the
    // full price.
    p.hp = rt::clamp(p.hp + 3, 0, p.hpMax);
    p.showHealth = 120;
    box.destroyOnPickup = 1;
}

void buy_ammo(par_player& p, crate_base& box) {
    auto* lc = rt::first<obj_levelcontroller>();
    if (!lc || rt::req(p.gunEquipped, 1) || !(lc->money >= box.showCost)) return;
    lc->money -= box.showCost;
    ++global.statPurchases;
    for (std::size_t i = 2; i <= 4; ++i) {
        // Each reserve gains a quarter of its maximum, rounded down: a maximum of 50 gives 12, so
        // 45 becomes 57 and is clamped to 50.
        p.ammo[i] += std::floor(p.ammoMax[i] * 0.25);
        p.ammo[i] = rt::clamp(p.ammo[i], 0, p.ammoMax[i]);
    }
    box.destroyOnPickup = 1;
}

void buy_weapon(par_player& p, obj_crate& crate) {
    auto* lc = rt::first<obj_levelcontroller>();
    auto* data = rt::first<obj_data>();
    // A crate that has not looked its offer up yet has no price: it sells nothing, not a free gun.
    if (!lc || !data || !crate.priced || !(lc->money >= crate.showCost)) return;
    const int t = crate.weaponType;
    if (t < 1 || t > 4) return;
    const auto ti = std::size_t(t);
    // Worked out from the farmer's level at the moment of purchase: level 1 buys tier 2, level 2
    // gives 3 and is refused.
    const int lvl = int(p.gunLevel[ti]) + 1;
    if (lvl > 2) return; // past the catalogue: the top tier is owned already
    const int object = data->wepObj[ti][std::size_t(lvl)];
    // The cast to par_playerweapon below relies on this test.
    if (!rt::objects().is_a(object, par_playerweapon::type)) return;
    // Every refusal lies above this line, so a refused purchase leaves cash, gun level and crate
    // as they were.
    lc->money -= crate.showCost;
    ++global.statPurchases;
    crate.destroyOnPickup = 1;
    p.gunLevel[ti] = lvl;
    // The farmer keeps one weapon instance per type: the lower tier goes before gunID is pointed
    // at its successor.
    if (auto* old = rt::find(p.gunID[ti])) rt::instance_destroy(old);
    const int layer =
        rt::layer_exists(global.layerControl) ? global.layerControl : rt::layer_get_id("Control");
    auto* w = static_cast<par_playerweapon*>(rt::instance_create_layer(0, 0, layer, object));
    w->owner = p.id;
    p.gunID[ti] = w->id;
    scr_load_weapon(p, w->id);
    // The new gun goes straight into the hand. It stays there because crates have holsterOnPickup
    // 0, so the end of the pick-up does not put it away.
    p.gunEquipped = t;
}

} // namespace

void scr_item_pickup(rt::Instance& self, int inst) {
    auto& p = static_cast<par_player&>(self);
    auto* src = rt::find(inst);
    if (!src || !src->is<par_pickuppable>()) return;
    auto& from = static_cast<par_pickuppable&>(*src);
    // Copied before the kind is looked at, so a source offering 0, such as a crate or a refilling
    // barrel, leaves the hands empty.
    p.heldItem = from.containedItem;
    p.heldItemSprite = from.containedItemSprite;
    // Cleared so that a fruit's value cannot carry over to the next thing held.
    p.heldItemValue = 0;
    const int kind = from.object_index;
    if (kind == obj_item_fruit::type) {
        p.heldItemValue = static_cast<par_item&>(from).value;
    } else if (kind == obj_plant::type) {
        // Picking resets the fruit whether or not it was ripe.
        auto& plant = static_cast<obj_plant&>(from);
        // Growth becomes quality: 90 gives 0.9, which the sell box pays as 9.
        p.heldItemValue = plant.fruitGrowth / 100;
        plant.fruitGrowth = 0;
    } else if (kind == obj_waterbarrel::type) {
        auto& barrel = static_cast<obj_waterbarrel&>(from);
        // Only a full barrel is emptied; clicking one that is still refilling does not set its
        // progress back.
        if (barrel.waterFillLevel > barrel.waterFillMax) barrel.waterFillLevel = 0;
    } else if (kind == obj_healthbox::type) {
        buy_health(p, static_cast<crate_base&>(from));
    } else if (kind == obj_ammobox::type) {
        buy_ammo(p, static_cast<crate_base&>(from));
    } else if (kind == obj_crate::type) {
        buy_weapon(p, static_cast<obj_crate&>(from));
    }
    const bool crate = kind == obj_crate::type || kind == obj_healthbox::type || kind == obj_ammobox::type;
    // A crate's flag is still 0 here only if the purchase returned early, so it doubles as the
    // sign of a refusal.
    if (crate && !rt::truthy(from.destroyOnPickup)) cue_refused(from.id);
    if (rt::truthy(from.holsterOnPickup)) {
        // Remembered only while a gun is out; otherwise a second pick-up in a row would overwrite
        // the remembered gun with 0.
        if (!rt::req(p.gunEquipped, 0)) p.gunEquippedLast = p.gunEquipped;
        p.gunEquipped = 0;
    }
    // Must stay last, since the source is read through `from` up to here.
    if (rt::truthy(from.destroyOnPickup)) rt::instance_destroy(&from);
}

void scr_item_throw(rt::Instance& self) {
    auto& p = static_cast<par_player&>(self);
    int thrown = rt::noone;
    double value = 0;
    if (rt::req(p.heldItem, 3)) {
        thrown = obj_item_fruit::type;
        value = p.heldItemValue;
    } else if (rt::req(p.heldItem, 2)) {
        scr_sound(snd_splash);
        thrown = obj_item_water::type;
    } else if (rt::req(p.heldItem, 1)) {
        if (scr_check_plantable(p)) {
            // The plant is centred in the pointer's cell: x 100 lies in cell 3, which gives 3 * 32
            // + 16 = 112.
            const int cx = plant_cell(rt::mouse_x()), cy = plant_cell(rt::mouse_y());
            rt::instance_create_layer<obj_plant>(cx * 32 + 16, cy * 32 + 16, global.layerInstance);
            scr_sound(snd_plant);
            cue_planted();
            // Marks the cell as taken, which makes scr_check_plantable refuse it until the plant's
            // death writes 0 back.
            rt::ds_grid_set(global.plantGrid, cx, cy, 1);
        } else {
            thrown = obj_item_seed::type;
        }
    }
    p.heldItem = 0;
    p.heldItemSprite = rt::noone;
    // Empty hands and a successful planting both end here, with nothing to launch.
    if (thrown == rt::noone) return;
    auto* it =
        static_cast<par_item*>(rt::instance_create_layer(p.x, p.y - p.z, global.layerInstance, thrown));
    // Speed grows with the pointer's distance up to a cap: 100 pixels away gives 5, and 200 or
    // more gives 10.
    const double spd = std::min(10.0, rt::point_distance(p.x, p.y, rt::mouse_x(), rt::mouse_y()) / 20);
    const double dir = rt::point_direction(p.x, p.y, rt::mouse_x(), rt::mouse_y());
    it->pushX = rt::lengthdir_x(spd, dir);
    it->pushY = rt::lengthdir_y(spd, dir);
    it->pushFriction = 0.95;
    it->jump = 5;
    it->z = 40;
    it->value = value;
    // At night the gun comes straight back out after a throw.
    if (!farm_is_day()) {
        p.gunEquipped = p.gunEquippedLast;
        const int slot = int(p.gunEquippedLast);
        // The range test guards the gunID index; with no remembered gun in slots 1 to 4, noone is
        // passed instead.
        scr_load_weapon(p, slot >= 1 && slot <= 4 ? p.gunID[std::size_t(slot)] : rt::noone);
    }
}

// Stations and loose items: the barrel's refill, the fruit sold on landing on the sell box, the
// puddle that dries up, and their drawing.
#include "game/farm/stations.h"

#include "draw/draw.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/player/shots.h"
#include "game/presentation/cues.h"
#include "game/presentation/sound.h"
#include "world/draw_self.h"
#include "world/world.h"

// Stations do little more than publish an offer in containedItem, which scr_item_pickup copies.
// The seed box's offer is fixed, while the barrel's follows a level that the pick-up sets to 0 and
// the barrel's own step counts up again. Loose items act for themselves each step: a fruit looks
// for the sell box and then for shots, and a puddle counts down to its end.
void obj_seedbox::create() {
    par_container::create();
    hasShadow = 0;
    containedItem = 1;
    containedItemSprite = spr_seed;
}

void obj_waterbarrel::create() {
    par_container::create();
    hasShadow = 0;
    containedItem = 2;
    containedItemSprite = spr_waterbucket;
    waterFillMax = sec(3);
    // Starts level with the maximum, so the first step lifts it above and the barrel is full at
    // once.
    waterFillLevel = waterFillMax;
}

void obj_waterbarrel::step() {
    par_container::step();
    waterFillLevel += 1;
    // The same strict test as in scr_item_pickup, so what is offered and what gets emptied agree;
    // the two must change together.
    if (waterFillLevel > waterFillMax) {
        containedItem = 2;
        sprite_index = spr_waterbarrel;
    } else {
        containedItem = 0;
        sprite_index = spr_waterbarrel_empty;
    }
}

void obj_waterbarrel::visit(rt::VarSink& v) {
    par_container::visit(v);
    v("waterFillMax", waterFillMax);
    v("waterFillLevel", waterFillLevel);
}

void obj_sellbox::create() {
    par_container::create();
    hasShadow = 0;
}

void obj_item_fruit::create() {
    par_item::create();
    // The same code a ripe plant hands over, so a fruit that missed the box can be picked up and
    // thrown again, keeping its value.
    containedItem = 3;
    containedItemSprite = sprite_index;
}

void obj_item_fruit::step() {
    par_item::step();
    // Sold only once it has landed: a fruit flying over the box stays in play.
    if (rt::req(z, 0) && rt::place_meeting(*this, x, y, obj_sellbox::type)) {
        if (auto* lc = rt::first<obj_levelcontroller>()) {
            lc->money += value * 10;
            if (auto* box = rt::first<obj_sellbox>()) cue_sale(box->x, box->y, value * 10);
        }
        // Without a level controller the fruit is still counted and used up, but no cash is paid.
        ++global.statFruitSold;
        scr_sound(snd_cash);
        rt::instance_destroy(this);
        // Leaves at once, so a fruit already sold is not tested against shots and destroyed a
        // second time.
        return;
    }
    // Height is not checked here, so a shot also destroys a fruit in flight.
    if (rt::place_meeting(*this, x, y, par_shot::type)) rt::instance_destroy(this);
}

void obj_item_seed::create() {
    par_item::create();
    containedItem = 1;
    containedItemSprite = sprite_index;
}

void obj_item_water::create() {
    par_item::create();
    // Spilt water cannot be taken back: picking up a puddle hands over nothing.
    containedItem = 0;
    containedItemSprite = sprite_index;
    drawScript = scr_draw_water;
    dryTimeMax = sec(20);
    dryTime = dryTimeMax;
}

void obj_item_water::step() {
    par_item::step();
    dryTime -= 1;
    // The puddle fades as it dries: with 10 of its 20 seconds left it is drawn at half opacity.
    image_alpha = dryTime / dryTimeMax;
    if (dryTime <= 0) rt::instance_destroy(this);
}

void obj_item_water::visit(rt::VarSink& v) {
    par_item::visit(v);
    v("dryTimeMax", dryTimeMax);
    v("dryTime", dryTime);
}

void scr_draw_water(rt::Instance& self) {
    auto& w = static_cast<obj_item_water&>(self);
    if (w.z <= 0) return; // on the ground the draw controller's ground pass draws it
    rt::draw_sprite(w, spr_shadow, -1, w.x, w.y);
    rt::draw_sprite_ext(w, w.sprite_index, -1, w.x, w.y - w.z, w.image_xscale, w.image_yscale, w.image_angle,
                        rt::c_white, w.image_alpha);
}

// Shots expire, end in the shop strip at the top of the farm or when spent, and leave a spark.
#include "game/player/shots.h"

#include "base/maths.h"
#include "draw/draw.h"
#include "game/flow/globals.h"
#include "world/draw_self.h"
#include "world/world.h"

void par_shot::create() {
    hp = 1;
    damage = 1;
    push = 2;
    lifetime = 9999;
    destroyOnHit = 1;
    drawScript = nullptr;
    hasImpact = 1;
}

void par_shot::end_step() {
    if (y < 76 && x > 288 && x < 736) hp = 0; // the shop deck stops shots
    lifetime = timer(lifetime);
    if (lifetime < 1) hp = 0;
    if (hp <= 0) {
        if (rt::truthy(hasImpact)) rt::instance_create_layer<obj_shot_impact>(x, y, global.layerInstance);
        rt::instance_destroy(this);
    }
}

void par_shot::outside_room() { rt::instance_destroy(this); }

void par_shot::visit(rt::VarSink& v) {
    v("hp", hp);
    v("damage", damage);
    v("push", push);
    v("lifetime", lifetime);
    v("destroyOnHit", destroyOnHit);
    v("drawScript", drawScript ? 1.0 : double(rt::noone)); // 1 when a script is set
    v("hasImpact", hasImpact);
}

void obj_shot_impact::create() {
    image_angle = rt::random(360);
    image_yscale = 1.5;
}

// Counts Draw events: it fades by a fifth per frame and is gone once the alpha reaches 0.
void obj_shot_impact::draw() {
    rt::draw_self(*this);
    image_yscale *= 1.05;
    image_xscale *= 1.01;
    image_alpha *= 0.8;
    if (rt::rle(image_alpha, 0)) rt::instance_destroy(this);
}

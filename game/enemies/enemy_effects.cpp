// Arrival and departure glows: each Draw shows the current frame, then scales and fades it.
#include "game/enemies/enemy_effects.h"

#include "draw/draw.h"
#include "world/draw_self.h"
#include "world/world.h"

void obj_spawn_effect::step() {
    if (image_alpha < kEffectGoneAlpha) rt::instance_destroy(this);
}

void obj_spawn_effect::draw() {
    rt::draw_self(*this);
    image_xscale *= 1.05;
    image_yscale *= 1.01;
    image_alpha *= 0.92;
}

void obj_despawn_effect::create() {
    image_xscale = 2;
    image_yscale = 2;
}

void obj_despawn_effect::step() {
    if (image_alpha < kEffectGoneAlpha) rt::instance_destroy(this);
}

void obj_despawn_effect::draw() {
    rt::draw_self(*this);
    image_xscale *= 0.95;
    image_yscale *= 0.99;
    image_alpha *= 0.92;
}

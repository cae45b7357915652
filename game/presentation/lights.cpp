// The follow light: stays on its owner's position and goes as soon as the owner is gone.
#include "game/presentation/lights.h"

#include "world/world.h"

void obj_light_follow::create() { owner = rt::noone; }

void obj_light_follow::step() {
    if (rt::Instance* o = rt::find(owner); o && rt::instance_exists(owner)) {
        x = o->x;
        y = o->y;
    } else {
        rt::instance_destroy(this);
    }
}

void obj_light_follow::visit(rt::VarSink& v) { v("owner", owner); }

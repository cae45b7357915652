// Light sources and additive glow objects. The draw controller draws every par_gloweffect with
// additive blending by running its Draw event once per frame; register glow children as not
// visible so the runtime does not draw them a second time.
#pragma once

#include "base/core.h"
#include "world/object.h"

// Base of light sources; draws nothing.
struct par_light : rt::Instance {
    NA_OBJECT(par_light)
    void draw() override {}
};

// A light that stays on its owner and goes the first step the owner is gone.
struct obj_light_follow : par_light {
    NA_OBJECT(obj_light_follow)
    int owner = rt::noone; // instance id followed

    void create() override;
    void step() override;
    void draw() override {}
    void visit(rt::VarSink& v) override;
};

// Base of objects drawn additively by the draw controller; no events of its own, so a child
// without a Draw event shows its sprite.
struct par_gloweffect : rt::Instance {
    NA_OBJECT(par_gloweffect)
};

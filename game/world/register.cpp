// Registers the world-object base and the presentation objects; they come first so every world
// family can derive from par_gameobject and par_gloweffect.
#include "game/world/register.h"

#include "game/presentation/drawcontroller.h"
#include "game/presentation/lights.h"
#include "game/presentation/particlemanager.h"
#include "game/world/par_gameobject.h"
#include "world/object.h"

void register_world_objects() {
    auto& reg = rt::objects();
    reg.add<par_gameobject>("par_gameobject", -1, -1, true, false);
    reg.add<obj_drawcontroller>("obj_drawcontroller", -1, -1, true, false);
    reg.add<obj_particlemanager>("obj_particlemanager", -1, -1, true, false);
    reg.add<par_light>("par_light", -1, -1, true, false);
    reg.add<obj_light_follow>("obj_light_follow", par_light::type, -1, true, false);
    // Glows are drawn once a frame by the draw controller's additive pass, not by the runtime.
    reg.add<par_gloweffect>("par_gloweffect", -1, -1, false, false);
}

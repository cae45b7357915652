// Registers the world-object base; it comes first so every world family can derive from it.
#include "game/world/register.h"

#include "game/world/par_gameobject.h"
#include "runtime/object.h"

void register_world_objects() { rt::objects().add<par_gameobject>("par_gameobject", -1, -1, true, false); }

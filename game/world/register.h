// Registration of the world-object base type.
#pragma once

void register_world_objects();

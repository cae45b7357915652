// Everything of the aliens: behaviour, kinds, effects and waves, and their registration.
#pragma once

#include "game/enemies/enemy_effects.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/par_enemy.h"
#include "game/enemies/waves.h"

// Registers the enemy parents, the five kinds and the two effects (parents first).
void register_enemies_objects();

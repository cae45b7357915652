// The game as the engine sees it: asset names in index order, fonts, and every object type.
#pragma once

#include "platform/engine.h"

rt::GameDef nightacre_game();
// Registers every object type in a fixed order (parents before children) and the creation codes.
void register_all_objects();

// Drawing of the farmer (figure, shadow, hearts, planting preview, gun, carried item) and the slot bar.
#pragma once

#include "world/object.h"

// The farmer's drawScript, run in its scope by the draw controller's sorted pass.
void scr_draw_player(rt::Instance& self);
// The gun in hand and the carried item over the head; only scr_draw_player calls it.
void scr_draw_gun(rt::Instance& self);
// The four weapon slots at the bottom of the screen; run in the draw controller's scope.
void scr_draw_equipped(rt::Instance& self);

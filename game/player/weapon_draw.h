// Ammunition displays of the firearms, run in the equipped weapon's scope by the draw controller.
#pragma once

#include "world/object.h"

void scr_wep_drawscript_test(rt::Instance& self);
void scr_wep_drawscript_revolver(rt::Instance& self);
void scr_wep_drawscript_beagle(rt::Instance& self);
void scr_wep_drawscript_shotgun(rt::Instance& self);
void scr_wep_drawscript_auto(rt::Instance& self);
void scr_wep_drawscript_minigun(rt::Instance& self);

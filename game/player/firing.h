// Firing scripts: what each weapon releases when it fires. Each runs in the firing weapon's scope.
#pragma once

#include "world/object.h"

void scr_shotscript_test(rt::Instance& self);
void scr_shotscript_pistol(rt::Instance& self);
void scr_shotscript_pistol_beagle(rt::Instance& self);
void scr_shotscript_auto(rt::Instance& self);
void scr_shotscript_auto_rifle(rt::Instance& self);
void scr_shotscript_auto_minigun(rt::Instance& self);
void scr_shotscript_shotgun(rt::Instance& self);
void scr_shotscript_autoshotgun(rt::Instance& self);
void scr_shotscript_doubleshotgun(rt::Instance& self);
void scr_shotscript_pitchfork(rt::Instance& self);
void scr_shotscript_axe(rt::Instance& self);
void scr_shotscript_chainsaw(rt::Instance& self);

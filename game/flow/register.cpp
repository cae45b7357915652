// Registers the objects of one game in the farm: the level controller, the clock, the end screens.
#include "game/assets.h"
#include "game/flow/endscreens.h"
#include "game/flow/hud.h"
#include "game/flow/levelcontroller.h"

void register_flow_objects() {
    auto& reg = rt::objects();
    reg.add<obj_levelcontroller>("obj_levelcontroller", -1);
    reg.add<obj_clock>("obj_clock", -1, spr_clock);
    reg.add<obj_gameover>("obj_gameover", -1);
    reg.add<obj_youwin>("obj_youwin", -1);
}

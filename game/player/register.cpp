// Registers the farmer, its weapons, the shots and the impact spark, parents first.
#include "game/player/register.h"

#include "game/assets.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/player/weapons.h"
#include "game/presentation/lights.h"
#include "game/world/par_gameobject.h"

// Enters the player's types in the runtime's object table, tying each C++ type to its object name,
// parent and sprite. Parents are passed by their type value, so a new child belongs below its
// parent's line. par_gameobject and par_gloweffect serve as parents here without being added, so
// by the same rule they come before this call.
void register_player_objects() {
    auto& r = rt::objects();
    r.add<par_player>("par_player", par_gameobject::type, spr_player_notholding_front, true, false);

    // No sprite is given because a weapon draws nothing itself; its gunSprite is copied to the
    // farmer and drawn there.
    r.add<par_playerweapon>("par_playerweapon", -1, -1, true, false);
    // The tiers are siblings under one parent, so a higher tier inherits no numbers from a lower
    // one.
    r.add<obj_weapon_melee_0>("obj_weapon_melee_0", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_melee_1>("obj_weapon_melee_1", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_melee_2>("obj_weapon_melee_2", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_pistol_0>("obj_weapon_pistol_0", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_pistol_1>("obj_weapon_pistol_1", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_pistol_2>("obj_weapon_pistol_2", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_shotgun_0>("obj_weapon_shotgun_0", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_shotgun_1>("obj_weapon_shotgun_1", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_shotgun_2>("obj_weapon_shotgun_2", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_auto_0>("obj_weapon_auto_0", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_auto_1>("obj_weapon_auto_1", par_playerweapon::type, -1, true, false);
    r.add<obj_weapon_auto_2>("obj_weapon_auto_2", par_playerweapon::type, -1, true, false);

    r.add<par_shot>("par_shot", -1, -1, true, false);
    r.add<obj_shot_player>("obj_shot_player", par_shot::type, spr_shot_player, true, false);
    r.add<obj_shot_enemy>("obj_shot_enemy", par_shot::type, spr_shot_enemy_dummy, true, false);
    // Drawn once per frame by the draw controller's additive glow pass, so not by the runtime.
    r.add<obj_shot_impact>("obj_shot_impact", par_gloweffect::type, spr_shot_impact, false, false);
}

// Registers the alien family under the world-object base and the two glows under the glow base.
#include "game/assets.h"
#include "game/enemies/enemies.h"
#include "world/object.h"

void register_enemies_objects() {
    auto& o = rt::objects();
    o.add<par_enemy>("par_enemy", par_gameobject::type, -1, true, false);
    o.add<par_enemy_peon>("par_enemy_peon", par_enemy::type, -1, true, false);
    o.add<par_enemy_hulk>("par_enemy_hulk", par_enemy::type, -1, true, false);
    o.add<par_enemy_mega>("par_enemy_mega", par_enemy::type, -1, true, false);
    o.add<obj_enemy_peon>("obj_enemy_peon", par_enemy_peon::type, spr_alien_0, true, false);
    o.add<obj_enemy_peon_planthunter>("obj_enemy_peon_planthunter", par_enemy_peon::type,
                                      spr_alien_planthunter, true, false);
    o.add<obj_enemy_hulk>("obj_enemy_hulk", par_enemy_hulk::type, spr_alien_hulk, true, false);
    o.add<obj_enemy_hulk_shotgun>("obj_enemy_hulk_shotgun", par_enemy_hulk::type, spr_alien_hulk_shotgun,
                                  true, false);
    o.add<obj_enemy_mega>("obj_enemy_mega", par_enemy_mega::type, spr_alien_mega, true, false);
    // Not visible: the draw controller's glow pass runs their Draw, once per frame.
    o.add<obj_spawn_effect>("obj_spawn_effect", par_gloweffect::type, spr_spawn_effect_peon, false, false);
    o.add<obj_despawn_effect>("obj_despawn_effect", par_gloweffect::type, spr_despawn_effect_peon, false,
                              false);
}

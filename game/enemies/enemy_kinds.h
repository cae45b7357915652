// The five alien kinds: their stats, where they walk, whom they aim at and how they fire.
#pragma once

#include "game/enemies/par_enemy.h"

// Weak wanderer firing single plasma bolts at the player.
struct obj_enemy_peon : par_enemy_peon {
    NA_OBJECT(obj_enemy_peon)
    void create() override;
    void begin_step() override;
    void step() override;
};

// Goes for the nearest plant and shoots it, four times as often at close range.
struct obj_enemy_peon_planthunter : par_enemy_peon {
    NA_OBJECT(obj_enemy_peon_planthunter)
    void create() override;
    void begin_step() override;
    void step() override;
};

// Tough wanderer with a quick gun of slow bullets.
struct obj_enemy_hulk : par_enemy_hulk {
    NA_OBJECT(obj_enemy_hulk)
    void create() override;
    void begin_step() override;
    void step() override;
};

// Walks straight at the player and fires 8-pellet volleys within 200 pixels.
struct obj_enemy_hulk_shotgun : par_enemy_hulk {
    NA_OBJECT(obj_enemy_hulk_shotgun)
    void create() override;
    void begin_step() override;
    void step() override;
};

// Very tough, very slow wanderer that no hit can push back.
struct obj_enemy_mega : par_enemy_mega {
    NA_OBJECT(obj_enemy_mega)
    void create() override;
    void begin_step() override;
    void step() override;
};

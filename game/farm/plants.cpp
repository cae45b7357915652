// Plants: hits and water in Begin Step, growth and ripening by day in Step, death in End Step, and
// the check that says where a seed may go.
#include "game/farm/plants.h"

#include <cmath>

#include "base/ds.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "game/farm/stations.h"
#include "game/flow/globals.h"
#include "game/player/shots.h"
#include "game/presentation/cues.h"
#include "game/settings/assists.h"
#include "world/draw_self.h"
#include "world/world.h"

int plant_cell(double coord) { return int(std::trunc(coord / 32)); }

void obj_plant::create() {
    par_pickuppable::create();
    hasShadow = 0;
    invulnerable = 0;
    drawScript = scr_draw_plant;
    hpMax = 1;
    hp = hpMax;
    hpIncTimer = sec(6);
    selected = 0;
    containedItem = 0;
    containedItemSprite = spr_fruit;
    destroyOnPickup = 0;
    plantGrowth = 0;
    plantGrowMax = 100;
    plantGrowRate = 0.015;
    image_yscale = plantGrowth / plantGrowMax;
    fruitSprite = spr_fruit;
    fruitGrowth = 0;
    fruitGrowththMax = 100;
    fruitScale = 0;
}

void obj_plant::begin_step() {
    // Every shot hurts a plant, the farmer's own included; one shot per step.
    if (auto* hit = static_cast<par_shot*>(rt::instance_place(*this, x, y, par_shot::type))) {
        tilt = rt::random_range(-20, 20);
        hp -= hit->damage;
        invulnerable = 10;
        if (rt::truthy(hit->destroyOnHit)) hit->hp = 0;
    }
    const bool day = farm_is_day();
    if (rt::place_meeting(*this, x, y, obj_item_water::type)) {
        if (day) plantGrowth += plantGrowRate * 3;
        hp += 0.0166666666666667;
        hp = rt::clamp(hp, 0, hpMax);
    }
    invulnerable = timer(invulnerable);
    if (day) {
        hpIncTimer = timer(hpIncTimer);
        if (rt::req(hpIncTimer, 0)) {
            hpMax += 1;
            hp += 1;
            hpMax = rt::clamp(hpMax, 0, 4);
            hp = rt::clamp(hp, 0, hpMax);
            hpIncTimer = sec(6);
        }
    }
}

void obj_plant::step() {
    if (!farm_is_day()) return;
    // A growing plant also counts its toughening down here, so it toughens twice as fast.
    if (rt::rlt(plantGrowth, plantGrowMax)) {
        plantGrowth += plantGrowRate;
        hpIncTimer -= 1;
    }
    image_yscale = rt::clamp(plantGrowth / plantGrowMax, 0, 1.25);
    containedItem = 0;
    if (rt::rge(plantGrowth, plantGrowMax)) {
        if (rt::rlt(fruitGrowth, fruitGrowththMax)) {
            fruitGrowth += plantGrowRate;
            fruitScale = fruitGrowth / fruitGrowththMax;
        }
        if (rt::rgt(fruitGrowth, 80)) containedItem = 3;
    }
}

void obj_plant::end_step() {
    if (hp < 1) {
        // The global grid, whoever runs this: the dead plant's cell is free again.
        rt::ds_grid_set(global.plantGrid, plant_cell(x), plant_cell(y), 0);
        cue_plant_lost();
        rt::instance_destroy(this);
    }
    tilt *= 0.9;
}

void obj_plant::visit(rt::VarSink& v) {
    par_pickuppable::visit(v);
    v("hpMax", hpMax);
    v("hpIncTimer", hpIncTimer);
    v("plantGrowth", plantGrowth);
    v("plantGrowMax", plantGrowMax);
    v("plantGrowRate", plantGrowRate);
    v("fruitGrowth", fruitGrowth);
    v("fruitGrowththMax", fruitGrowththMax);
    v("fruitScale", fruitScale);
    v("cellX", plant_cell(x));
    v("cellY", plant_cell(y));
    v("plantGridCell", rt::ds_grid_exists(global.plantGrid)
                           ? rt::ds_grid_get(global.plantGrid, plant_cell(x), plant_cell(y))
                           : 0.0);
}

bool scr_check_plantable(rt::Instance& self) {
    const double mx = rt::mouse_x(), my = rt::mouse_y();
    if (rt::point_distance(self.x, self.y - 16, mx, my) >= 80) return false;
    // The margins come first: outside them (letterbox bars, room edges) the cell lies off the grid.
    if (!(mx > 32 && mx < rt::room_width() - 32 && my > 100 && my < rt::room_height() - 32)) return false;
    if (!rt::ds_grid_exists(global.plantGrid)) return false;
    return !rt::req(rt::ds_grid_get(global.plantGrid, plant_cell(mx), plant_cell(my)), 1);
}

void scr_draw_plant(rt::Instance& self) {
    auto& p = static_cast<obj_plant&>(self);
    if (rt::truthy(p.hasShadow)) rt::draw_sprite(p, spr_shadow, -1, p.x, p.y);
    rt::draw_sprite(p, spr_dirt, -1, p.x, p.y);
    p.image_blend = rt::merge_color(128, rt::c_white, p.hp / p.hpMax);
    // With the ripe fruit cues, a plant whose fruit can be picked now is outlined in yellow.
    const bool cues = assist_on(Assist::RipeCues) && rt::draw_output();
    if (cues && cue_pickable_plant() == p.id)
        rt::draw_sprite_ext(p, spr_plant_outline, -1, p.x, p.y - p.z, p.image_xscale, p.image_yscale,
                            p.image_angle + p.tilt, rt::c_yellow, 1);
    rt::draw_sprite_ext(p, p.sprite_index, -1, p.x, p.y - p.z, p.image_xscale, p.image_yscale,
                        p.image_angle + p.tilt, p.image_blend, 1);
    p.image_blend = p.fruitGrowth < 80 ? rt::c_lime : rt::c_white;
    const int shake = rt::irandom_range(-p.invulnerable, p.invulnerable);
    if (p.fruitGrowth > 0)
        rt::draw_sprite_ext(p, p.fruitSprite, -1, p.x + shake, p.y - 40 + shake, p.fruitScale, p.fruitScale,
                            p.image_angle, p.image_blend, p.image_alpha);
    // A ripe fruit twinkles now and then: a third of every second and a half, each plant in its own
    // time (by where it stands), at one of three places round the fruit.
    if (cues && p.fruitGrowth > 80) {
        const long long own = plant_cell(p.x) * 37 + plant_cell(p.y) * 53, t = cue_clock() + own;
        const long long phase = t % 90;
        static const double at[3][2] = {{7, -47}, {-6, -44}, {4, -34}};
        const auto& o = at[(t / 90 + own) % 3];
        if (phase < 30)
            rt::draw_sprite_raw(spr_sparkle, phase < 10 || phase >= 20 ? 1 : 0, p.x + o[0], p.y + o[1], 1, 1,
                                0, rt::c_white, 1);
    }
}

// The farm's frame: each pass in a fixed order so the night sheet lies under the world, the world
// overlaps by y + z, and added light, HUD and cursor come last.
#include "game/presentation/drawcontroller.h"

#include "base/ds.h"
#include "draw/draw.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/farm/stations.h"
#include "game/flow/hud.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "game/player/player_draw.h"
#include "game/player/shots.h"
#include "game/player/weapons.h"
#include "game/presentation/cues.h"
#include "game/presentation/lights.h"
#include "game/settings/assists.h"
#include "game/world/par_gameobject.h"
#include "world/draw_self.h"
#include "world/world.h"

namespace {

void draw_world_object(par_gameobject& o) {
    if (o.drawScript == nullptr)
        scr_draw_gameobject(o);
    else
        o.drawScript(o);
}

void draw_shot(par_shot& s) {
    if (s.drawScript == nullptr)
        rt::draw_self(s);
    else
        s.drawScript(s);
}

// The aliens' bolts get a diamond of their own (an assist), sized to the bolt, so they read apart
// from the farmer's round shots.
void draw_alien_shot_mark(par_shot& s) {
    if (!s.is<obj_shot_enemy>() || s.sprite_index < 0) return;
    const double scale = std::max(1.0, rt::sprite_get(s.sprite_index).width / 10.0);
    rt::draw_sprite_raw(spr_shot_alien_mark, 0, s.x, s.y, scale, scale, 0, rt::c_white, 1);
}

// Draws each world object once, back to front by y + z. With nothing to show, the order is only
// for pixels, so the objects' draw scripts (which also mark crates unselected, tint plants...) run
// in creation order without the sort; the random numbers they take for jitter are as many either way.
void draw_sorted_world(int grid, int n) {
    if (!rt::draw_output()) {
        rt::with<par_gameobject>([](par_gameobject& o) { draw_world_object(o); });
        return;
    }
    // Creation order fills the rows and the sort is stable, so equal keys keep one order.
    int i = 0;
    rt::with<par_gameobject>([&](par_gameobject& o) {
        rt::ds_grid_set(grid, 0, i, o.id);
        rt::ds_grid_set(grid, 1, i, o.y + o.z);
        i += 1;
    });
    rt::ds_grid_sort(grid, 1, true);
    for (int row = 0; row < n; ++row) {
        rt::with(int(rt::ds_grid_get(grid, 0, row)),
                 [](rt::Instance& inst) { draw_world_object(static_cast<par_gameobject&>(inst)); });
    }
    rt::ds_grid_clear(grid, 0);
}

// The equipped weapon's ammunition display (not while its owner carries something) and the cursor.
void draw_weapons_and_cursor(const par_player& first) {
    if (rt::rne(first.gunEquipped, 0)) {
        rt::with<par_playerweapon>([](par_playerweapon& w) {
            if (!(w.equipped > 0.5) || w.drawScript == nullptr) return;
            rt::Instance* o = rt::find(w.owner);
            auto* owner = o ? o->as<par_player>() : nullptr;
            if (owner && rt::req(owner->heldItem, 0)) w.drawScript(w);
        });
    }
    // The frame kept for the pause screen shows no crosshair: the menu's arrow points there.
    if (rt::world_pause_pending()) return;
    rt::with<par_player>([](par_player& p) {
        const int s = rt::req(p.gunEquipped, 0) ? spr_cursor_noncombat : spr_cursor_crosshairs;
        rt::draw_sprite(p, s, -1, rt::mouse_x(), rt::mouse_y());
    });
}

} // namespace

void obj_drawcontroller::create() { dsgDrawGrid = rt::ds_grid_create(1, 2); }

void obj_drawcontroller::draw() {
    const int n = rt::instance_number(par_gameobject::type);
    rt::ds_grid_resize(dsgDrawGrid, 2, n);

    // Without output only the passes that also change the game run: the world objects' draw
    // scripts, the glows and the shots. The sheet, clock, puddles and HUD are pixels and nothing else.
    const bool shown = rt::draw_output();
    cues_step();
    if (!shown) {
        draw_sorted_world(dsgDrawGrid, n);
        rt::with<par_gloweffect>([](par_gloweffect& g) { g.draw(); });
        rt::with<par_shot>([](par_shot& s) { draw_shot(s); });
        return;
    }

    // Screen shake moves the picture of the world, never the view the game plays in.
    const double vx = rt::view_x(), vy = rt::view_y();
    rt::draw_set_view_origin(vx + cue_shake_x(), vy + cue_shake_y());

    // Without a level controller there is no tint to show, so the sheet is left out.
    if (auto* lc = rt::first<obj_levelcontroller>())
        rt::draw_sprite_ext(*this, spr_nightfilter, -1, 0, 0, 1, 1, 0, lc->nightColor, lc->nightAlpha);

    rt::with<obj_clock>([](obj_clock& c) {
        if (c.drawScript) c.drawScript(c);
    });

    rt::with<obj_item_water>([](obj_item_water& w) {
        if (rt::req(w.z, 0))
            rt::draw_sprite_ext(w, w.sprite_index, -1, w.x, w.y - w.z, w.image_xscale, w.image_yscale,
                                w.image_angle, rt::c_white, w.image_alpha);
    });

    draw_sorted_world(dsgDrawGrid, n);

    rt::gpu_set_blendmode(rt::bm_add);
    rt::with<par_gloweffect>([](par_gloweffect& g) { g.draw(); });
    const bool marks = assist_on(Assist::AlienShotShapes);
    rt::with<par_shot>([marks](par_shot& s) {
        draw_shot(s);
        if (marks) draw_alien_shot_mark(s);
    });
    rt::gpu_set_blendmode(rt::bm_normal);
    cues_draw_popups();
    rt::draw_set_view_origin(vx, vy);
    cues_draw_flash();

    scr_draw_stats(*this);

    if (auto* p = rt::first<par_player>()) draw_weapons_and_cursor(*p);

    scr_draw_equipped(*this);
    cues_draw_screen();
}

void obj_drawcontroller::clean_up() {
    rt::ds_grid_destroy(dsgDrawGrid);
    dsgDrawGrid = -1;
}

void obj_drawcontroller::visit(rt::VarSink& v) { v("dsgDrawGrid", dsgDrawGrid); }

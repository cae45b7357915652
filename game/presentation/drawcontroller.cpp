// The farm's frame: each pass in a fixed order so the night sheet lies under the world, the world
// overlaps by y + z, and added light, HUD and cursor come last.
#include "game/presentation/drawcontroller.h"

#include "game/assets.h"
#include "game/presentation/lights.h"
#include "game/world/par_gameobject.h"
#include "runtime/draw.h"
#include "runtime/ds.h"
#include "runtime/world.h"

void obj_drawcontroller::create() { dsgDrawGrid = rt::ds_grid_create(1, 2); }

void obj_drawcontroller::draw() {
    const int n = rt::instance_number(par_gameobject::type);
    const int grid = dsgDrawGrid;
    rt::ds_grid_resize(grid, 2, n);

    // Creation order fills the rows and the sort is stable, so equal keys keep one order.
    int i = 0;
    rt::with<par_gameobject>([&](par_gameobject& o) {
        rt::ds_grid_set(grid, 0, i, o.id);
        rt::ds_grid_set(grid, 1, i, o.y + o.z);
        i += 1;
    });
    rt::ds_grid_sort(grid, 1, true);
    for (int row = 0; row < n; ++row) {
        rt::with(int(rt::ds_grid_get(grid, 0, row)), [](rt::Instance& inst) {
            auto& o = static_cast<par_gameobject&>(inst);
            if (o.drawScript == nullptr)
                scr_draw_gameobject(o);
            else
                o.drawScript(o);
        });
    }
    rt::ds_grid_clear(grid, 0);

    rt::gpu_set_blendmode(rt::bm_add);
    rt::with<par_gloweffect>([](par_gloweffect& o) { o.draw(); });
    rt::gpu_set_blendmode(rt::bm_normal);
}

void obj_drawcontroller::clean_up() {
    rt::ds_grid_destroy(dsgDrawGrid);
    dsgDrawGrid = -1;
}

void obj_drawcontroller::visit(rt::VarSink& v) { v("dsgDrawGrid", dsgDrawGrid); }

// Night waves: each class may grow toward its night's strength as the night passes, one arrival
// per countdown; by day every alien has one chance in 201 per step of leaving.
#include "game/enemies/waves.h"

#include <algorithm>

#include "base/maths.h"
#include "game/enemies/enemies.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "world/world.h"

namespace {

// Per night 1-5 and class 0-2: slots, first appearance (s), wait after an arrival (s).
struct WaveRow {
    double slots[3];
    double firstAppear[3];
    double wait[3];
};
constexpr WaveRow kWaves[5] = {
    {{6, 0, 0}, {10, 5, 5}, {4, 10, 10}},    // night 1: peons only
    {{8, 1, 0}, {10, 150, 5}, {4, 10, 10}},  // night 2: a hulk in the last half minute
    {{10, 1, 0}, {10, 90, 5}, {2, 15, 10}},  // night 3
    {{15, 2, 0}, {10, 15, 5}, {3, 10, 10}},  // night 4
    {{15, 1, 2}, {10, 10, 120}, {3, 5, 30}}, // night 5: the megas from two minutes on
};

// The night row in force: min(dayMax, dayNumber), kept inside the table so a stray dayNumber
// (0, or beyond the filled rows) reads an empty or the last row instead of outside the arrays.
int night_row(const obj_levelcontroller& lc) {
    const double n = std::min(lc.dayMax, lc.dayNumber);
    return int(rt::clamp(n, 0, double(lc.enemySlots.size() - 1)));
}

void night_spawning(obj_levelcontroller& lc, int n) {
    const double nightLength = sec(180);
    for (int c = 0; c < 3; ++c) {
        lc.enemySpawnCheckTime[c] = timer(lc.enemySpawnCheckTime[c]);
        if (lc.enemySpawnCheckTime[c] != 0) continue;
        if (!(nightLength - lc.enemySpawnFirstAppear[n][c] > lc.timeTillNextPhase)) continue;
        if (!(lc.enemySlots[n][c] > 0)) continue;
        const double allowed =
            std::max(1.0, std::floor(lc.enemySlots[n][c] * (1 - lc.timeTillNextPhase / nightLength)));
        if (allowed > rt::instance_number(lc.enemyClass[c])) {
            scr_spawn_enemy(c);
            lc.enemySpawnCheckTime[c] = lc.enemySpawnCheckTimeBase[n][c];
        }
    }
}

void daylight_despawning() {
    rt::with<par_enemy>([](par_enemy& e) {
        if (rt::irandom(200) != 200) return;
        rt::instance_create_layer<obj_despawn_effect>(e.x, e.y - 30, global.layerInstance);
        rt::instance_destroy(&e);
    });
}

} // namespace

void scr_fill_wave_tables(obj_levelcontroller& lc) {
    lc.enemyClass = {par_enemy_peon::type, par_enemy_hulk::type, par_enemy_mega::type};
    for (int n = 1; n <= 5; ++n) {
        const WaveRow& row = kWaves[n - 1];
        for (int c = 0; c < 3; ++c) {
            lc.enemySlots[n][c] = row.slots[c];
            lc.enemySpawnFirstAppear[n][c] = sec(row.firstAppear[c]);
            lc.enemySpawnCheckTimeBase[n][c] = sec(row.wait[c]);
        }
    }
    lc.dayMax = 5;
}

void scr_set_night_stats(obj_levelcontroller& lc) {
    const int n = night_row(lc);
    for (int c = 0; c < 3; ++c) lc.enemySpawnCheckTime[c] = lc.enemySpawnCheckTimeBase[n][c];
}

void scr_spawn_enemy(int c) {
    int kind = rt::noone;
    if (c == 0) kind = rt::choose({obj_enemy_peon::type, obj_enemy_peon_planthunter::type});
    if (c == 1) kind = rt::choose({obj_enemy_hulk::type, obj_enemy_hulk_shotgun::type});
    if (c == 2) kind = obj_enemy_mega::type;
    if (kind == rt::noone) return;
    double x = 0, y = 0;
    switch (rt::irandom(3)) {
    case 0:
        x = rt::room_width();
        y = rt::irandom(rt::room_height());
        break;
    case 1:
        x = rt::irandom(rt::room_width());
        y = 0;
        break;
    case 2:
        x = 0;
        y = rt::irandom(rt::room_height());
        break;
    default:
        x = rt::irandom(rt::room_width());
        y = rt::room_height();
        break;
    }
    rt::instance_create_layer(x, y, global.layerInstance, kind);
    rt::instance_create_layer<obj_spawn_effect>(x, y, global.layerInstance);
}

void scr_wave_step(obj_levelcontroller& lc) {
    const int n = night_row(lc);
    if (rt::truthy(lc.isDay))
        daylight_despawning();
    else
        night_spawning(lc, n);
}

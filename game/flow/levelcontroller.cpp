// One game in the farm: the phase clock, dawn heal, crate restock, waves, night
// tint, win and loss.
#include "game/flow/levelcontroller.h"

#include "base/core.h"
#include "base/ds.h"
#include "game/assets.h"
#include "game/enemies/enemies.h"
#include "game/farm/crates.h"
#include "game/flow/best_results.h"
#include "game/flow/globals.h"
#include "game/player/par_player.h"
#include "game/presentation/cues.h"
#include "game/presentation/sound.h"
#include "world/world.h"

// Runs a farm game from per-step events that share isDay, dayNumber and timeTillNextPhase.
// create() starts day 1, step() counts the phase down, switches day and night, refills crate slots
// and then runs the wave script, and draw_end() moves the tint toward whichever phase is in force.
// A game ends in one of two places: end_step() after the player has been gone long enough, or
// alarm 1, which step() sets at the dawn of day 6. Both put the result into the globals and the
// best results before changing room.
void obj_levelcontroller::create() {
    global.layerInstance = rt::layer_get_id("Instances");
    global.layerControl = rt::layer_get_id("Control");
    // One cell per 32 px, so a room 960 px wide gives 30 columns. This object owns the grid and
    // clean_up() frees it.
    global.plantGrid = rt::ds_grid_create(rt::room_width() / 32, rt::room_height() / 32);
    gameOverTimer = sec(2);
    money = 0;
    global.statKills = global.statFruitSold = global.statPurchases = 0; // tallies of this game
    isDay = 1;
    dayNumber = 1;
    timeTillNextPhase = sec(180);
    nightAlpha = 0.1;
    nightColor = 65535;
    colorShift = 0;
    upgradeBox = {rt::noone, rt::noone, rt::noone, rt::noone, rt::noone};
    upgradeBoxXpos = {0, 320, 356, 390, 421};
    healthBox = rt::noone;
    healthBoxXpos = 620;
    ammoBox = rt::noone;
    ammoBoxXpos = 680;
    scr_fill_wave_tables(*this);
    dayMax = 5;
    scr_set_night_stats(*this);
    scr_set_music_night();
    scr_set_music_day();
    cues_reset();
}

void obj_levelcontroller::step() {
    timeTillNextPhase -= 1;
    if (rt::req(timeTillNextPhase, 0)) {
        if (rt::req(isDay, 1)) {
            // dayNumber stays as it is at dusk and grows only at dawn, so the night stats for the
            // first night are set with dayNumber 1.
            isDay = 0;
            scr_set_night_stats(*this);
            scr_set_music_night();
        } else {
            // Everyone gets the first player's full health, as assigning through the
            // object does.
            if (auto* p = rt::first<par_player>()) {
                // Copied before the loop, which also visits the first player. With no player left
                // the heal is skipped, but the day still advances.
                double hpMax = p->hpMax;
                rt::with<par_player>([&](par_player& q) {
                    q.hp = hpMax;
                    q.showHealth = 480;
                });
            }
            scr_set_music_day();
            isDay = 1;
            dayNumber += 1;
            // Surviving night 5 brings day 6, and the win follows six seconds later through
            // alarm_event().
            if (rt::req(dayNumber, 6)) alarm[1] = sec(6);
        }
        timeTillNextPhase = sec(180);
    }

    scr_music_fade(isDay > 0.5);

    // Weapon crates need a living player because the gun levels decide what is restocked. Once
    // gunLevel[t] reaches 2, slot t stays empty after its crate is gone.
    if (auto* p = rt::first<par_player>()) {
        for (int t = 1; t <= 4; ++t) {
            if (rt::instance_exists(upgradeBox[t]) || !(p->gunLevel[t] < 2)) continue;
            auto* crate = rt::instance_create_layer<obj_crate>(upgradeBoxXpos[t], -40, global.layerInstance);
            // The slot keeps its old id when creation fails, so the next step tries again.
            if (!crate) continue;
            crate->weaponType = t;
            upgradeBox[t] = crate->id;
        }
    }
    // Unlike the weapon crates, this box and the ammunition box are replaced even while no player
    // exists.
    if (!rt::instance_exists(healthBox)) {
        auto* box = rt::instance_create_layer<obj_healthbox>(620, -400, global.layerInstance);
        healthBox = box ? box->id : rt::noone;
    }
    if (!rt::instance_exists(ammoBox)) {
        auto* box = rt::instance_create_layer<obj_ammobox>(680, -40, global.layerInstance);
        ammoBox = box ? box->id : rt::noone;
    }

    scr_wave_step(*this);
}

void obj_levelcontroller::end_step() {
    if (rt::instance_exists(par_player::type)) return;
    // Only steps without a player count. At 60 steps a second the timer starts at 120, and the
    // 120th such step brings it to 0 and ends the game.
    gameOverTimer = timer(gameOverTimer);
    // A win decided by the alarm earlier in this step stands.
    if (gameOverTimer < 1 && !gameDecided) {
        global.playerday = dayNumber;
        global.playercash = money;
        best_results_record(dayNumber, money);
        rt::room_goto(room_gameover);
    }
}

void obj_levelcontroller::alarm_event(int n) {
    if (n != 1) return;
    // playerday is left alone because the win screen shows only the cash.
    global.playercash = money;
    best_results_record(dayNumber, money);
    rt::room_goto(room_youwin);
    gameDecided = true;
}

void obj_levelcontroller::draw_end() {
    // The first day stays at 0.1, below the 0.15 floor. Night raises the opacity to about 0.75 in
    // some 650 steps, and later days bring it back only to about 0.15. The colour blend takes
    // about 1000 steps each way.
    if (isDay > 0.5) {
        if (nightAlpha > 0.15) nightAlpha -= 0.001;
        if (colorShift > 0) colorShift -= 0.001;
    } else {
        if (nightAlpha < 0.75) nightAlpha += 0.001;
        if (colorShift < 1) colorShift += 0.001;
    }
    nightColor = rt::merge_color(65535, 16711680, colorShift);
}

void obj_levelcontroller::clean_up() {
    rt::ds_grid_destroy(global.plantGrid);
    // Cleared so that the global does not keep the id of a destroyed grid.
    global.plantGrid = -1;
}

void obj_levelcontroller::key_press(int key) {
    if (!(global.debug > 0.5)) return;
    if (key == rt::ord('C')) {
        money += 1000;
    } else if (key == rt::ord('R')) {
        rt::room_restart();
    } else if (key == rt::ord('T')) {
        // Five steps remain of the current phase: pressed by day this leads into night 5, pressed
        // by night into day 6 and the win alarm.
        dayNumber = 5;
        timeTillNextPhase = 5;
    }
}

void obj_levelcontroller::global_middle_pressed() {
    if (!(global.debug > 0.5)) return;
    rt::instance_create_layer<obj_enemy_mega>(rt::room_width() / 2.0, rt::room_height() / 2.0,
                                              global.layerInstance);
}

void obj_levelcontroller::visit(rt::VarSink& v) {
    v("money", money);
    v("isDay", isDay);
    v("dayNumber", dayNumber);
    v("dayMax", dayMax);
    v("timeTillNextPhase", timeTillNextPhase);
    v("gameOverTimer", gameOverTimer);
    v("nightAlpha", nightAlpha);
    v("colorShift", colorShift);
    v("nightColor", nightColor);
    v("upgradeBox", upgradeBox);
    v("upgradeBoxXpos", upgradeBoxXpos);
    v("healthBox", healthBox);
    v("healthBoxXpos", healthBoxXpos);
    v("ammoBox", ammoBox);
    v("ammoBoxXpos", ammoBoxXpos);
    v("enemyClass", enemyClass);
    // The night tables row by row (night 1-5 of class 0-2), row 0 left out.
    auto table = [&](const char* name, const std::array<std::array<double, 3>, 6>& t) {
        double flat[15];
        // Night 2 of class 1 lands at (2 - 1) * 3 + 1 = 4.
        for (int n = 1; n <= 5; ++n)
            for (int c = 0; c < 3; ++c) flat[(n - 1) * 3 + c] = t[std::size_t(n)][std::size_t(c)];
        v.reals(name, flat, 15);
    };
    table("enemySlots", enemySlots);
    table("enemySpawnFirstAppear", enemySpawnFirstAppear);
    table("enemySpawnCheckTimeBase", enemySpawnCheckTimeBase);
    v("enemySpawnCheckTime", enemySpawnCheckTime);
}

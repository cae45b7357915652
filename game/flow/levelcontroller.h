// The referee of one game in the farm: days and nights, money, crate restock, waves, night tint,
// and the end of the game (loss when the player is gone, win six seconds into the sixth day).
#pragma once

#include <array>

#include "world/object.h"

struct obj_levelcontroller : rt::Instance {
    NA_OBJECT(obj_levelcontroller)
    double money = 0;             // the player's cash in dollars
    double isDay = 1;             // 1 during a day, 0 during a night
    double dayNumber = 1;         // current day; the night after day d is night d
    double dayMax = 5;            // number of nights in the wave table
    double timeTillNextPhase = 0; // steps left in the current day or night
    double gameOverTimer = 0;     // steps from the player's disappearance to the loss screen
    double nightAlpha = 0.1;      // opacity of the night filter
    double colorShift = 0;        // blend between day tint (0) and night tint (1)
    int nightColor = 65535;       // tint of the night filter (yellow by day, blue by night)

    // Crate slots: weapon crates by type 1-4 (index 0 unused), the health and ammunition crates.
    std::array<int, 5> upgradeBox{rt::noone, rt::noone, rt::noone, rt::noone, rt::noone};
    std::array<double, 5> upgradeBoxXpos{0, 320, 356, 390, 421};
    int healthBox = rt::noone;
    double healthBoxXpos = 620;
    int ammoBox = rt::noone;
    double ammoBoxXpos = 680;

    // Wave tables by night 1-5 (row 0 unused) and alien class 0-2, times in steps.
    std::array<int, 3> enemyClass{-1, -1, -1}; // parent object of each class
    std::array<std::array<double, 3>, 6> enemySlots{};
    std::array<std::array<double, 3>, 6> enemySpawnFirstAppear{};
    std::array<std::array<double, 3>, 6> enemySpawnCheckTimeBase{};
    std::array<double, 3> enemySpawnCheckTime{}; // live countdown of each class

    // Set when the win alarm has sent the game to the win room, so a loss timer running out in
    // the same step cannot turn the win into a loss.
    bool gameDecided = false;

    void create() override;
    void step() override;
    void end_step() override;
    void alarm_event(int n) override;
    void draw() override {}
    void draw_end() override;
    void clean_up() override;
    void key_press(int key) override;
    void global_middle_pressed() override;
    void visit(rt::VarSink& v) override;
};

void register_flow_objects();

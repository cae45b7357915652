// The objects of the start-up room: the one-off set-up, the run-long data holder and the
// run-long game controller; and the room-navigation scripts menu buttons call.
#pragma once

#include <array>
#include <string>

#include "world/object.h"

// Fixes the window, cursor and camera once, then moves on to the menu.
struct obj_setup : rt::Instance {
    NA_OBJECT(obj_setup)
    void create() override;
};

// Fills the globals, the shop catalogue and the music pools, once per run (persistent).
struct obj_data : rt::Instance {
    NA_OBJECT(obj_data)
    // The shop catalogue by weapon type 1-4 (row 0 unused) and tier 0-2.
    std::array<std::array<double, 3>, 5> wepCost{};
    std::array<std::array<int, 3>, 5> wepSprite{};
    std::array<std::array<std::string, 3>, 5> wepName{};
    std::array<std::array<int, 3>, 5> wepObj{}; // object indices
    std::array<int, 3> dayTrack{};              // sound indices
    std::array<int, 3> nightTrack{};
    void create() override;
    void visit(rt::VarSink& v) override;
};

// Escape (in the farm: pause), pausing when the window loses focus, the game controller's
// translation, the overlay (the Options screen) and the keyboard's walk of the buttons, saving the
// settings when they change, the arrow cursor outside the farm and on the pause screen, and the
// music stop at every room end (persistent; runs while paused).
struct obj_gamecontroller : rt::Instance {
    NA_OBJECT(obj_gamecontroller)
    void create() override;
    void begin_step() override;
    void step() override;
    void room_end() override;
    void clean_up() override;
    void draw() override {}
    void draw_end() override;
    void key_press(int key) override;
};

void scr_goto_menu(rt::Instance& self);
void scr_goto_credits(rt::Instance& self);
void scr_goto_intro(rt::Instance& self);
void scr_goto_intro1(rt::Instance& self);
void scr_goto_farm(rt::Instance& self);
void scr_endgame(rt::Instance& self);

void register_startup_objects();

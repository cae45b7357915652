// The pause screen of the farm: "PAUSED" over the frozen, dimmed game, with buttons to resume, to
// switch full screen and the scale mode, and to quit to the menu (the Options button below them is
// the overlay's, game/menus/overlay.h).
#pragma once

#include <array>

#include "world/object.h"

// Exists from the pause request until the game goes on; it runs while the world is paused.
struct obj_pause : rt::Instance {
    NA_OBJECT(obj_pause)
    std::array<int, 4> buttons{rt::noone, rt::noone, rt::noone, rt::noone}; // made once paused
    bool soundHeld = false; // the effects are held (and the music lowered) by this pause
    void begin_step() override;
    void step() override;
    void draw() override;
    void clean_up() override;
    void visit(rt::VarSink& v) override;
};

// Pauses the farm (the pause takes effect at the end of this step); nothing when already paused.
void pause_game();
// Goes on from the same step (at the end of this one).
void resume_game();

void scr_pause_resume(rt::Instance& self);
void scr_pause_fullscreen(rt::Instance& self);
void scr_pause_scale(rt::Instance& self);
// Quit to menu: asks first with the quit question assist on, else quits at once.
void scr_pause_quit(rt::Instance& self);
// Ends the run and goes to the menu: the day it reached still counts, though no paycheck came.
void pause_quit_now();

void register_pause_objects();

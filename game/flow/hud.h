// What the farm screen tells the player: the money and day line at the top, and the clock whose
// hand turns once per day and once per night. Both are drawn by the draw controller.
#pragma once

#include <string>

#include "world/object.h"

// Draws a text three times: a white light edge (only with `light_edge`), a black shadow and the green
// text on top. The HUD drops the light edge by night; the end screens always keep it.
void draw_passes(double x, double y, const std::string& text, bool light_edge);
// The readable HUD's (an assist's) look of the same text: the green, at the third pass's place, in a
// ring of white inside a dark ring, day and night.
void draw_passes_readable(double x, double y, const std::string& text);

// The clock face in the yard; the draw controller runs its drawScript (it never draws itself).
struct obj_clock : rt::Instance {
    NA_OBJECT(obj_clock)
    rt::Script drawScript = nullptr; // scr_draw_clock, set in Create
    void create() override;
    void step() override {}
    void draw() override {}
};

// Money and day texts of the level controller, three passes each (white edge by day only).
// Runs with the draw controller as self; draws nothing without a level controller.
void scr_draw_stats(rt::Instance& self);
// The clock face, then its hand at 360 x (steps left / phase length) + 180 degrees.
void scr_draw_clock(rt::Instance& self);

// The HUD's texts and the hand's angle, as scr_draw_stats and scr_draw_clock compute them.
std::string hud_money_text(double money);
std::string hud_day_text(double dayNumber);
double clock_hand_angle(double timeTillNextPhase);

// Guidance in place (assists): on the first day of the first game, short prompts beside the seed
// bin, the beds, the barrel, ripe fruit and the sell box, each gone once its action is done; at dusk
// a warning banner, and an arrow at the screen's edge toward a plant being eaten; at dawn a line on
// the night; and the controls as bound, for the pause screen. Prompts name the device in use: keys
// by the player's own bindings, the controller by its glyphs when it was used last. Like the other
// cues, nothing of the rules reads any of it.
#pragma once

#include <string>

// Noted through the cues (game/presentation/cues.h).
void guidance_sale(double amount);
void guidance_kill(double amount);
void guidance_planted();
void guidance_plant_lost();

// The draw controller's: a step of the farm (drawn or not), and what shows over the farm.
void guidance_step();
void guidance_draw();
void guidance_reset();

// The controls as bound, for the pause screen: a panel at (x, y), `w` wide.
void draw_controls_list(double x, double y, double w);

// What the dawn's line says of a night: "Night 2 survived: 14 aliens, 3 plants lost, +$70".
std::string dawn_summary_text(double night, int kills, int plants_lost, double cash);

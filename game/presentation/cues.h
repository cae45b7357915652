// The feedback the assists draw and sound around the rules: what the rules did is noted where it
// happens (a sale, a kill, a hurt, a refused purchase) and shown for a while by the draw controller.
// Nothing of the rules reads any of it; it takes no instance and no random number, and it moves on
// only while the farm runs, so it stands still with the pause.
#pragma once

// Noted by the rules' own code, whatever the assists are.
void cue_sale(double x, double y, double amount); // cash paid for a fruit on the sell box at (x, y)
void cue_kill(double x, double y, double amount); // cash paid for an alien that died at (x, y)
void cue_player_hurt();
void cue_refused(int crate); // a crate did not sell (too little cash, full health, the pitchfork)
void cue_planted();          // a seed went into the ground
void cue_plant_lost();       // a plant died

// The draw controller's: one step of the cues (every step the farm runs, drawn or not), the plant
// under the pointer that can be picked (rt::noone for none), the pop-ups over the world, the hurt
// flash round the edge (under the HUD, which stays clear), and the health in the corner with the
// guidance over everything.
void cues_step();
int cue_pickable_plant();
void cues_draw_popups();
void cues_draw_flash();
void cues_draw_screen();
// How far the picture is shaken now (screen shake; whole pixels, 0 without the assist).
int cue_shake_x();
int cue_shake_y();
// How far a refused crate's price is shaken now.
double cue_price_shake(int crate);
// Steps the cues have run, for the phase of the sparkles.
long long cue_clock();
// A new game in the farm: nothing left over from the last.
void cues_reset();

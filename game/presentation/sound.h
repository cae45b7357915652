// Every sound of the game: effects at the player's effect volume, the random day and night tracks,
// the day/night cross-fade, and the four volume steps the menu buttons run.
#pragma once

#include "world/object.h"

// Plays `snd` once as an effect at global.volumeSFX, times `level` (a weapon's own loudness);
// returns 0.
int scr_sound(int snd, double level = 1.0);

// Start a random track of the day or night pool at fade level 0 (its gain is set at once, so it
// never sounds at full level before the next fade step). The track is looped, so it lasts as long
// as its phase and fades; the track started before plays on.
int scr_set_music_day();
int scr_set_music_night();

// One step of the cross-fade: by day the day track rises 0.001 and the night track falls 0.002,
// by night the other way round; both gains are then set to fade level x global.volumeMusic.
void scr_music_fade(bool isDay);

// Volume steps of 0.05 within 0 to 1.25 (button scripts, so they take the calling instance).
void scr_vol_music_up(rt::Instance& self);
void scr_vol_music_down(rt::Instance& self);
void scr_vol_sound_up(rt::Instance& self);
void scr_vol_sound_down(rt::Instance& self);

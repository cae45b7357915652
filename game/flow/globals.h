// The game's one global scope: values that live for the whole run, and the two time scripts.
#pragma once

#include "base/core.h"

struct Globals {
    int camera = -1;               // the one fixed 960 x 512 camera of every room
    double debug = 0;              // debug switch: nothing in the game turns it on
    int layerInstance = rt::noone; // the farm's "Instances" layer, looked up by the level controller
    int layerControl = rt::noone;  // the farm's "Control" layer
    double volumeMusic = 0.75;     // music volume factor, 0 to 1.25
    double volumeSFX = 0.75;       // effect volume factor, 0 to 1.25
    int dayMusic = -1;             // current day track: a sound index until one plays, then its handle
    double dayMusicVol = 1;        // fade level of the day track, 0 to 1
    int nightMusic = -1;           // current night track, as dayMusic
    double nightMusicVol = 0;      // fade level of the night track
    double playercash = 0;         // money at the end of the last game
    double playerday = 0;          // day reached in the last lost game
    int plantGrid = -1;            // grid of the farm's 32 x 32 cells: 0 free, 1 planted
    int particles_over = -1;       // particle system above the world
    int particles_under = -1;      // particle system below the world
    int part_explosion1 = -1, part_explosion2 = -1, part_jumpSmoke = -1;
    int part_playerdeath1 = -1, part_playerdeath2 = -1;
    // Tallies of the current run, for the autoplay summary and statistics.
    double statKills = 0, statFruitSold = 0, statPurchases = 0;
};

extern Globals global;

// Seconds to steps.
double sec(double n);
// The one countdown idiom: t = timer(t) every step stops at 0.
double timer(double t);

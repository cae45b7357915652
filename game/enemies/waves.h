// The night waves: the table of alien strengths per night, the spawn countdowns, the arrivals at
// the room's edges by night and the departures by day. All of it runs in the level controller.
#pragma once

struct obj_levelcontroller;

// Fills enemyClass and the three tables of nights 1-5 (times through sec). The controller's Create
// calls it before its first scr_set_night_stats.
void scr_fill_wave_tables(obj_levelcontroller& lc);
// Resets the spawn countdowns to the coming night's waits; at Create and at every dusk.
void scr_set_night_stats(obj_levelcontroller& lc);
// One alien of class c (0 peon, 1 hulk, 2 mega) at a random point of the room border, with its
// arrival effect.
void scr_spawn_enemy(int c);
// The wave part of the controller's Step (after the phase clock, music and restock): night
// spawning or daylight departures, on the night row min(dayMax, dayNumber).
void scr_wave_step(obj_levelcontroller& lc);

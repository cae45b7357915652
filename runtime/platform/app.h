// The whole program: the command line, the window or headless loop, scripted and recorded input,
// state dumps and screenshots.
#pragma once

#include "input/script.h"
#include "platform/engine.h"

namespace rt {

// Applies one input event now, and writes it to the --record file when recording.
void app_feed(const InputEvent& e);

// The whole program: app_start, then app_tick until the run ends (sleeping while it waits), then
// app_finish.
int app_main(int argc, char** argv, GameDef game);

// The same in parts, for a host that calls the program once a frame instead of letting it loop.
// app_start reads the command line, loads the game and begins the run; false when the program is
// already done (help, a refused option, a failure, the contact sheet, one sound played), with its
// exit status in `exit_status`.
bool app_start(int argc, char** argv, GameDef game, int& exit_status);
// What one pass of the loop did: ran a step, found none due yet (`wait` says for how long), or
// ended the run (the game ended, the window closed, the step count was reached or an output failed).
enum class AppTick { Stepped, Waiting, Ended };
AppTick app_tick(double& wait);
// Ends the run begun by app_start: the last frame shown, outputs closed; the exit status.
int app_finish();

// For a host that calls app_tick once a display frame, with the frame's own time (seconds):
// FramePacer::pace_display_frames() holds for the run.
void app_pace_display_frames();
// The time app_tick takes as now; 0 (the default) reads the steady clock.
void app_set_frame_time(double seconds);
// While on, each pass runs a step at once, undrawn, as a headless run does (a host hurrying to a later
// step, such as a benchmark's night); the pacing starts anew once it is off.
void app_set_unpaced(bool on);
// Writes what the --record and --dump files have so far, so they can be read while the run goes on.
void app_flush_outputs();

} // namespace rt

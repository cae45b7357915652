// The game's window: opening it full screen or windowed, its events turned into input, full-screen
// toggling and the frame shown in it at the picture's scale.
#pragma once

#include <string>

#include "draw/frame.h"
#include "draw/view_scale.h"

struct SDL_Renderer;
struct SDL_Keysym;

namespace rt {

// The scale mode, which takes effect with the next frame shown (and may be set before the window
// opens). It is the player's setting: whoever keeps the settings applies the saved mode at start
// unless --scale named one (Options::scale not empty; that mode holds for the run and is not saved),
// and saves what window_get_scale_mode() says once the player changes it.
void window_set_scale_mode(ScaleMode mode);
ScaleMode window_get_scale_mode();

// What F11 does: full screen on or off, whatever --windowed asked at the start.
void window_toggle_fullscreen();

// Opens the window and its renderer; on failure says why (no display, no renderer).
bool window_open(bool windowed, std::string& error);
void window_close();
SDL_Renderer* window_renderer(); // what shows the frame in the window; null without a window
// Reads the window's events (keys, mouse, controllers) into input for the step about to run; false
// when the window is closed. Focus changes are fed only with `feed_focus` (replays and demos keep
// running when the window loses focus).
bool window_poll(long long next_step, bool feed_focus = true);
// The game's key code for a key of the keyboard, -1 for keys the game does not use.
int window_key_code(const SDL_Keysym& key);
// Shows the frame just drawn, scaled into the window with black bars around it.
void window_present(const Frame& frame);

// Window controls the game calls.
void window_set_fullscreen(bool on);
bool window_get_fullscreen();
void window_set_cursor(int cursor);

} // namespace rt

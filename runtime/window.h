// The game's window: opening it full screen or windowed, its events turned into input, full-screen
// toggling and the picture's scale inside it.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Keysym;

namespace rt {

constexpr int kViewW = 960, kViewH = 512; // the one fixed view every room is seen through

// How the view is scaled to the window: Sharp fills one side (whole multiples when they fill at
// least 90 %, else nearest-neighbour up to the next whole multiple and one smooth step down);
// Integer keeps whole multiples only (below 1x it fits the view down smoothly).
enum class ScaleMode { Sharp, Integer };
void window_set_scale_mode(ScaleMode mode);
ScaleMode window_get_scale_mode();

// What F11 does: full screen on or off, whatever --windowed asked at the start.
void window_toggle_fullscreen();

// Opens the window and its renderer; on failure says why (no display, no renderer).
bool window_open(bool windowed, std::string& error);
void window_close();
SDL_Renderer* window_renderer(); // null without a window
// Reads the window's events (keys, mouse, controllers) into input for the step about to run; false
// when the window is closed. Focus changes are fed only with `feed_focus` (replays and demos keep
// running when the window loses focus).
bool window_poll(long long next_step, bool feed_focus = true);
// The game's key code for a key of the keyboard, -1 for keys the game does not use.
int window_key_code(const SDL_Keysym& key);
// Shows the frame just drawn.
void window_present();

} // namespace rt

// The game's window: opening it full screen or windowed, its events turned into input, full-screen
// toggling and the frame shown in it at the picture's scale.
#pragma once

#include <string>

#include "frame.h"
#include "view_scale.h"

struct SDL_Renderer;

namespace rt {

// The scale mode takes effect with the next frame shown.
void window_set_scale_mode(ScaleMode mode);
ScaleMode window_get_scale_mode();

// Opens the window and its renderer; on failure says why (no display, no renderer).
bool window_open(bool windowed, std::string& error);
void window_close();
SDL_Renderer* window_renderer(); // what shows the frame in the window; null without a window
// Reads the window's events into input for the step about to run; false when the window is closed.
bool window_poll(long long next_step);
// Shows the frame just drawn, scaled into the window with black bars around it.
void window_present(const Frame& frame);

} // namespace rt

// The game's window: opening it full screen or windowed, its events turned into input, full-screen
// toggling and the frame shown in it at the picture's scale.
#pragma once

#include <string>
#include <string_view>

#include "draw/frame.h"
#include "draw/view_scale.h"

struct SDL_Window;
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
// Full screen was turned on or off by the system itself (a browser's own Escape key), not asked for:
// the setting follows.
void window_fullscreen_changed(bool on);

// How a window shows its frames: written into its own pixels on the CPU (where no GPU can draw,
// or SDL_RENDER_DRIVER=software), through SDL's accelerated renderer (a GPU; should its GL be drawn
// on the CPU after all, the CPU's way is taken), or through the renderer SDL_RENDER_DRIVER names.
enum class Presenter { Cpu, Gpu, Named };
// The choice for SDL_RENDER_DRIVER's value (empty when unset), SDL's video driver and whether the
// machine has a GPU device.
Presenter choose_presenter(std::string_view asked_renderer, std::string_view video_driver, bool gpu_device);

// What the desktop shows of the window besides its picture.
struct WindowLook {
    std::string app_id;   // the window's class: the menu entry's id, so docks match them up
    std::string icon_png; // the window's icon; none when empty or unreadable (said once)
};

// Opens the window and what shows frames in it; on failure says why (no display, no renderer).
bool window_open(bool windowed, std::string& error, const WindowLook& look = {});
void window_close();
SDL_Window* window_sdl(); // null without a window
// The window's size in pixels, full screen or not, and what shows its frames ("drawn on the CPU",
// "SDL's opengl renderer"), for the frame statistics.
std::string window_summary();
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

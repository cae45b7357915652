// The frames each step is drawn into, the view's size: the window shows them scaled and
// screenshots save them, so both always show the same pixels.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace rt {

inline constexpr int kFrameW = 960, kFrameH = 512; // the frame every step is composed into

// Opens the frame (black, opaque) and loads the sprite pages into memory; on failure says why.
// The sized form makes a canvas of another size (the contact sheet).
bool draw_open_frame(std::string& error);
bool draw_open_frame(std::string& error, int w, int h);
// Frees the frame and every image; draw calls are ignored again.
void draw_close();
// The frame as composed so far: ARGB8888 words, `pitch` bytes a row. Null while none is open.
const SDL_Surface* draw_frame();
// Sets the drawing threads finishing the frame's draws while the caller goes on, and returns true:
// the next frame (from its clear) is drawn into a second frame meanwhile, and draw_frame() or
// anything else that reads or draws over this one waits for them. Show it with
// draw_finished_frame() before the next frame is set finishing. False when there is no room for a
// second frame: this one is then finished before it returns, to be shown at once.
bool draw_submit_frame();
// The frame last set finishing, once it is done (draws made since on the next keep waiting); with
// none set finishing, draw_frame().
const SDL_Surface* draw_finished_frame();

// kViewW x kViewH pixels, 32 bits each as 0xAARRGGBB; `pitch` is the bytes from one row to the next.
struct Frame {
    const std::uint32_t* pixels = nullptr; // null when there is no frame
    int pitch = 0;
};

// Makes the frame and points drawing at it; on failure says why.
bool frame_open(std::string& error);
// Points drawing away from the frame and frees it (harmless when there is none).
void frame_close();
// The frame as drawn so far.
Frame frame_get();
// The frame last set finishing (see draw_submit_frame), once it is done; else frame_get().
Frame frame_get_finished();

} // namespace rt

// The one view-sized frame each step is drawn into: the window shows it scaled and screenshots save
// it, so both always show the same pixels.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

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

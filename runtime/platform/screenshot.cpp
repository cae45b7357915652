// Screenshots as PNG, straight from the frame the window shows.
#include "platform/screenshot.h"

#include "draw/view_scale.h"
#include "platform/outputs.h"

namespace rt {

bool save_png(const Frame& frame, const std::string& file, std::string& error) {
    if (!frame.pixels) {
        error = "cannot write the screenshot " + file + ": nothing was drawn";
        return false;
    }
    // Every write is checked; a half-written file is removed.
    return write_png({frame.pixels, kViewW, kViewH, frame.pitch}, "screenshot", file, error);
}

} // namespace rt

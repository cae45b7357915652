// The picture a window without a GPU shows, kept in the window's own pixels: the frame scaled to
// the screen as everywhere else (a whole multiple by nearest neighbour, or the sharp scale's smooth
// step) with black bars around it, and rewritten only where the frame changed since the last one
// shown, so a big screen costs little more than a small one.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/frame.h"
#include "draw/sharp_scale.h"
#include "draw/view_scale.h"

namespace rt {

// The pixels of a window (0x..RRGGBB words), `pitch` bytes from one row to the next.
struct ScreenPixels {
    std::uint32_t* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
};

class ScreenPicture {
  public:
    // Shows `frame` on `screen` as `layout` places it. `anew` says the screen's pixels are not what
    // the last call left (a new, resized or uncovered window): then all of it is written. Returns
    // the parts of the screen whose pixels changed, for the window to put on the display.
    const std::vector<Rect>& show(const Frame& frame, const ScreenPixels& screen, const ViewLayout& layout,
                                  bool anew);

  private:
    // Whether view row y's pixels [x, x + n) differ from those shown last.
    bool differs(const std::uint32_t* now, int y, int x, int n) const;
    // The parts of the view that differ from the frame shown last, in tiles.
    void find_changes(const Frame& frame);
    // Writes the view's part `part` to the screen, and keeps it as shown.
    void write(const Frame& frame, const ScreenPixels& screen, const Rect& part);
    // The same for the whole view, shared out among the drawing threads.
    void write_whole(const Frame& frame, const ScreenPixels& screen);
    Rect on_screen(const Rect& part) const;

    // The frame last shown: read back from the screen where it is there as it is (at 1x), else
    // kept here (kViewW x kViewH; reading it back from an enlarged screen costs more, spread as it
    // is over several times the memory).
    bool from_screen_ = false;
    ScreenPixels screen_;
    std::vector<std::uint32_t> shown_;
    ViewLayout layout_;
    SharpScaler scaler_;
    std::vector<Rect> parts_;   // the view's changed parts, a row of tiles at most each
    std::vector<Rect> changed_; // their places on the screen, joined where they meet
};

} // namespace rt

// How the fixed view is laid into a screen or window of any size: where the picture lands, how it
// is enlarged, the black bars around it, and where a pointer on the screen points in the view.
#pragma once

#include <array>
#include <string_view>

namespace rt {

constexpr int kViewW = 960, kViewH = 512; // the one fixed view every room is seen through

// How the view is scaled to the window: Sharp fills one side (whole multiples when they fill at
// least 90 %, else nearest-neighbour up to the next whole multiple and one smooth step down);
// Integer keeps whole multiples only (below 1x it fits the view down smoothly).
enum class ScaleMode { Sharp, Integer };

// The modes by the names the command line and the settings file use: "sharp" and "integer".
const char* scale_mode_name(ScaleMode mode);
bool scale_mode_from_name(std::string_view name, ScaleMode& out); // false for any other name

// Where and how the view is shown in an output of a given size (in output pixels).
struct ViewLayout {
    int x = 0, y = 0, w = 0, h = 0; // the picture; everything else is black bars
    int whole = 0;                  // the whole multiple the view is enlarged to by nearest neighbour
    bool smooth = false;            // then one linear step from that multiple to w x h
    bool operator==(const ViewLayout&) const = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The rule for an output of out_w x out_h; an empty output (a minimised window) gets an empty layout.
ViewLayout view_layout(int out_w, int out_h, ScaleMode mode);

// The black bars around the picture: above, below, left and right of it (some may be empty).
std::array<Rect, 4> letterbox_bars(const ViewLayout& layout, int out_w, int out_h);

// A pointer position in window coordinates as a view position, clamped to the view. The window may
// be measured in other units than the output it draws into (high-DPI screens): `window_w` and
// `output_w` say how many of each make the same width.
struct ViewPoint {
    double x = 0, y = 0;
};
ViewPoint view_point_from_window(double wx, double wy, const ViewLayout& layout, int window_w, int window_h,
                                 int output_w, int output_h);

} // namespace rt

// The scaling rule for the view, kept free of any window so it can be checked for every screen size.
#include "draw/view_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {

const char* scale_mode_name(ScaleMode mode) { return mode == ScaleMode::Integer ? "integer" : "sharp"; }

bool scale_mode_from_name(std::string_view name, ScaleMode& out) {
    for (ScaleMode m : {ScaleMode::Sharp, ScaleMode::Integer})
        if (name == scale_mode_name(m)) return out = m, true;
    return false;
}

ViewLayout view_layout(int out_w, int out_h, ScaleMode mode) {
    ViewLayout l;
    if (out_w <= 0 || out_h <= 0) return l;
    // Fill the side that runs out first, keeping the view's aspect.
    const bool width_bound = std::int64_t(out_w) * kViewH <= std::int64_t(out_h) * kViewW;
    int fill_w = out_w, fill_h = out_h;
    if (width_bound)
        fill_h = int((std::int64_t(out_w) * kViewH * 2 + kViewW) / (2 * kViewW)); // rounded
    else
        fill_w = int((std::int64_t(out_h) * kViewW * 2 + kViewH) / (2 * kViewH));
    fill_w = std::min(fill_w, out_w), fill_h = std::min(fill_h, out_h);
    const int n = width_bound ? out_w / kViewW : out_h / kViewH; // the largest whole multiple that fits
    // A whole multiple is used when it fills at least 90 % of the side the picture fills.
    const int side = width_bound ? out_w : out_h, view_side = width_bound ? kViewW : kViewH;
    const bool whole_fills = n >= 1 && std::int64_t(n) * view_side * 10 >= std::int64_t(side) * 9;
    if (n >= 1 && (whole_fills || mode == ScaleMode::Integer)) {
        l.w = n * kViewW, l.h = n * kViewH, l.whole = n, l.smooth = false;
    } else {
        // Below 1x there is nothing to enlarge: one smooth step down from the view itself.
        l.w = fill_w, l.h = fill_h, l.whole = n + 1, l.smooth = true;
    }
    l.x = (out_w - l.w) / 2;
    l.y = (out_h - l.h) / 2;
    return l;
}

std::array<Rect, 4> letterbox_bars(const ViewLayout& l, int out_w, int out_h) {
    return {{{0, 0, out_w, l.y},
             {0, l.y + l.h, out_w, out_h - l.y - l.h},
             {0, l.y, l.x, l.h},
             {l.x + l.w, l.y, out_w - l.x - l.w, l.h}}};
}

ViewPoint view_point_from_window(double wx, double wy, const ViewLayout& l, int window_w, int window_h,
                                 int output_w, int output_h) {
    if (l.w <= 0 || l.h <= 0 || window_w <= 0 || window_h <= 0) return {};
    // Window units to output pixels, then into the picture, then view pixels (whole ones, as a
    // pointer always points at one pixel of the view).
    const double ox = wx * output_w / window_w, oy = wy * output_h / window_h;
    const double vx = std::floor((ox - l.x) * kViewW / l.w), vy = std::floor((oy - l.y) * kViewH / l.h);
    return {std::clamp(vx, 0.0, double(kViewW - 1)), std::clamp(vy, 0.0, double(kViewH - 1))};
}

} // namespace rt

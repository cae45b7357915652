// Flat shapes in the draw colour and alpha: rectangles, rounded rectangles, circles, lines and
// clearing the frame. Corners are inclusive, as whole pixels of the room.
#include <algorithm>
#include <cmath>

#include "draw/draw_internal.h"

namespace rt {
namespace {

// Turns shapes given in room coordinates into compositor calls in view coordinates. Rounded
// rectangles and filled circles become row spans for draw_spans, while rectangles, lines and
// circle outlines take the view off themselves. Shapes that log do so before testing painting(),
// so their log lines appear even with output off. The canvas and paint come from the shared
// drawer, and draw_clear may switch that canvas, so it has to come before the shapes of a new
// frame.
double view_x() { return drawer().view_x; }
double view_y() { return drawer().view_y; }
int view_ix() { return int(view_x()); }
int view_iy() { return int(view_y()); }

// Fills or outlines a shape given by its row spans: for each row y, the columns [l, r] it covers.
void draw_spans(const std::vector<std::pair<int, int>>& spans, int top, bool outline) {
    const Canvas& c = drawer().canvas;
    const Paint p = state_paint();
    int ox = view_ix(), oy = view_iy();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        auto [l, r] = spans[i];
        if (l > r) continue;
        int y = top + int(i) - oy;
        // The first and last rows close the outline, so they are drawn whole; this also keeps the
        // i - 1 and i + 1 lookups below in range.
        if (!outline || i == 0 || i + 1 == spans.size()) {
            comp_line(c, l - ox, y, r - ox, y, p);
            continue;
        }
        // Outline: the row's ends, extended to meet the neighbouring rows' ends.
        int pl = std::min(spans[i - 1].first, spans[i + 1].first),
            pr = std::max(spans[i - 1].second, spans[i + 1].second);
        comp_line(c, l - ox, y, std::max(l, pl - 1) - ox, y, p);
        comp_line(c, std::min(r, pr + 1) - ox, y, r - ox, y, p);
    }
}

void log_shape(const char* what, double a, double b, double c, double d, bool outline) {
    draw_log_line(std::string(what) + " " + std::to_string(int(a)) + " " + std::to_string(int(b)) + " " +
                  std::to_string(int(c)) + " " + std::to_string(int(d)) + (outline ? " outline" : " fill"));
}

} // namespace

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    Drawer& s = drawer();
    if (s.log_on) log_shape("rect", x1, y1, x2, y2, outline);
    if (!s.painting()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Taken off before the floor, so a fractional view counts: x 3 with the view at 0.5 lands in
    // column 2.
    x1 -= view_x(), x2 -= view_x(), y1 -= view_y(), y2 -= view_y();
    // Corners are inclusive: the fill covers pixels x1..x2 and y1..y2.
    int l = int(std::floor(x1)), t = int(std::floor(y1)), r = int(std::floor(x2)), b = int(std::floor(y2));
    const Paint p = state_paint();
    if (!outline) return comp_fill_rect(s.canvas, l, t, r - l + 1, b - t + 1, p);
    comp_line(s.canvas, l, t, r, t, p);
    if (b == t) return;
    comp_line(s.canvas, l, b, r, b, p);
    // The sides leave out the corner rows, which translucent paint would otherwise blend twice.
    // With t = 5 and b = 6 no rows lie between, and a side from 6 to 5 would repaint both.
    if (b - t > 1) {
        comp_line(s.canvas, l, t + 1, l, b - 1, p);
        if (r != l) comp_line(s.canvas, r, t + 1, r, b - 1, p);
    }
}

void draw_roundrect_ext(double x1, double y1, double x2, double y2, double rx, double ry, bool outline) {
    Drawer& s = drawer();
    if (s.log_on) log_shape("roundrect", x1, y1, x2, y2, outline);
    if (!s.painting()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int l = int(std::floor(x1)), t = int(std::floor(y1)), r = int(std::floor(x2)), b = int(std::floor(y2));
    rx = std::min(rx, (r - l) / 2.0);
    ry = std::min(ry, (b - t) / 2.0);
    std::vector<std::pair<int, int>> spans;
    for (int y = t; y <= b; ++y) {
        double dy = 0;
        // dy is the height of the row's centre above the corner's centre. With t = 0 and rx = ry =
        // 10, row 0 has dy 9.5 and inset 6.88, so it starts 7 columns in.
        if (y < t + ry)
            dy = (t + ry) - y - 0.5;
        else if (y > b - ry)
            dy = y - (b - ry) + 0.5;
        double inset = 0;
        if (dy > 0 && ry > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
        spans.push_back({l + int(std::round(inset)), r - int(std::round(inset))});
    }
    draw_spans(spans, t, outline);
}

void draw_roundrect(double x1, double y1, double x2, double y2, bool outline) {
    draw_roundrect_ext(x1, y1, x2, y2, 10, 10, outline);
}

void draw_circle(double x, double y, double r, bool outline) {
    Drawer& s = drawer();
    if (s.log_on) log_shape("circle", x, y, r, 0, outline);
    if (!s.painting() || r <= 0) return;
    int prec = s.state.circle_precision;
    if (outline) {
        const Paint p = state_paint();
        auto corner = [&](int i, int& px, int& py) {
            double a = 2 * M_PI * i / prec;
            // Narrowing to float rounds away tiny errors from cos and sin before truncation:
            // 99.9999999999 becomes 100, not 99.
            px = int(float(x - view_x() + r * std::cos(a))), py = int(float(y - view_y() + r * std::sin(a)));
        };
        int px = 0, py = 0;
        corner(0, px, py);
        // Runs to prec inclusive, as the last corner is a full turn and closes the polygon.
        for (int i = 1; i <= prec; ++i) {
            int nx = 0, ny = 0;
            corner(i, nx, ny);
            comp_line(s.canvas, px, py, nx, ny, p);
            px = nx, py = ny;
        }
        return;
    }
    std::vector<std::pair<int, int>> spans;
    int top = int(std::floor(y - r)), bottom = int(std::floor(y + r));
    for (int yy = top; yy <= bottom; ++yy) {
        double dy = yy + 0.5 - y;
        double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        // For x = y = 10 and r = 2, row 8 covers columns 9 to 10 and row 9 covers 8 to 11. Row 12
        // has half 0, giving 10 to 9, an empty span that draw_spans skips.
        spans.push_back({int(std::round(x - half)), int(std::round(x + half)) - 1});
    }
    draw_spans(spans, top, false);
}

void draw_line(double x1, double y1, double x2, double y2) {
    Drawer& s = drawer();
    if (!s.painting()) return;
    comp_line(s.canvas, int(float(x1 - view_x())), int(float(y1 - view_y())), int(float(x2 - view_x())),
              int(float(y2 - view_y())), state_paint());
}

void draw_clear(Colour c) {
    Drawer& s = drawer();
    if (!s.painting()) return;
    // Must precede the clear: it may swap s.canvas to the other frame, and clearing first would
    // wipe the one just submitted.
    draw_begin_frame();
    comp_clear(s.canvas, argb(colour_r(c), colour_g(c), colour_b(c), 255));
}

} // namespace rt

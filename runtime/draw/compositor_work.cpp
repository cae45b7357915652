// Working a band: each kind of prepared draw over the canvas rows of one band, the same for every
// band, so a draw split among bands gives the pixels of the draw done whole.
#include <algorithm>
#include <cstring>
#include <vector>

#include "draw/compositor_list.h"

namespace rt::comp {

using kernel::blend;

// A run of texels gathered from the source, one per thread, reused between draws.
std::uint32_t* scratch(std::size_t n) {
    thread_local std::vector<std::uint32_t> buf;
    if (buf.size() < n) buf.resize(n);
    return buf.data();
}

// Which source column (or row) each pixel of a box `n` wide samples: nearest-neighbour with SDL's
// fixed-point stepping from the middle of the first pixel, mirrored inside the box when flipped.
void sample_map(int* map, int from, int src_n, int n, bool flip) {
    if (n == src_n) {
        // Unscaled: one texel a pixel, in order or mirrored.
        for (int i = 0; i < n; ++i) map[i] = from + (flip ? n - 1 - i : i);
        return;
    }
    const std::uint64_t inc = (std::uint64_t(src_n) << 16) / std::uint64_t(n);
    for (int i = 0; i < n; ++i) {
        int k = flip ? n - 1 - i : i;
        map[i] = from + int((inc / 2 + std::uint64_t(k) * inc) >> 16);
    }
}

namespace {

void work_fill(const Canvas& c, const Draw& d, int y0, int y1) {
    const int n = d.x1 - d.x0;
    std::uint32_t* buf = scratch(std::size_t(n));
    std::fill_n(buf, n, d.texel);
    for (int y = y0; y < y1; ++y) blend(c.row(y) + d.x0, buf, n, d.p.add);
}

void work_line(const Canvas& c, const Draw& d, int y0, int y1) {
    // Bresenham, both ends included.
    int x1 = d.line[0], yy = d.line[1];
    const int x2 = d.line[2], y2 = d.line[3];
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - yy), sx = x1 < x2 ? 1 : -1, sy = yy < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x1 >= 0 && yy >= y0 && x1 < c.w && yy < y1) blend(c.row(yy) + x1, &d.texel, 1, d.p.add);
        if (x1 == x2 && yy == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, yy += sy;
    }
}

void work_blit(const Canvas& c, const Draw& d, int y0, int y1) {
    const int n = d.x1 - d.x0;
    const int* rows = d.rows;
    const DrawnFrom s = band_source(d.s);
    // Tables count from the source rectangle's corner.
    auto src_row = [&](int y) { return s.y0 + (rows ? rows[y - d.at_y] : y - d.at_y); };
    std::uint32_t* buf = scratch(std::size_t(n));
    if (!d.cols) {
        // Unscaled columns: each canvas row takes a straight run of source texels.
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* run =
                s.px + std::size_t(src_row(y)) * std::size_t(s.stride) + s.x0 + (d.x0 - d.at_x);
            if (s.ready) {
                blend(c.row(y) + d.x0, run, n, d.p.add);
            } else {
                std::memcpy(buf, run, std::size_t(n) * 4);
                blend_run(c.row(y) + d.x0, buf, n, s, d.p);
            }
        }
        return;
    }
    const int* col = d.cols + (d.x0 - d.at_x);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = s.px + std::size_t(src_row(y)) * std::size_t(s.stride) + s.x0;
        for (int i = 0; i < n; ++i) buf[i] = row[col[i]];
        blend_run(c.row(y) + d.x0, buf, n, s, d.p);
    }
}

} // namespace

void work_draw(const Canvas& c, const Draw& d, int y0, int y1) {
    switch (d.kind) {
    case Kind::Fill:
        work_fill(c, d, y0, y1);
        break;
    case Kind::Blit:
        work_blit(c, d, y0, y1);
        break;
    case Kind::Turned:
        work_turned(c, d, y0, y1);
        break;
    case Kind::Line:
        work_line(c, d, y0, y1);
        break;
    }
}

} // namespace rt::comp

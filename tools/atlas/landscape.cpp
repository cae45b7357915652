// Side views of the farm for the menu and end screens, with the painted title.
#include <cmath>

#include "generators.h"
#include "paint.h"

namespace atlas {

namespace {

// Finds the glyph part `title_C` for a title character.
const Image& glyph(const Params& p, char c) {
    auto it = p.set.parts.find(std::string("title_") + c);
    if (it == p.set.parts.end()) p.fail(std::string("no part `title_") + c + "` for the title");
    return it->second;
}

// Paints block-letter text, each glyph cell a square of `px`, with a straw-gold face lit from the
// top-left, a dark outline and a drop shadow.
void paint_title(Image& img, const Params& p) {
    std::string text = p.text("title");
    int px = p.integer("title_cell"), ty = p.integer("title_y"), gap = p.integer("title_gap");
    auto face = p.colours("title_face"); // highlight, top, bottom, shade
    Rgba shadow = p.colour("title_shadow");
    if (face.size() != 4) p.fail("title_face takes 4 colours");
    int total = 0;
    for (char c : text) total += c == ' ' ? 4 * px : glyph(p, c).w * px + gap;
    total -= gap;
    int gh = glyph(p, text[0]).h * px;
    Image mask(img.w, img.h);
    int x = (img.w - total) / 2;
    for (char c : text) {
        if (c == ' ') {
            x += 4 * px;
            continue;
        }
        const Image& g = glyph(p, c);
        for (int gy = 0; gy < g.h; gy++)
            for (int gx = 0; gx < g.w; gx++)
                if (g.at(gx, gy).a)
                    mask.fill_rect(x + gx * px, ty + gy * px, x + gx * px + px - 1, ty + gy * px + px - 1,
                                   {255, 255, 255, 255});
        x += g.w * px + gap;
    }
    auto on = [&](int x, int y) { return mask.get(x, y).a != 0; };
    Image out = img;
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++) {
            bool near = false, shade = false;
            for (int k = 1; k <= 6 && !shade; k++) shade = on(x - k, y - k);
            for (int oy = -3; oy <= 3 && !near; oy++)
                for (int ox = -3; ox <= 3 && !near; ox++)
                    near = std::abs(ox) + std::abs(oy) <= 4 && on(x + ox, y + oy);
            if (on(x, y)) {
                double t = double(y - ty) / gh;
                Rgba c = ramp({face[1], face[2]}, t * 1.3 - 0.15, x, y);
                if (!on(x - 2, y) || !on(x, y - 2)) c = face[0];
                if (!on(x + 2, y) || !on(x, y + 2)) c = face[3];
                out.at(x, y) = c;
            } else if (near) {
                out.at(x, y) = kOutline;
            } else if (shade) {
                out.at(x, y) = shadow;
            }
        }
    img = out;
}

} // namespace

// A side view of the farm: banded sky, sun, clouds, hills, barn and house, and tilled rows running to
// the horizon. Used for the menu at dusk, the grey dawn after a lost night and the morning of a win.
Image landscape(const Params& p, int w, int h) {
    int horizon = p.integer("horizon"), seed = p.integer("seed");
    auto sky = p.colours("sky");
    auto hills = p.colours("hills"); // far, near
    auto soil = p.colours("soil");   // light, base, shade, furrow
    auto barn = p.colours("barn");   // wall, wall shade, roof, trim
    auto house = p.colours("house"); // wall, wall shade, roof, window
    auto sun = p.nums("sun");        // x y radius
    auto sun_c = p.colours("sun_colours");
    auto plain = p.nums("plain_box"); // x0 y0 x1 y1 kept free of stars and clouds
    double haze = p.num("haze");
    Rgba haze_c = p.colour("haze_colour");
    if (hills.size() != 2 || soil.size() != 4 || barn.size() != 4 || house.size() != 4 || sun.size() != 3 ||
        sun_c.size() != 2 || plain.size() != 4)
        p.fail("hills, soil, barn, house, sun, sun_colours and plain_box take 2, 4, 4, 4, 3, 2 and 4 values");
    Image img(w, h);
    auto in_plain = [&](int x, int y) {
        return x >= plain[0] && x <= plain[2] && y >= plain[1] && y <= plain[3];
    };
    for (int y = 0; y < horizon; y++)
        for (int x = 0; x < w; x++) img.at(x, y) = ramp(sky, double(y) / horizon, x, y);
    if (p.has("stars")) {
        Rgba star = p.colour("star_colour");
        double density = p.num("stars");
        for (int y = 0; y < horizon * 2 / 3; y++)
            for (int x = 0; x < w; x++)
                if (!in_plain(x, y) && hash01(x, y, seed) < density * (1.0 - double(y) / horizon))
                    img.at(x, y) = star;
    }
    // sun (or its glow behind the hills at dusk)
    for (int y = 0; y < horizon; y++)
        for (int x = 0; x < w; x++) {
            double d = std::hypot(x - sun[0], (y - sun[1]) * 1.0) / sun[2];
            if (d < 1)
                img.at(x, y) = sun_c[0];
            else if (d < 1.6 && (1.6 - d) / 0.6 > bayer(x, y) && !in_plain(x, y))
                img.at(x, y) = sun_c[1];
        }
    if (p.has("clouds")) {
        auto cl = p.colours("cloud_colours"); // light, shade
        int n = p.integer("clouds");
        for (int i = 0; i < n; i++) {
            double cx = hash01(i, 1, seed + 1) * w, cy = 20 + hash01(i, 2, seed + 1) * (horizon * 0.6);
            double rw = 40 + hash01(i, 3, seed + 1) * 70, rh = 8 + hash01(i, 4, seed + 1) * 8;
            for (int y = int(cy - rh * 2); y <= int(cy + rh); y++)
                for (int x = int(cx - rw * 1.2); x <= int(cx + rw * 1.2); x++) {
                    if (!img.inside(x, y) || in_plain(x, y) || y >= horizon) continue;
                    double bump = 0.6 + 0.4 * noise(x, 0, 14, seed + i);
                    double dx = (x - cx) / rw, dy = (y - cy) / (rh * (y < cy ? 2 * bump : 1));
                    double d = dx * dx + dy * dy;
                    if (d < 1) img.at(x, y) = (y > cy - rh * 0.3) ? cl[1] : cl[0];
                }
        }
    }
    // two ranges of hills
    for (int x = 0; x < w; x++) {
        int far = horizon - 26 - int(18 * noise(x, 0, 90, seed + 2)) - int(8 * std::sin(x / 61.0));
        int near = horizon - 10 - int(14 * noise(x, 0, 50, seed + 3));
        for (int y = far; y < horizon; y++) img.set(x, y, hills[0]);
        for (int y = near; y < horizon; y++) img.set(x, y, hills[1]);
    }
    // barn and farmhouse on the horizon, lit from the left
    auto building = [&](int x0, int wdt, int hgt, const std::vector<Rgba>& c, bool is_barn) {
        int base = horizon + 4, top = base - hgt, roof = hgt / 2;
        // gable roof
        for (int y = top - roof; y < top; y++) {
            int half = (y - (top - roof)) * (wdt / 2 + 3) / roof;
            for (int x = x0 + wdt / 2 - half; x <= x0 + wdt / 2 + half; x++) {
                Rgba col = c[2];
                if (x == x0 + wdt / 2 - half || x == x0 + wdt / 2 + half || y == top - roof)
                    col = kOutline;
                else if (x > x0 + wdt / 2)
                    col = ramp({c[2], kOutline}, 0.35, x, y);
                img.set(x, y, col);
            }
        }
        for (int y = top; y < base; y++)
            for (int x = x0; x < x0 + wdt; x++) {
                Rgba col = x > x0 + wdt * 2 / 3 ? c[1] : c[0];
                if (x == x0 || x == x0 + wdt - 1 || y == base - 1) col = kOutline;
                if (is_barn && (x - x0) % 6 == 0) col = c[1];
                img.set(x, y, col);
            }
        if (is_barn) { // big door with a cross brace
            int dw = wdt / 3, dx0 = x0 + wdt / 2 - dw / 2, dy0 = base - hgt * 2 / 3;
            for (int y = dy0; y < base - 1; y++)
                for (int x = dx0; x < dx0 + dw; x++) {
                    Rgba col = c[1];
                    if (x == dx0 || x == dx0 + dw - 1 || y == dy0) col = c[3];
                    int u = x - dx0, v = y - dy0, dh = base - 1 - dy0;
                    if (std::abs(u * dh - v * dw) < dw + dh || std::abs((dw - u) * dh - v * dw) < dw + dh)
                        col = c[3];
                    img.set(x, y, col);
                }
            // hay loft window
            img.fill_rect(x0 + wdt / 2 - 5, top - roof / 2 - 2, x0 + wdt / 2 + 4, top - roof / 2 + 6,
                          kOutline);
            img.fill_rect(x0 + wdt / 2 - 4, top - roof / 2 - 1, x0 + wdt / 2 + 3, top - roof / 2 + 5, c[3]);
        } else { // two lit windows and a door
            for (int k = 0; k < 2; k++) {
                int wx = x0 + 8 + k * (wdt - 28);
                img.fill_rect(wx, top + 8, wx + 11, top + 19, kOutline);
                img.fill_rect(wx + 1, top + 9, wx + 10, top + 18, c[3]);
                img.fill_rect(wx + 6, top + 9, wx + 6, top + 18, kOutline);
                img.fill_rect(wx + 1, top + 13, wx + 10, top + 13, kOutline);
            }
            img.fill_rect(x0 + wdt / 2 - 5, base - 20, x0 + wdt / 2 + 5, base - 1, kOutline);
            img.fill_rect(x0 + wdt / 2 - 4, base - 19, x0 + wdt / 2 + 4, base - 1, c[1]);
        }
    };
    auto b = p.nums("barn_box"), hs = p.nums("house_box"); // x width height
    if (b.size() != 3 || hs.size() != 3) p.fail("barn_box and house_box take 3 numbers");
    building(int(b[0]), int(b[1]), int(b[2]), barn, true);
    building(int(hs[0]), int(hs[1]), int(hs[2]), house, false);
    // tilled rows, wider toward the viewer, hazed toward the horizon
    double trampled = p.has("trampled") ? p.num("trampled") : 0;
    auto crop = p.has("crop") ? p.colours("crop") : std::vector<Rgba>{};
    double rows_k = p.num("row_spread");
    for (int y = horizon; y < h; y++) {
        double depth = double(y - horizon + 6);
        double hz = std::clamp(1.0 - (y - horizon) / haze, 0.0, 1.0);
        for (int x = 0; x < w; x++) {
            // rows run toward a vanishing point on the horizon, so they fan out toward the viewer
            double u = (x - w / 2.0) / depth * rows_k;
            double f = u - std::floor(u);
            Rgba c = f < 0.12 ? soil[0] : f < 0.62 ? soil[1] : f < 0.75 ? soil[2] : soil[3];
            // far off the rows are finer than the pixels: show them as an even blend instead of moire
            double across = depth / rows_k, down = depth * depth / (std::abs(x - w / 2.0) * rows_k + 1e-9);
            if (std::min(across, down) < 4) c = ramp({soil[1], soil[2]}, 0.5, x, y);
            if (trampled > 0) {
                double n = noise(x, y * 2.0, 26, seed + 5);
                if (n > 1 - trampled) c = (n - (1 - trampled)) * 3 > bayer(x, y) ? soil[2] : soil[1];
            }
            if (!crop.empty() && f > 0.15 && f < 0.6 && depth > 30) {
                // leafy plants along the beds, one every few pixels of depth
                double along = std::log(depth) * 9.0;
                double m = hash01(int(std::floor(u)), int(std::floor(along)), seed + 6);
                double g = along - std::floor(along);
                if (m < 0.8 && g < 0.7) c = f < 0.3 ? crop[0] : crop[1];
                if (m < 0.25 && g > 0.2 && g < 0.45 && f > 0.3 && f < 0.5) c = crop[2];
            }
            if (hz > 0.5 + bayer(x, y) / 2) c = haze_c;
            img.at(x, y) = c;
        }
    }
    if (trampled > 0) {                // scorch craters where the aliens fired
        auto sc = p.colours("scorch"); // rim, centre
        for (int i = 0; i < p.integer("craters"); i++) {
            double cx = hash01(i, 7, seed) * w, cy = horizon + 40 + hash01(i, 8, seed) * (h - horizon - 60);
            double r = 6 + (cy - horizon) / 12;
            for (int y = int(cy - r); y <= int(cy + r); y++)
                for (int x = int(cx - r * 2); x <= int(cx + r * 2); x++) {
                    double d = std::hypot((x - cx) / 2, y - cy) / r;
                    if (d < 0.6)
                        img.set(x, y, sc[1]);
                    else if (d < 1 && (1 - d) * 2.5 > bayer(x, y))
                        img.set(x, y, sc[0]);
                }
        }
    }
    // fence along the horizon
    Rgba post = p.colour("fence_colour");
    for (int x = 4; x < w; x += 22) {
        if (x > b[0] - 6 && x < b[0] + b[1] + 6) continue;
        if (x > hs[0] - 6 && x < hs[0] + hs[1] + 6) continue;
        img.fill_rect(x, horizon - 6, x + 1, horizon + 4, post);
    }
    for (int x = 0; x < w; x++) {
        if ((x > b[0] - 4 && x < b[0] + b[1] + 4) || (x > hs[0] - 4 && x < hs[0] + hs[1] + 4)) continue;
        img.set(x, horizon - 4, post);
        img.set(x, horizon, post);
    }
    if (p.has("title")) paint_title(img, p);
    return img;
}

} // namespace atlas

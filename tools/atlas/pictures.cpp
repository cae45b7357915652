// The picture generators. Each paints in the DB32 palette (the night sheet excepted: it is a tint)
// from the parameters of its `picture` statement, with ordered dithering where tones blend.
#include "pictures.h"

#include <cmath>
#include <functional>

#include "paint.h"

namespace atlas {

namespace {

Rgba hex(const char* h) {
    Rgba c;
    parse_hex(h, c);
    return c;
}

const Rgba kOutline = hex("#222034");

// Night sheet: (255, 255, 96) everywhere, opaque at the rim and thinning toward the field's centre
// in a few ordered-dither steps.
Image nightfilter(const Params& p, int w, int h) {
    Image img(w, h);
    auto c = p.nums("centre"), r = p.nums("radii");
    double inner = p.num("inner"), amin = p.num("alpha_min"), amax = p.num("alpha_max");
    int steps = p.integer("steps");
    auto rgb = p.nums("rgb");
    if (c.size() != 2 || r.size() != 2 || rgb.size() != 3 || steps < 2)
        p.fail("centre, radii and rgb take 2, 2 and 3 numbers");
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double dx = (x - c[0]) / r[0], dy = (y - c[1]) / r[1];
            double d = std::sqrt(dx * dx + dy * dy);
            double t = std::clamp((d - inner) / (1 - inner), 0.0, 1.0) * (steps - 1);
            int s = int(t);
            if (t - s > bayer(x, y)) s++;
            double a = amin + (amax - amin) * s / (steps - 1);
            img.at(x, y) = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), uint8_t(std::lround(a))};
        }
    return img;
}

// Lined cream writing paper.
Image letter(const Params& p, int w, int h) {
    Rgba paper = p.colour("paper"), line = p.colour("line"), edge = p.colour("edge"), fold = p.colour("fold");
    int first = p.integer("first_line"), gap = p.integer("line_gap"), seed = p.integer("seed");
    Image img(w, h, paper);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // faint fibres keep the sheet from looking flat
            if (hash01(x, y, seed) < 0.012) img.at(x, y) = fold;
            if (y >= first && (y - first) % gap == 0 && x >= 3 && x < w - 3) img.at(x, y) = line;
            if (y == h / 2 && bayer(x, y) < 0.5) img.at(x, y) = fold;
            if (x == w - 1 || y == h - 1) img.at(x, y) = edge;
        }
    return img;
}

// The farm's ground, top down: yard, shop deck with chutes, grass verge, tilled beds and fences.
Image farm(const Params& p, int w, int h) {
    auto grass = p.colours("grass"); // bright, base, shade, dark
    auto earth = p.colours("earth"); // pebble light, base, shade
    auto soil = p.colours("soil");   // ridge light, body, shade, furrow, furrow line
    auto wood = p.colours("wood");   // light, base, shade, dark
    if (grass.size() != 4 || earth.size() != 3 || soil.size() != 5 || wood.size() != 4)
        p.fail("grass, earth, soil and wood take 4, 3, 5 and 4 colours");
    int seed = p.integer("seed");
    auto yard = p.nums("yard");     // x0 x1 y0 y1
    auto hud = p.nums("hud_plain"); // left-x1 right-x0 y1: pebble-free corners behind the HUD texts
    auto deck = p.nums("deck");     // x0 x1 y1 (front edge)
    auto chutes = p.nums("chutes");
    int chute_w = p.integer("chute_width");
    auto board = p.nums("clock_board"); // cx cy half
    auto field = p.nums("field");       // x0 y0 x1 y1
    int cell = p.integer("cell"), bed = p.integer("bed");
    auto fence = p.nums("fence"); // left-x1 right-x0 bottom-y0
    if (yard.size() != 4 || hud.size() != 3 || deck.size() != 3 || board.size() != 3 || field.size() != 4 ||
        fence.size() != 3)
        p.fail("yard, hud_plain, deck, clock_board, field and fence take 4, 3, 3, 3, 4 and 3 numbers");
    Image img(w, h);

    // grass everywhere first: base with a few dithered darker clumps, then tufts and bright blades
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double n = noise(x, y, 9, seed) * 0.75 + noise(x, y, 3, seed + 1) * 0.25;
            Rgba c = grass[1];
            if (n > 0.68 && (n - 0.68) * 5 > bayer(x, y)) c = grass[2];
            img.at(x, y) = c;
        }
    for (int i = 0; i < w * h / 70; i++) { // tufts: two dark blades leaning apart, sometimes a bright tip
        int x = int(hash01(i, 1, seed + 3) * w), y = int(hash01(i, 2, seed + 3) * h);
        double k = hash01(i, 3, seed + 3);
        if (k < 0.6) {
            img.set(x, y + 1, grass[2]);
            img.set(x + 2, y + 1, grass[2]);
            img.set(x + 1, y + 2, grass[3]);
            if (k < 0.2) img.set(x + 1, y, grass[0]);
        } else if (k < 0.8) {
            img.set(x, y, grass[0]);
            img.set(x, y + 1, grass[2]);
        }
    }
    // yard: packed earth, darker trodden patches, pebbles away from the HUD corners
    int yx0 = int(yard[0]), yx1 = int(yard[1]), yy0 = int(yard[2]), yy1 = int(yard[3]);
    for (int y = yy0; y < yy1; y++)
        for (int x = yx0; x < yx1; x++) {
            // a ragged edge where the yard meets the verge
            if (y > yy1 - 6 && noise(x, 0, 5, seed + 4) * 6 < y - (yy1 - 6)) continue;
            double n = noise(x, y, 11, seed + 5);
            Rgba c = earth[1];
            if (n > 0.68 && (n - 0.68) * 5 > bayer(x, y)) c = earth[2];
            if (hash01(x, y, seed + 6) < 0.015) c = earth[2];
            img.at(x, y) = c;
        }
    for (int i = 0; i < 140; i++) {
        int x = yx0 + 2 + int(hash01(i, 4, seed + 7) * (yx1 - yx0 - 6));
        int y = yy0 + 2 + int(hash01(i, 5, seed + 7) * (yy1 - yy0 - 10));
        bool behind_hud = y < hud[2] + 2 && (x < hud[0] + 2 || x > hud[1] - 4);
        bool on_deck = x > deck[0] - 4 && x < deck[1] + 2 && y < deck[2] + 3;
        if (behind_hud || on_deck) continue;
        int big = hash01(i, 6, seed + 7) < 0.4;
        img.set(x, y, earth[0]);
        if (big) img.set(x + 1, y, earth[0]);
        img.set(x + big + 1, y, earth[2]);
        img.set(x, y + 1, earth[2]);
        img.set(x + big, y + 1, earth[2]);
    }

    // shop deck: a wall of dark vertical boards, six chutes, the clock board and a lit front beam
    int dx0 = int(deck[0]), dx1 = int(deck[1]), dfront = int(deck[2]);
    for (int y = 0; y < dfront; y++)
        for (int x = dx0; x < dx1; x++) {
            int bx = (x - dx0) % 16;
            Rgba c = wood[2];
            if (bx == 0)
                c = wood[1];
            else if (bx == 15)
                c = wood[3];
            else if (bx == 3 + int(hash01((x - dx0) / 16, y / 23, seed + 8) * 10) &&
                     hash01((x - dx0) / 16, y / 23, seed + 9) < 0.5)
                c = wood[3]; // a long grain line now and then
            img.at(x, y) = c;
        }
    for (double cx : chutes) {
        int x0 = int(cx) - chute_w / 2, x1 = x0 + chute_w - 1;
        for (int y = 0; y < dfront - 7; y++)
            for (int x = x0; x <= x1; x++) {
                Rgba c = wood[3];
                if (x <= x0 + 1)
                    c = x == x0 ? wood[3] : wood[1];
                else if (x >= x1 - 1)
                    c = x == x1 ? wood[3] : wood[2];
                else if (y % 8 == 7)
                    c = wood[2];
                img.at(x, y) = c;
            }
    }
    {
        int cx = int(board[0]), cy = int(board[1]), hb = int(board[2]);
        for (int y = cy - hb; y < cy + hb; y++)
            for (int x = cx - hb; x < cx + hb; x++) {
                Rgba c = wood[1];
                if (y == cy - hb || x == cx - hb)
                    c = wood[0];
                else if (y == cy + hb - 1 || x == cx + hb - 1)
                    c = wood[3];
                else if (y == cy + hb - 2 || x == cx + hb - 2)
                    c = wood[2];
                img.set(x, y, c);
            }
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) img.set(cx + sx * (hb - 4), cy + sy * (hb - 4), wood[3]);
    }
    for (int x = dx0; x < dx1; x++) {
        for (int y = dfront - 7; y <= dfront; y++) {
            int k = y - (dfront - 7);
            Rgba c = k == 0 ? wood[0] : k < 5 ? wood[1] : k < 7 ? wood[2] : wood[3];
            if (k > 0 && k < 5 && (x - dx0) % 48 == 47) c = wood[2];
            img.at(x, y) = c;
        }
        img.set(x, dfront + 1, earth[2]); // the beam's shadow on the yard
    }

    // farmland: per row a raised bed lit from the top-left and a dark furrow, cells marked every 32 px
    int fx0 = int(field[0]), fy0 = int(field[1]), fx1 = int(field[2]), fy1 = int(field[3]);
    int furrow = cell - bed, top = furrow / 2;
    for (int y = fy0; y < fy1; y++)
        for (int x = fx0; x < fx1; x++) {
            int r = (y - fy0) % cell;
            Rgba c;
            if (r >= top && r < top + bed) {
                int rr = r - top;
                double n = noise(x, y, 4, seed + 9);
                c = soil[1];
                if (n > 0.7 && (n - 0.7) * 4 > bayer(x, y)) c = soil[2];
                if (hash01(x, y, seed + 10) < 0.02) c = soil[2];
                if (rr == 0)
                    c = (x - fx0) % cell == 0 ? soil[1] : soil[0];
                else if (rr == 1 && hash01(x, y, seed + 11) < 0.25)
                    c = soil[0];
                else if (rr >= bed - 3)
                    c = soil[2];
                if (x == fx0 && rr < bed - 3) c = soil[0];
                if (x == fx1 - 1) c = soil[2];
            } else {
                c = soil[3];
                if (r == 0 && y != fy0) c = soil[4];
                if (r == top + bed && hash01(x, y, seed + 12) < 0.5) c = soil[2];
            }
            img.at(x, y) = c;
        }

    // fences in the margins: rails along the margin, a post in every cell
    auto post = [&](int cx, int cy) {
        for (int y = cy - 3; y <= cy + 5; y++)
            for (int x = cx - 3; x <= cx + 5; x++) {
                int ux = x - cx, uy = y - cy;
                if (ux <= 3 && uy <= 3) {
                    Rgba c = wood[1];
                    if (ux == -3 || uy == -3) c = wood[0];
                    if (ux == 3 || uy == 3) c = wood[2];
                    img.set(x, y, c);
                } else if (ux >= -1 && uy >= -1) {
                    img.set(x, y, grass[3]);
                }
            }
    };
    auto vrail = [&](int x, int y0, int y1) {
        for (int y = y0; y < y1; y++) {
            img.set(x, y, wood[0]);
            img.set(x + 1, y, wood[1]);
            img.set(x + 2, y, grass[3]);
        }
    };
    auto hrail = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; x++) {
            img.set(x, y, wood[0]);
            img.set(x, y + 1, wood[1]);
            img.set(x, y + 2, grass[3]);
        }
    };
    int lx = int(fence[0]) / 2, rx = int(fence[1]) + (w - int(fence[1])) / 2,
        by = int(fence[2]) + (h - int(fence[2])) / 2;
    vrail(lx - 6, 0, by), vrail(lx + 5, 0, by), vrail(rx - 6, 0, by), vrail(rx + 5, 0, by);
    hrail(by - 6, lx, rx), hrail(by + 5, lx, rx);
    for (int y = cell / 2; y < h; y += cell) post(lx, y), post(rx, y);
    for (int x = cell / 2 + cell; x < w - cell; x += cell) post(x, by);
    return img;
}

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

// A kitchen table seen from above, its boards lit by a lamp above the middle.
Image desk(const Params& p, int w, int h) {
    auto wood = p.colours("wood"); // dark to light
    auto lamp = p.nums("lamp");    // x y radius
    int board = p.integer("board"), seed = p.integer("seed");
    if (lamp.size() != 3) p.fail("lamp takes x y radius");
    Image img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int bi = y / board;
            double grain = noise(x / 6.0, y * 1.5, 4, seed + bi) * 0.25 + hash01(bi, 0, seed) * 0.12;
            double d = std::hypot((x - lamp[0]) / 1.25, y - lamp[1]) / lamp[2];
            double light = std::pow(std::clamp(1.0 - d, 0.0, 1.0), 0.8);
            double t = light * 0.95 + grain - 0.08;
            Rgba c = ramp(wood, t, x, y);
            if (y % board == 0)
                c = wood[0];
            else if (y % board == 1 && light > 0.3)
                c = wood[std::min<size_t>(wood.size() - 1, size_t(light * (wood.size() - 1)))];
            int joint = (bi * 377 + seed) % 600 + 180;
            if (x == joint) c = wood[0];
            img.at(x, y) = c;
        }
    // a mug of tea on the left
    auto mug = p.colours("mug"); // light, base, shade, tea
    auto mp = p.nums("mug_at");
    if (mug.size() != 4 || mp.size() != 2) p.fail("mug takes 4 colours, mug_at 2 numbers");
    for (int y = -22; y <= 24; y++)
        for (int x = -30; x <= 26; x++) {
            double d = std::hypot(x, y);
            int px = int(mp[0]) + x, py = int(mp[1]) + y;
            double sh = std::hypot(x - 5, y - 5);
            if (sh < 20 && d >= 19) img.set(px, py, wood[0]);
            if (d < 19)
                img.set(px, py,
                        d >= 18   ? kOutline
                        : d >= 14 ? (x + y < 0 ? mug[0] : mug[2])
                        : d >= 13 ? mug[2]
                                  : mug[3]);
            if (d < 9 && d > 5 && x < 0 && y < 0 && x + y < -8) img.set(px, py, mug[1]);
        }
    for (int y = -4; y <= 4; y++)
        for (int x = 18; x <= 27; x++) {
            int px = int(mp[0]) + x, py = int(mp[1]) + y;
            bool ring = (std::abs(y) >= 2 || x >= 25) && x <= 26;
            if (ring) img.set(px, py, std::abs(y) == 4 || x == 26 ? kOutline : y < 0 ? mug[0] : mug[1]);
        }
    return img;
}

// Light parchment with a mottled surface and a ruled border.
Image parchment(const Params& p, int w, int h) {
    auto tones = p.colours("tones"); // dark to light
    Rgba border = p.colour("border");
    int inset = p.integer("border_inset"), seed = p.integer("seed");
    Image img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double edge = std::min({x, y, w - 1 - x, h - 1 - y}) / 40.0;
            double t = 0.55 + 0.6 * noise(x, y, 70, seed) + 0.18 * noise(x, y, 11, seed + 1) -
                       std::max(0.0, 1 - edge) * 0.5;
            Rgba c = ramp(tones, t, x, y);
            int e = std::min({x, y, w - 1 - x, h - 1 - y});
            if (e == inset || e == inset + 3) c = border;
            img.at(x, y) = c;
        }
    return img;
}

} // namespace

void paint_picture(SpriteDef& def, const SourceSet& set) {
    Params p{def, set};
    using Gen = std::function<Image(const Params&, int, int)>;
    static const std::map<std::string, Gen> gens = {
        {"nightfilter", nightfilter}, {"letter", letter}, {"farm", farm},
        {"landscape", landscape},     {"desk", desk},     {"parchment", parchment}};
    auto it = gens.find(def.generator);
    if (it == gens.end()) p.fail("unknown generator `" + def.generator + "`");
    if (def.frame_count != 1) p.fail("pictures have one frame");
    def.frames = {it->second(p, def.w, def.h)};
}

} // namespace atlas

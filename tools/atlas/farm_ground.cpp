// The farm's ground, top down: the room's background layer painted as one picture.
#include <cmath>

#include "generators.h"
#include "paint.h"

namespace atlas {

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
            if (n > 0.76 && (n - 0.76) * 3 > bayer(x, y)) c = earth[2];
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

} // namespace atlas

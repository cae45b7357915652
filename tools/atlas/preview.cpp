// Contact sheet: sprites in shelves on a grey checkerboard, labelled with a tiny built-in 3x5 font.
#include "preview.h"

#include <algorithm>
#include <utility>

namespace atlas {

namespace {

// 3x5 label glyphs, rows top to bottom, '#' lit
const std::pair<char, const char*> kGlyphs[] = {
    {'a', "### #.# ### #.# #.#"}, {'b', "##. #.# ##. #.# ##."}, {'c', "### #.. #.. #.. ###"},
    {'d', "##. #.# #.# #.# ##."}, {'e', "### #.. ##. #.. ###"}, {'f', "### #.. ##. #.. #.."},
    {'g', "### #.. #.# #.# ###"}, {'h', "#.# #.# ### #.# #.#"}, {'i', "### .#. .#. .#. ###"},
    {'j', "..# ..# ..# #.# ###"}, {'k', "#.# #.# ##. #.# #.#"}, {'l', "#.. #.. #.. #.. ###"},
    {'m', "#.# ### ### #.# #.#"}, {'n', "##. #.# #.# #.# #.#"}, {'o', "### #.# #.# #.# ###"},
    {'p', "### #.# ### #.. #.."}, {'q', "### #.# #.# ### ..#"}, {'r', "### #.# ##. #.# #.#"},
    {'s', "### #.. ### ..# ###"}, {'t', "### .#. .#. .#. .#."}, {'u', "#.# #.# #.# #.# ###"},
    {'v', "#.# #.# #.# #.# .#."}, {'w', "#.# #.# ### ### #.#"}, {'x', "#.# #.# .#. #.# #.#"},
    {'y', "#.# #.# .#. .#. .#."}, {'z', "### ..# .#. #.. ###"}, {'0', "### #.# #.# #.# ###"},
    {'1', ".#. ##. .#. .#. ###"}, {'2', "### ..# ### #.. ###"}, {'3', "### ..# .## ..# ###"},
    {'4', "#.# #.# ### ..# ..#"}, {'5', "### #.. ### ..# ###"}, {'6', "### #.. ### #.# ###"},
    {'7', "### ..# ..# .#. .#."}, {'8', "### #.# ### #.# ###"}, {'9', "### #.# ### ..# ###"},
    {'_', "... ... ... ... ###"}, {'-', "... ... ### ... ..."},
};

// A glyph row takes four characters of its string, three pixels and a space, so row r, column k
// sits at r * 4 + k. A character without a glyph, such as a capital, draws nothing.
void text(Image& img, int x, int y, const std::string& s, Rgba c) {
    for (char ch : s) {
        for (const auto& [gc, rows] : kGlyphs) {
            if (gc != ch) continue;
            for (int r = 0; r < 5; r++)
                for (int k = 0; k < 3; k++)
                    if (rows[r * 4 + k] == '#') img.set(x + k, y + r, c);
        }
        // The pen moves on even when no glyph matched, so unknown characters leave a gap.
        x += 4;
    }
}

} // namespace

// Works in two passes: the first places a box for each sprite, which settles the sheet height, and
// the second paints them.
Image preview_sheet(const std::vector<SpriteDef>& sprites) {
    const int width = 1280, gap = 8;
    // `d` points into the caller's vector, which stays unchanged for the whole call.
    struct Box {
        const SpriteDef* d;
        int scale_num, scale_den, x, y, w, h;
    };
    std::vector<Box> boxes;
    int x = gap, y = gap, shelf = 0;
    for (const auto& d : sprites) {
        if (d.w > 512 || d.h > 512) continue; // the big pictures are their own pages: view those
        bool big = d.w > 200 || d.h > 200;
        int num = big ? 1 : 2, den = 1;
        int fw = d.w * num / den, fh = d.h * num / den;
        // The wider of label and frame strip sets the width. Three 16x16 frames at 2x need 3 * (32
        // + 4) = 108 pixels, and the box is 32 + 10 = 42 high to fit the label and borders.
        int bw = std::max(int(d.name.size()) * 4, int(d.frames.size()) * (fw + 4)), bh = fh + 10;
        // A box that would cross the right margin opens a new shelf below the tallest box of this
        // one: at x = 1200 a width of 108 reaches 1308, past 1272.
        if (x + bw > width - gap) x = gap, y += shelf + gap, shelf = 0;
        boxes.push_back({&d, num, den, x, y, bw, bh});
        x += bw + gap;
        shelf = std::max(shelf, bh);
    }
    Image img(width, y + shelf + gap);
    for (int py = 0; py < img.h; py++)
        for (int px = 0; px < img.w; px++) {
            uint8_t v = ((px / 8 + py / 8) & 1) ? 0x6e : 0x60;
            img.at(px, py) = {v, v, uint8_t(v + 8), 255};
        }
    const Rgba label{255, 255, 255, 255}, red{255, 40, 40, 255}, green{40, 255, 40, 255},
        frame{40, 40, 52, 255};
    for (const Box& b : boxes) {
        const SpriteDef& d = *b.d;
        text(img, b.x, b.y, d.name.substr(0, 4) == "spr_" ? d.name.substr(4) : d.name, label);
        int fw = d.w * b.scale_num / b.scale_den, fh = d.h * b.scale_num / b.scale_den;
        for (size_t f = 0; f < d.frames.size(); f++) {
            // The label fills five rows, and starting at row 8 and column 1 leaves space for the
            // border drawn just outside the frame.
            int ox = b.x + int(f) * (fw + 4) + 1, oy = b.y + 8;
            auto sx = [&](int v) { return ox + v * b.scale_num / b.scale_den; };
            auto sy = [&](int v) { return oy + v * b.scale_num / b.scale_den; };
            for (int k = -1; k <= fw; k++) img.set(ox + k, oy - 1, frame), img.set(ox + k, oy + fh, frame);
            for (int k = -1; k <= fh; k++) img.set(ox - 1, oy + k, frame), img.set(ox + fw, oy + k, frame);
            for (int py = 0; py < fh; py++)
                for (int px = 0; px < fw; px++) {
                    // Undoes the scale by integer division, so at 2x sheet pixels 4 and 5 both
                    // read sprite pixel 2.
                    Rgba c = d.frames[f].at(px * b.scale_den / b.scale_num, py * b.scale_den / b.scale_num);
                    if (!c.a) continue;
                    Rgba& o = img.at(ox + px, oy + py);
                    // Blends over the checkerboard so translucent pixels show as such: 255 at
                    // alpha 128 over 96 gives (32640 + 12192) / 255 = 175.
                    o = {uint8_t((c.r * c.a + o.r * (255 - c.a)) / 255),
                         uint8_t((c.g * c.a + o.g * (255 - c.a)) / 255),
                         uint8_t((c.b * c.a + o.b * (255 - c.a)) / 255), 255};
                }
            if (d.has_mask) {
                // Mask bounds are inclusive, so the far sides use the pixel after the last one. At
                // 2x a mask from 2 to 5 covers offsets 4 to 11, and its lines fall at 3 and 12.
                int l = sx(d.ml) - 1, t = sy(d.mt) - 1, r = sx(d.mr + 1), bt = sy(d.mb + 1);
                for (int k = l; k <= r; k++) img.set(k, t, green), img.set(k, bt, green);
                for (int k = t; k <= bt; k++) img.set(l, k, green), img.set(r, k, green);
            }
            // Half the scale moves the cross from the corner of the enlarged origin pixel toward
            // its middle. It is drawn last so that art and mask lines don't hide it.
            int cx = sx(d.xo) + b.scale_num / 2, cy = sy(d.yo) + b.scale_num / 2;
            for (int k = -3; k <= 3; k++) img.set(cx + k, cy, red), img.set(cx, cy + k, red);
        }
    }
    return img;
}

} // namespace atlas

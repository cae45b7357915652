// The picture generators: the small ones (night sheet, letter paper, desk, parchment) and the
// dispatch by generator name. Each paints in the DB32 palette (the night sheet excepted: it is a
// tint) from the parameters of its `picture` statement, with ordered dithering where tones blend.
#include "pictures.h"

#include <cmath>
#include <functional>

#include "generators.h"

namespace atlas {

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

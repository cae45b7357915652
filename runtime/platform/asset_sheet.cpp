// The contact sheet: every sprite with all its frames, its origin (red cross) and collision mask
// (green box) on one image, so the art can be reviewed at a glance.
#include "platform/asset_sheet.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "draw/draw.h"
#include "draw/frame.h"
#include "draw/sprite.h"
#include "platform/outputs.h"

namespace rt {

bool render_asset_sheet(const std::string& file, std::string& error) {
    const int width = 1600, pad = 6, label = 14;
    struct Cell {
        int spr, x, y;
        double scale;
    };
    // Shelf layout: sprites left to right, a new row when one would pass the sheet's width.
    std::vector<Cell> cells;
    int x = pad, y = pad, row_h = 0;
    for (int s = 0; s < sprite_count(); ++s) {
        const Sprite& sp = sprite_get(s);
        double scale = std::max(sp.width, sp.height) <= 64    ? 2
                       : std::max(sp.width, sp.height) <= 160 ? 1
                                                              : 0.25;
        int n = int(sp.frames.size());
        int w = std::max(int(sp.name.size()) * 6, int(n * (sp.width * scale + pad)));
        int h = int(sp.height * scale) + label + pad;
        if (x + w > width - pad) x = pad, y += row_h, row_h = 0;
        cells.push_back({s, x, y, scale});
        x += w + pad * 2;
        row_h = std::max(row_h, h + pad);
    }
    int height = y + row_h + pad;
    // Composed like any frame, on a canvas of the sheet's size.
    if (!draw_open_frame(error, width, height)) {
        error = "cannot make the contact sheet: " + error;
        return false;
    }
    draw_set_output(true);
    draw_clear(make_colour_rgb(58, 58, 70));
    DrawState saved = draw_state();
    draw_set_font(-1);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    for (const Cell& c : cells) {
        const Sprite& sp = sprite_get(c.spr);
        draw_set_colour(c_white);
        draw_set_alpha(1);
        draw_text(c.x, c.y, sp.name);
        for (int f = 0; f < int(sp.frames.size()); ++f) {
            double fx = c.x + f * (sp.width * c.scale + pad), fy = c.y + label;
            draw_set_colour(make_colour_rgb(90, 90, 104));
            draw_rectangle(fx, fy, fx + sp.width * c.scale - 1, fy + sp.height * c.scale - 1, false);
            double ox = fx + sp.xorigin * c.scale, oy = fy + sp.yorigin * c.scale;
            draw_sprite_raw(c.spr, f, ox, oy, c.scale, c.scale, 0, c_white, 1);
            if (sp.has_mask) {
                draw_set_colour(c_lime);
                draw_rectangle(fx + sp.mask_l * c.scale, fy + sp.mask_t * c.scale,
                               fx + (sp.mask_r + 1) * c.scale - 1, fy + (sp.mask_b + 1) * c.scale - 1, true);
            }
            draw_set_colour(c_red);
            draw_line(ox - 3, oy, ox + 3, oy);
            draw_line(ox, oy - 3, ox, oy + 3);
        }
    }
    draw_state() = saved;
    const SDL_Surface* sheet = draw_frame();
    bool ok = write_png({static_cast<const std::uint32_t*>(sheet->pixels), sheet->w, sheet->h, sheet->pitch},
                        "contact sheet", file, error);
    draw_close();
    return ok;
}

} // namespace rt

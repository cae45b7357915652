// Shelf packing: frames sorted tallest first fill rows left to right; a page is closed when the next
// row would pass 2048 px.
#include "pack.h"

#include <algorithm>
#include <cstdio>

namespace atlas {

// Frames take one of two routes: large ones become pages at once, while the rest are queued,
// sorted and laid out on shared pages. Large pictures therefore get the lowest page numbers. Each
// placement is stored under the frame's original sprite and frame index, so sorting the queue does
// not disturb the lookup that manifest_text does later. The pages and page_files lists grow
// together, and a page number indexes both.
Atlas pack(const std::vector<SpriteDef>& sprites) {
    Atlas out;
    out.where.resize(sprites.size());
    struct Item {
        size_t s, f;
        int w, h;
    };
    std::vector<Item> small;
    for (size_t s = 0; s < sprites.size(); s++) {
        const SpriteDef& d = sprites[s];
        out.where[s].resize(d.frames.size());
        for (size_t f = 0; f < d.frames.size(); f++) {
            if (d.w > 512 || d.h > 512) {
                out.where[s][f] = {int(out.pages.size()), 0, 0};
                out.pages.push_back(d.frames[f]);
                std::string file = d.name; // appended: GCC 12 at -O3 warns falsely on "_" + text
                // A single-frame sprite `farm` gives farm.png; with two frames it gives farm_0.png
                // and farm_1.png.
                if (d.frames.size() > 1) (file += '_') += std::to_string(f);
                out.page_files.push_back(file + ".png");
            } else {
                small.push_back({s, f, d.w, d.h});
            }
        }
    }
    // With the tallest first, the first frame on a shelf sets its height. The stable sort keeps
    // equal sizes in input order, so the same input gives the same layout.
    std::stable_sort(small.begin(), small.end(), [](const Item& a, const Item& b) {
        if (a.h != b.h) return a.h > b.h;
        return a.w > b.w;
    });
    const int width = 1024;
    size_t i = 0;
    int page_no = 0;
    while (i < small.size()) {
        int x = kPadding, y = kPadding, shelf = 0;
        int page = int(out.pages.size());
        // Copying waits until the page is closed, because its height is not known before then.
        std::vector<std::pair<size_t, Placed>> placed;
        for (; i < small.size(); i++) {
            const Item& it = small[i];
            // At x = 900 a frame 122 wide still fits, as 900 + 122 + 2 = 1024; one 123 wide starts
            // a new shelf.
            if (x + it.w + kPadding > width) {
                x = kPadding;
                y += shelf + kPadding;
                shelf = 0;
            }
            // Leaves i on this frame, which then opens the next page. A queued frame is at most
            // 512 high, so it fits on an empty page and the outer loop advances.
            if (y + it.h + kPadding > kMaxPage) break;
            out.where[it.s][it.f] = {page, x, y};
            placed.push_back({i, {page, x, y}});
            x += it.w + kPadding;
            shelf = std::max(shelf, it.h);
        }
        // Rounds up to a multiple of 16: y = 2 and shelf = 100 need 104 rows and get 112. Rounding
        // can pass kMaxPage, and the clamp below then cuts only empty rows.
        int height = (y + shelf + kPadding + 15) / 16 * 16;
        Image img(width, std::min(height, kMaxPage));
        for (auto& [k, p] : placed) img.blit(sprites[small[k].s].frames[small[k].f], p.x, p.y);
        out.pages.push_back(img);
        out.page_files.push_back("sprites_" + std::to_string(page_no++) + ".png");
    }
    return out;
}

std::string manifest_text(const std::vector<SpriteDef>& sprites, const Atlas& atlas) {
    std::string t =
        "# Sprite manifest written by na_atlas from assets/sprites; rebuild instead of editing.\n";
    for (size_t i = 0; i < atlas.page_files.size(); i++)
        t += "page " + atlas.page_files[i] + " " + std::to_string(atlas.pages[i].w) + " " +
             std::to_string(atlas.pages[i].h) + "\n";
    char buf[160];
    for (size_t s = 0; s < sprites.size(); s++) {
        const SpriteDef& d = sprites[s];
        std::string mask = "none";
        if (d.has_mask)
            mask = std::to_string(d.ml) + "," + std::to_string(d.mt) + "," + std::to_string(d.mr) + "," +
                   std::to_string(d.mb);
        std::snprintf(buf, sizeof buf, "sprite %s %d %d %d %d %s %g %zu", d.name.c_str(), d.w, d.h, d.xo,
                      d.yo, mask.c_str(), d.fps, d.frames.size());
        t += buf;
        // Appended piece by piece: GCC 12 at -O3 warns falsely of an overlapping copy in " " + text.
        for (const Placed& p : atlas.where[s])
            for (int v : {p.page, p.x, p.y}) (t += ' ') += std::to_string(v);
        t += "\n";
    }
    return t;
}

} // namespace atlas

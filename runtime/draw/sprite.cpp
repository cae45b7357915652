// Reads the sprite manifest written by the asset build.
#include "draw/sprite.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "base/files.h"
#include "draw/png.h"

namespace rt {
namespace {

// A sprite's number is its position in `sprites`, and `index` maps its name to that number.
// `pages` holds the image paths that each frame's page number points into.
struct Bank {
    std::vector<Sprite> sprites;
    std::vector<std::string> pages;
    std::unordered_map<std::string, int> index;
};

Bank& bank() {
    static Bank b;
    return b;
}

struct PageSize {
    int w = 0, h = 0;
    std::string text() const { return std::to_string(w) + "x" + std::to_string(h); }
};

// Takes `none` or four numbers as left,top,right,bottom: `2,0,13,15` passes, while `5,0,4,9` is
// refused because left lies past right. The separators are compared only after every read has
// succeeded, so they are never looked at unset. On failure `spr` may be partly filled.
bool parse_mask(const std::string& s, Sprite& spr) {
    if (s == "none") {
        spr.has_mask = false;
        return true;
    }
    char c1, c2, c3;
    std::istringstream ms(s);
    if (!(ms >> spr.mask_l >> c1 >> spr.mask_t >> c2 >> spr.mask_r >> c3 >> spr.mask_b) || c1 != ',' ||
        c2 != ',' || c3 != ',')
        return false;
    spr.has_mask = true;
    return spr.mask_l <= spr.mask_r && spr.mask_t <= spr.mask_b;
}

} // namespace

// Everything is gathered in locals and handed to the bank only at the end, so a failed load leaves
// the earlier sprites and pages in place. The order of `names`, not of the manifest, sets the
// numbers: names[0] becomes sprite 0, and manifest sprites not named there are dropped.
bool sprites_load(const std::string& manifest, const std::vector<std::string>& names, std::string& error) {
    std::ifstream f(utf8_path(manifest));
    if (!f) {
        error = "cannot read sprite manifest " + manifest;
        return false;
    }
    std::filesystem::path base = utf8_path(manifest).parent_path();
    std::unordered_map<std::string, Sprite> found;
    std::vector<std::string> pages;
    std::vector<PageSize> sizes; // as the page images are, one per page
    std::string line;
    int lineno = 0;
    auto fail = [&](const std::string& msg) {
        error = manifest + ":" + std::to_string(lineno) + ": " + msg;
        return false;
    };
    while (std::getline(f, line)) {
        ++lineno;
        // Skipped lines have already been counted, which keeps the line numbers in error messages
        // true to the file.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (word == "page") {
            std::string file;
            if (!(ls >> file)) return fail("expected `page FILE [W H]`");
            // Page files are found relative to the manifest's own folder. The first page line is
            // page 0, the next page 1.
            pages.push_back(path_utf8(base / utf8_path(file)));
            std::error_code ec; // the game's paths throw nothing (a browser build has no exceptions)
            if (!std::filesystem::exists(utf8_path(pages.back()), ec))
                return fail("page image " + pages.back() + " is missing");
            // Pages are decoded only once frames are drawn; their size is known now, so a page that
            // is not the one the manifest was written for is refused before anything is invisible.
            PageSize got, said;
            std::string why;
            if (!png_size(pages.back(), got.w, got.h, why))
                return fail("page image " + pages.back() + " cannot be read: " + why);
            // The size is optional; without one, the image's own size is what frames are checked
            // against.
            if (ls >> said.w) {
                if (!(ls >> said.h) || said.w <= 0 || said.h <= 0) return fail("expected `page FILE W H`");
                if (got.w != said.w || got.h != said.h)
                    return fail("page image " + pages.back() + " is " + got.text() + ", the manifest says " +
                                said.text());
            }
            sizes.push_back(got);
        } else if (word == "sprite") {
            Sprite s;
            std::string mask;
            int n = 0;
            if (!(ls >> s.name >> s.width >> s.height >> s.xorigin >> s.yorigin >> mask >> s.fps >> n) ||
                s.width <= 0 || s.height <= 0 || n <= 0 || n > 256)
                return fail("malformed sprite line");
            if (!parse_mask(mask, s)) return fail("sprite `" + s.name + "`: bad mask `" + mask + "`");
            for (int i = 0; i < n; ++i) {
                SpriteFrame fr;
                if (!(ls >> fr.page >> fr.x >> fr.y))
                    return fail("sprite `" + s.name + "`: missing frame " + std::to_string(i));
                // Only pages declared above this line count, so page lines must come before the
                // sprites that use them.
                if (fr.page < 0 || fr.page >= int(pages.size()))
                    return fail("sprite `" + s.name + "`: frame " + std::to_string(i) + " names no page");
                const PageSize& page = sizes[std::size_t(fr.page)];
                // With a page 256 wide and a sprite 32 wide, x may go up to 224. A sprite wider
                // than its page makes the limit negative, so no x passes.
                if (fr.x < 0 || fr.y < 0 || fr.x > page.w - s.width || fr.y > page.h - s.height)
                    return fail("sprite `" + s.name + "`: frame " + std::to_string(i) +
                                " lies outside page image " + pages[std::size_t(fr.page)] + " (" +
                                page.text() + ")");
                s.frames.push_back(fr);
            }
            // A later sprite line with the same name replaces the earlier one.
            found[s.name] = s;
        } else {
            return fail("unknown keyword `" + word + "`");
        }
    }
    std::vector<Sprite> ordered;
    for (const auto& n : names) {
        auto it = found.find(n);
        if (it == found.end()) {
            error = manifest + ": sprite `" + n + "` is missing";
            return false;
        }
        ordered.push_back(it->second);
    }
    sprites_set(std::move(ordered));
    bank().pages = std::move(pages);
    return true;
}

// Replaces the whole set, so references and pointers got earlier from sprite_get() or sprite_ptr()
// must not be kept across this call. Page paths are left alone. If two sprites share a name, the
// index finds the later one.
void sprites_set(std::vector<Sprite> sprites) {
    Bank& b = bank();
    b.sprites = std::move(sprites);
    b.index.clear();
    for (std::size_t i = 0; i < b.sprites.size(); ++i) b.index[b.sprites[i].name] = int(i);
}

int sprite_count() { return int(bank().sprites.size()); }
// at() throws on a bad number; a negative one turns into a huge index and is caught the same way.
const Sprite& sprite_get(int spr) { return bank().sprites.at(std::size_t(spr)); }
const Sprite* sprite_ptr(int spr) {
    // Refers to the vector itself, not its elements, so it still sees the current sprites after
    // sprites_set() assigns new ones.
    static const std::vector<Sprite>& all = bank().sprites;
    return spr >= 0 && std::size_t(spr) < all.size() ? &all[std::size_t(spr)] : nullptr;
}
// Gives -1 for an unknown name, which sprite_ptr() turns into null.
int sprite_find(const std::string& name) {
    auto it = bank().index.find(name);
    return it == bank().index.end() ? -1 : it->second;
}
const std::vector<std::string>& sprite_pages() { return bank().pages; }

} // namespace rt

// Opens the game's fonts with FreeType, lays lines out glyph by glyph and renders them one bit per pixel.
#include "draw/font.h"

#include <SDL2/SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/files.h"

namespace rt {
namespace {

// A glyph's ink relative to its pen position on the baseline; rows grow downwards.
struct Glyph {
    int advance = 0;
    int left = 0, top = 0; // offset of the bitmap's top-left from the pen: x right, y up
    int w = 0, h = 0;
    std::vector<std::uint8_t> ink; // w * h, 1 where the glyph is drawn
};

struct Face {
    FT_Face face = nullptr;
    // The font file, which FreeType reads from memory for as long as the face lives (held apart, so
    // the face can move).
    std::unique_ptr<std::string> bytes;
    int ascent = 0; // pixels above the baseline
    int line = 0;   // ascent plus descent
    int size = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
};

struct Fonts {
    FT_Library lib = nullptr;
    std::vector<Face> faces; // [0] the default font, then the definitions in order
    // Text widths by font and string: wrapping measures the same words every frame, and laying a
    // string out costs microseconds. Emptied when it grows large (numbers that change every frame).
    std::unordered_map<std::string, int> widths;
};

// Never destroyed: fonts stay open to the end of the process (freed by fonts_close when the
// program shuts down normally), and nothing is torn down behind a font still in use.
Fonts& f() {
    static Fonts* s = new Fonts;
    return *s;
}

int ceil_px(FT_Pos v) { return int((v + 63) >> 6); }

bool open_face(const FontDef& def, const FontFile& file, Face& out, std::string& error) {
    const std::string where = "font `" + def.name + "` (" + file.path + "): ";
    // Read here rather than by FreeType, whose own file calls would miss non-ASCII names on Windows.
    out.bytes = std::make_unique<std::string>();
    if (!read_file_bytes(file.path, *out.bytes)) {
        error = where + "cannot read the file";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(f().lib, reinterpret_cast<const FT_Byte*>(out.bytes->data()),
                           FT_Long(out.bytes->size()), file.index, &face) != 0) {
        error = where + "cannot open the file";
        return false;
    }
    bool sized = FT_Set_Pixel_Sizes(face, 0, FT_UInt(def.size)) == 0;
    for (int i = 0; !sized && i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].height == def.size) sized = FT_Select_Size(face, i) == 0;
    if (!sized) {
        FT_Done_Face(face);
        error = where + "has no " + std::to_string(def.size) + " px size";
        return false;
    }
    out.face = face;
    out.size = def.size;
    const FT_Size_Metrics& m = face->size->metrics;
    // The line box: the face's design ascent and descent rounded up to whole pixels; a bitmap-only
    // face gives its strike's.
    if (FT_IS_SCALABLE(face)) {
        out.ascent = ceil_px(FT_MulFix(face->ascender, m.y_scale));
        out.line = ceil_px(FT_MulFix(face->ascender - face->descender, m.y_scale));
    } else {
        out.ascent = ceil_px(m.ascender);
        out.line = ceil_px(m.height);
    }
    out.line = std::max(1, out.line);
    return true;
}

// Crisp one-bit glyphs, hinted for monochrome like the pixel fonts they mostly are.
const Glyph& glyph(Face& face, char32_t cp) {
    auto it = face.glyphs.find(cp);
    if (it != face.glyphs.end()) return it->second;
    Glyph g;
    FT_UInt index = FT_Get_Char_Index(face.face, cp);
    if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_GlyphSlot slot = face.face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = int((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.w = int(bm.width);
        g.h = int(bm.rows);
        g.ink.assign(std::size_t(g.w * g.h), 0);
        for (int y = 0; y < g.h; ++y) {
            const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            for (int x = 0; x < g.w; ++x) {
                bool on =
                    bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
                g.ink[std::size_t(y * g.w + x)] = on ? 1 : 0;
            }
        }
    }
    return face.glyphs.emplace(cp, std::move(g)).first->second;
}

// UTF-8 to code points; a byte that starts no valid sequence stands for U+FFFD.
std::vector<char32_t> code_points(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = n == 1 ? b : n == 2 ? b & 0x1f : n == 3 ? b & 0x0f : b & 0x07;
        bool ok = n > 0 && i + std::size_t(n) <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            ok = (c >> 6) == 2;
            cp = (cp << 6) | (c & 0x3f);
        }
        out.push_back(ok ? cp : 0xfffd);
        i += ok ? std::size_t(n) : 1;
    }
    return out;
}

struct Placed {
    const Glyph* g;
    int x; // pen position
};

// Where each glyph goes and the image it needs. A glyph whose ink would touch ink already set
// (sideways or diagonally) moves right until a clear pixel column lies between them; a glyph that
// would have to move far overlaps by design (marks, joined strokes) and stays.
struct Layout {
    std::vector<Placed> glyphs;
    int xstart = 0, ystart = 0; // shift that keeps ink left of the pen or above the line inside
    int w = 0, h = 0;
};

Layout lay_out(Face& face, const std::string& line) {
    Layout out;
    const int bias = face.line * 2, rows = face.line * 5;
    std::vector<int> rightmost(std::size_t(rows), INT_MIN / 2); // per row, the last inked column
    const int max_push = std::max(2, face.size / 8);
    int pen = 0, ink_left = 0, ink_right = 0, top = 0, bottom = face.line;
    for (char32_t cp : code_points(line)) {
        const Glyph& g = glyph(face, cp);
        int push = 0;
        for (int y = 0; y < g.h; ++y) {
            const int r = face.ascent - g.top + y + bias;
            for (int x = 0; x < g.w; ++x) {
                if (!g.ink[std::size_t(y * g.w + x)]) continue;
                const int col = pen + g.left + x;
                for (int rr = std::max(0, r - 1); rr <= std::min(rows - 1, r + 1); ++rr)
                    push = std::max(push, rightmost[std::size_t(rr)] + 2 - col);
            }
        }
        if (push > max_push) push = 0;
        pen += push;
        out.glyphs.push_back({&g, pen});
        for (int y = 0; y < g.h; ++y) {
            const int r = face.ascent - g.top + y;
            for (int x = 0; x < g.w; ++x) {
                if (!g.ink[std::size_t(y * g.w + x)]) continue;
                const int col = pen + g.left + x;
                if (r + bias >= 0 && r + bias < rows)
                    rightmost[std::size_t(r + bias)] = std::max(rightmost[std::size_t(r + bias)], col);
                ink_left = std::min(ink_left, col);
                ink_right = std::max(ink_right, col + 1);
                top = std::min(top, r);
                bottom = std::max(bottom, r + 1);
            }
        }
        pen += g.advance;
    }
    out.xstart = -ink_left;
    out.ystart = -top;
    out.w = std::max(pen, ink_right) + out.xstart;
    out.h = bottom - top;
    return out;
}

Face* face_of(int font) {
    Fonts& s = f();
    if (s.faces.empty()) return nullptr;
    if (font >= 0 && font + 1 < int(s.faces.size())) return &s.faces[std::size_t(font) + 1];
    return &s.faces[0];
}

} // namespace

bool fonts_open(const std::vector<FontDef>& all, const std::vector<FontFile>& files, std::string& error) {
    Fonts& s = f();
    fonts_close();
    if (!s.lib && FT_Init_FreeType(&s.lib) != 0) {
        s.lib = nullptr;
        error = "cannot start the font renderer (FreeType)";
        return false;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        Face face;
        if (!open_face(all[i], files[i], face, error)) {
            fonts_close();
            return false;
        }
        s.faces.push_back(std::move(face));
    }
    return true;
}

int font_count() { return std::max(0, int(f().faces.size()) - 1); }

int font_line_height(int font) {
    Face* face = face_of(font);
    return face ? face->line : 12;
}

int font_text_width(int font, const std::string& line) {
    Face* face = face_of(font);
    if (!face || line.empty()) return 0;
    Fonts& s = f();
    std::string key = std::to_string(font) + '\n' + line;
    if (auto it = s.widths.find(key); it != s.widths.end()) return it->second;
    const int w = lay_out(*face, line).w;
    if (s.widths.size() > 4096) s.widths.clear();
    s.widths.emplace(std::move(key), w);
    return w;
}

SDL_Surface* font_render_line(int font, const std::string& line) {
    Face* face = face_of(font);
    if (!face || line.empty()) return nullptr;
    const Layout l = lay_out(*face, line);
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, l.w), std::max(1, l.h), 8, SDL_PIXELFORMAT_INDEX8);
    if (!surf) return nullptr;
    const SDL_Color colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 255}};
    SDL_SetPaletteColors(surf->format->palette, colours, 0, 2);
    SDL_SetColorKey(surf, SDL_TRUE, 0);
    SDL_FillRect(surf, nullptr, 0);
    auto* px = static_cast<std::uint8_t*>(surf->pixels);
    for (const Placed& p : l.glyphs) {
        const Glyph& g = *p.g;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const int X = l.xstart + p.x + g.left + x, Y = l.ystart + face->ascent - g.top + y;
                if (g.ink[std::size_t(y * g.w + x)] && X >= 0 && X < surf->w && Y >= 0 && Y < surf->h)
                    px[std::ptrdiff_t(Y) * surf->pitch + X] = 1;
            }
    }
    return surf;
}

void fonts_close() {
    Fonts& s = f();
    for (auto& face : s.faces) FT_Done_Face(face.face);
    s.faces.clear();
    s.widths.clear();
}

} // namespace rt

// Drawing over SDL_Renderer: sprites from texture pages, text through the font cache, shapes, and
// textures made in code. With no renderer every call still runs its bookkeeping and is counted.
#include "draw.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "font.h"
#include "maths.h"
#include "object.h"
#include "sprite.h"
#include "world.h"

namespace rt {
namespace {

// Textures are kept in the pixel format SDL's software blitters handle fastest (and GPUs take as is).
constexpr Uint32 kNativeFormat = SDL_PIXELFORMAT_ARGB8888;

// An image built by code. Its pixels stay here after the texture is made, so code_texture can
// build the texture again once free_textures has dropped it for a change of renderer.
struct CodeTexture {
    int w, h;
    std::vector<std::uint32_t> rgba;
    SDL_Texture* tex = nullptr;
};

// One rendered line of text with its size in pixels. The cache in Drawer owns the texture; copies
// of this struct share it and must not destroy it.
struct TextImage {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
};

// The one shared state behind the functions here. Textures in it belong to the renderer `r` and
// must go before `r` changes, while the draw state, the code images' pixels, the call count and
// the log outlive a renderer.
struct Drawer {
    DrawState state;
    SDL_Renderer* r = nullptr;
    // In the order of sprite_pages(), since SpriteFrame::page indexes this list directly.
    std::vector<SDL_Texture*> pages;
    // Handles given out by texture_create are indexes into this, so entries must not be removed or
    // reordered.
    std::vector<CodeTexture> code_textures;
    std::unordered_map<std::string, TextImage> text_cache;
    SDL_Texture* kept_frame = nullptr; // the frame shown under the pause screen
    long long calls = 0;
    bool output = true;
    bool log_on = false;
    std::string log;
};

Drawer& d() {
    static Drawer s;
    return s;
}

// Drops what was made with the current renderer. SDL frees a renderer's textures along with it, so
// this has to run while that renderer still exists. Code textures lose just their SDL side: the
// entries remain, so handles held by callers stay good and the next draw rebuilds them.
void free_textures() {
    Drawer& s = d();
    for (auto* t : s.pages) SDL_DestroyTexture(t);
    s.pages.clear();
    for (auto& ct : s.code_textures) {
        if (ct.tex) SDL_DestroyTexture(ct.tex);
        ct.tex = nullptr;
    }
    for (auto& [k, ti] : s.text_cache) SDL_DestroyTexture(ti.tex);
    s.text_cache.clear();
    if (s.kept_frame) SDL_DestroyTexture(s.kept_frame);
    s.kept_frame = nullptr;
}

// Any mode other than bm_add falls back to ordinary alpha blending.
SDL_BlendMode blend_of(int mode) { return mode == bm_add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255. The
// clamp comes first because converting an out-of-range double to a byte is undefined.
Uint8 to_byte(double a) { return Uint8(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5); }

// The line is built by the caller before log_on is looked at here, which is why several callers
// test log_on themselves and spare the string work.
void logf(const std::string& line) {
    if (d().log_on) d().log += line + "\n";
}

// SDL keeps a single draw colour and blend mode per renderer, and draw_clear changes the colour
// too, so the shape functions call this before they draw.
void set_draw_colour() {
    Drawer& s = d();
    Colour c = s.state.colour;
    SDL_SetRenderDrawColor(s.r, Uint8(colour_r(c)), Uint8(colour_g(c)), Uint8(colour_b(c)),
                           to_byte(s.state.alpha));
    SDL_SetRenderDrawBlendMode(s.r, blend_of(s.state.blend));
}

// Draws a texture region with the runtime's transform: (x, y) is where the pivot (px, py) of the
// unscaled region lands; scales may be negative (mirror about the pivot); angle is counter-clockwise.
void blit(SDL_Texture* tex, const SDL_Rect& src, double px, double py, double x, double y, double xs,
          double ys, double angle, Colour col, double alpha, int blend) {
    // A zero scale covers no pixels. This is also where `output` being off stops textured drawing.
    if (!tex || xs == 0 || ys == 0 || !d().output) return;
    col = colour_norm(col);
    // The modulation and blend mode stick to the texture, which other draws share, so they are set
    // afresh on each blit and nothing carries over from the last one.
    SDL_SetTextureColorMod(tex, Uint8(colour_r(col)), Uint8(colour_g(col)), Uint8(colour_b(col)));
    SDL_SetTextureAlphaMod(tex, to_byte(alpha));
    SDL_SetTextureBlendMode(tex, blend_of(blend));
    int flip = SDL_FLIP_NONE;
    double ox = px, oy = py;
    // SDL mirrors the picture within its rectangle, so the pivot has to be counted from the other
    // side. With width 16, px 4 and xs -2, ox becomes 12, the rectangle starts 24 left of x, and
    // the mirrored pivot column lands on x.
    if (xs < 0) flip |= SDL_FLIP_HORIZONTAL, ox = src.w - px;
    if (ys < 0) flip |= SDL_FLIP_VERTICAL, oy = src.h - py;
    double ax = std::fabs(xs), ay = std::fabs(ys);
    // Room to view coordinates. The pivot point is moved, not the finished rectangle, so scaling
    // and turning are unaffected.
    x -= view_x();
    y -= view_y();
    SDL_FRect dst{float(x - ax * ox), float(y - ay * oy), float(ax * src.w), float(ay * src.h)};
    // The plain copy covers unturned, unmirrored draws without SDL's rotating path. Positive
    // scales still go this way, as the rectangle carries them.
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(d().r, tex, &src, &dst);
        return;
    }
    // SDL takes the centre relative to the rectangle's corner and in scaled units, and turns
    // clockwise for positive angles, hence the minus sign.
    SDL_FPoint centre{float(ax * ox), float(ay * oy)};
    SDL_RenderCopyExF(d().r, tex, &src, &dst, -angle, &centre, SDL_RendererFlip(flip));
}

// Finds a handle's texture, making it at first use. Returns null for a handle out of range, with
// no renderer, or when SDL fails; after a failure `tex` stays null and the next draw tries again.
SDL_Texture* code_texture(int handle) {
    Drawer& s = d();
    if (handle < 0 || handle >= int(s.code_textures.size()) || !s.r) return nullptr;
    CodeTexture& ct = s.code_textures[std::size_t(handle)];
    if (!ct.tex) {
        // This surface borrows ct.rgba without copying it. RGBA32 means bytes in the order R, G,
        // B, A on any machine; the conversion then makes a surface with pixels of its own. Freeing
        // a null surface does nothing, so the failure paths need no checks.
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(ct.rgba.data(), ct.w, ct.h, 32, ct.w * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* native = rgba ? SDL_ConvertSurfaceFormat(rgba, kNativeFormat, 0) : nullptr;
        ct.tex = native ? SDL_CreateTextureFromSurface(s.r, native) : nullptr;
        SDL_FreeSurface(native);
        SDL_FreeSurface(rgba);
    }
    return ct.tex;
}

// Returns the cached picture of one line, rendering it if needed, or null for an empty line, no
// renderer or a failed render. The pointer leads into text_cache, so use it before the next call:
// that one may empty the cache. Colour is not part of the key because blit tints the texture as it
// draws.
const TextImage* text_image(int font, const std::string& line) {
    Drawer& s = d();
    if (!s.r || line.empty()) return nullptr;
    // The separator keeps font 1 with "2a" apart from font 12 with "a".
    std::string key = std::to_string(font) + '\x1f' + line;
    auto it = s.text_cache.find(key);
    if (it != s.text_cache.end()) return &it->second;
    // Text that keeps changing, such as a counter, would grow the cache without end. Past 2048
    // entries it is emptied whole, and lines still in use are rendered again when next drawn.
    if (s.text_cache.size() > 2048) {
        for (auto& [k, ti] : s.text_cache) SDL_DestroyTexture(ti.tex);
        s.text_cache.clear();
    }
    SDL_Surface* surf = font_render_line(font, line);
    if (!surf) return nullptr;
    TextImage ti;
    ti.tex = SDL_CreateTextureFromSurface(s.r, surf);
    ti.w = surf->w;
    ti.h = surf->h;
    SDL_FreeSurface(surf);
    if (!ti.tex) return nullptr;
    return &(s.text_cache[key] = ti);
}

// Splits at \r, \n or \r\n, the pair counting once. There is at least one line in the result, even
// for empty text, and a trailing break adds an empty last line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Breaks at the last space before a line would pass `w`; a word longer than `w` overruns.
std::vector<std::string> wrap_lines(const std::string& text, double w) {
    std::vector<std::string> out;
    int font = d().state.font;
    for (const std::string& para : split_lines(text)) {
        // A negative width means no wrapping; string_width and string_height rely on it.
        if (w < 0) {
            out.push_back(para);
            continue;
        }
        std::string cur;
        std::size_t i = 0;
        // Words are added while the line still fits, a width of exactly `w` included. At 10 units
        // a character and w = 70, "one two six" gives "one two" (70) and then "six", since the
        // three together take 110. The bound is <= so that an empty paragraph, or one ending in a
        // space, still gets its last, empty word; substr at the very end is valid.
        while (i <= para.size()) {
            std::size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string trial = cur.empty() ? word : cur + " " + word;
            if (!cur.empty() && font_text_width(font, trial) > w) {
                out.push_back(cur);
                cur = word;
            } else {
                cur = trial;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        out.push_back(cur);
    }
    return out;
}

// Draws lines stacked from (x, y) by the current alignment. Counting and logging come before the
// output test, so a run without pictures still records the text, blank lines included.
void draw_lines(double x, double y, const std::vector<std::string>& lines, double sep, double xs, double ys,
                double angle) {
    Drawer& s = d();
    int font = s.state.font;
    double lh = sep < 0 ? font_line_height(font) : sep;
    double total = lines.size() * lh;
    double top = s.state.valign == fa_middle ? -total / 2 : s.state.valign == fa_bottom ? -total : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ++s.calls;
        logf("text " + std::to_string(int(std::floor(x))) + " " + std::to_string(int(std::floor(y))) + " " +
             lines[i]);
        if (!s.output) continue;
        const TextImage* ti = text_image(font, lines[i]);
        if (!ti) continue;
        double w = ti->w;
        double left = s.state.halign == fa_center ? -std::floor(w / 2) : s.state.halign == fa_right ? -w : 0;
        // The line's top-left relative to (x, y), before scaling and turning.
        double lx = left, ly = top + i * lh;
        SDL_Rect src{0, 0, ti->w, ti->h};
        // The pivot is (x, y) as seen from the line's own corner, so the lines scale and turn
        // about that one point as a block, their spacing scaled as well.
        blit(ti->tex, src, -lx, -ly, x, y, xs, ys, angle, s.state.colour, s.state.alpha, s.state.blend);
    }
}

} // namespace

DrawState& draw_state() { return d().state; }

// Changes the renderer and loads the sprite pages for it; null just lets go of the old one. Call
// it with null before destroying a renderer. On failure `error` names the page, and the pages
// loaded before it stay in place.
bool draw_set_renderer(SDL_Renderer* renderer, std::string& error) {
    Drawer& s = d();
    // Must come before `r` is replaced, as the old textures belong to the old renderer.
    free_textures();
    s.r = renderer;
    if (!renderer) return true;
    for (const auto& page : sprite_pages()) {
        SDL_Surface* raw = IMG_Load(page.c_str());
        SDL_Surface* native = raw ? SDL_ConvertSurfaceFormat(raw, kNativeFormat, 0) : nullptr;
        SDL_Texture* t = native ? SDL_CreateTextureFromSurface(renderer, native) : nullptr;
        SDL_FreeSurface(native);
        SDL_FreeSurface(raw);
        if (!t) {
            error = "cannot load sprite page " + page + ": " + IMG_GetError();
            return false;
        }
        s.pages.push_back(t);
    }
    return true;
}

SDL_Renderer* draw_renderer() { return d().r; }
void draw_set_output(bool on) { d().output = on; }
bool draw_get_output() { return d().output; }
// True when drawing has an effect to show, be it pixels or log lines.
bool draw_output() { return d().output || d().log_on; }
long long draw_call_count() { return d().calls; }
void draw_log_enable(bool on) { d().log_on = on; }
const std::string& draw_log() { return d().log; }
void draw_log_clear() { d().log.clear(); }

void draw_set_colour(Colour c) { d().state.colour = colour_norm(c); }
Colour draw_get_colour() { return d().state.colour; }
void draw_set_alpha(double a) { d().state.alpha = a; }
double draw_get_alpha() { return d().state.alpha; }
void draw_set_font(int font) { d().state.font = font; }
void draw_set_halign(int h) { d().state.halign = h; }
void draw_set_valign(int v) { d().state.valign = v; }
void gpu_set_blendmode(int mode) { d().state.blend = mode; }
// Rounds down to a multiple of 4, then keeps it within 4 to 64: 30 becomes 28, 3 becomes 4, and
// 100 becomes 64.
void draw_set_circle_precision(int p) { d().state.circle_precision = std::clamp(p / 4 * 4, 4, 64); }

// The common end of the sprite functions. The call is counted first, whatever follows, and the log
// line is written before the renderer is asked for, so logging works without one. Colour and alpha
// come from the caller; the blend mode comes from the draw state.
void draw_sprite_raw(int spr, int frame, double x, double y, double xs, double ys, double angle,
                     Colour colour, double alpha) {
    Drawer& s = d();
    ++s.calls;
    if (!s.output && !s.log_on) return; // nothing would show: no need to find the frame
    if (spr < 0 || spr >= sprite_count()) return;
    const Sprite& sp = sprite_get(spr);
    int n = int(sp.frames.size());
    // Wraps frames in both directions. C++ keeps the sign in %, so -1 of 4 frames needs the added
    // n to become 3; frame 5 becomes 1.
    frame = ((frame % n) + n) % n;
    if (s.log_on)
        logf("sprite " + sp.name + " " + std::to_string(frame) + " " + std::to_string(int(std::floor(x))) +
             " " + std::to_string(int(std::floor(y))));
    if (!s.r) return;
    const SpriteFrame& fr = sp.frames[std::size_t(frame)];
    // Fewer pages than the sprites name can be loaded, as after a failed draw_set_renderer; such
    // frames are skipped.
    if (fr.page >= int(s.pages.size())) return;
    SDL_Rect src{fr.x, fr.y, sp.width, sp.height};
    blit(s.pages[std::size_t(fr.page)], src, sp.xorigin, sp.yorigin, x, y, xs, ys, angle, colour, alpha,
         s.state.blend);
}

// A negative frame stands for the instance's own image_index. Fractions are floored, so 2.9 still
// shows frame 2.
static int frame_of(const Instance& self, double frame) {
    return int(std::floor(frame < 0 ? self.image_index : frame));
}

void draw_self(const Instance& self) {
    draw_sprite_raw(self.sprite_index, frame_of(self, -1), self.x, self.y, self.image_xscale,
                    self.image_yscale, self.image_angle, self.image_blend,
                    std::min(self.image_alpha, d().state.alpha));
}

// Takes the draw state's alpha but not its colour: white leaves the sprite's colours as they are.
void draw_sprite(const Instance& self, int spr, double frame, double x, double y) {
    draw_sprite_raw(spr, frame_of(self, frame), x, y, 1, 1, 0, c_white, d().state.alpha);
}

void draw_sprite_ext(const Instance& self, int spr, double frame, double x, double y, double xs, double ys,
                     double angle, Colour colour, double alpha) {
    draw_sprite_raw(spr, frame_of(self, frame), x, y, xs, ys, angle, colour, alpha);
}

// With nothing to draw on and no log, text needs no line breaking at all.
static bool text_skipped() {
    if (d().output || d().log_on) return false;
    ++d().calls;
    return true;
}

void draw_text(double x, double y, const std::string& text) {
    if (!text_skipped()) draw_lines(x, y, split_lines(text), -1, 1, 1, 0);
}
void draw_text_ext(double x, double y, const std::string& text, double sep, double w) {
    if (!text_skipped()) draw_lines(x, y, wrap_lines(text, w), sep, 1, 1, 0);
}
void draw_text_transformed(double x, double y, const std::string& text, double xs, double ys, double angle) {
    if (!text_skipped()) draw_lines(x, y, split_lines(text), -1, xs, ys, angle);
}

double string_width(const std::string& text) { return string_width_ext(text, -1, -1); }
double string_height(const std::string& text) { return string_height_ext(text, -1, -1); }
// The widest line once wrapped, in the current font. The separation has no bearing on width, so
// that argument goes unnamed.
double string_width_ext(const std::string& text, double, double w) {
    int widest = 0;
    for (const auto& l : wrap_lines(text, w)) widest = std::max(widest, font_text_width(d().state.font, l));
    return widest;
}
// Empty text still measures one line high, because wrap_lines returns one empty line for it.
double string_height_ext(const std::string& text, double sep, double w) {
    double lh = sep < 0 ? font_line_height(d().state.font) : sep;
    return double(wrap_lines(text, w).size()) * lh;
}

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    Drawer& s = d();
    ++s.calls;
    if (s.log_on)
        logf("rect " + std::to_string(int(x1)) + " " + std::to_string(int(y1)) + " " +
             std::to_string(int(x2)) + " " + std::to_string(int(y2)) + (outline ? " outline" : " fill"));
    if (!s.r || !s.output) return;
    // Put in order after logging, so the log shows the corners as the caller gave them while the
    // size below comes out positive.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 -= view_x(), x2 -= view_x(), y1 -= view_y(), y2 -= view_y();
    set_draw_colour();
    // Corners are inclusive: the fill covers pixels x1..x2 and y1..y2.
    SDL_FRect r{float(std::floor(x1)), float(std::floor(y1)), float(std::floor(x2) - std::floor(x1) + 1),
                float(std::floor(y2) - std::floor(y1) + 1)};
    if (outline)
        SDL_RenderDrawRectF(s.r, &r);
    else
        SDL_RenderFillRectF(s.r, &r);
}

// Fills or outlines a shape given by its row spans: for each row y, the columns [l, r] it covers.
static void draw_spans(const std::vector<std::pair<int, int>>& spans, int top, bool outline) {
    Drawer& s = d();
    set_draw_colour();
    int ox = int(view_x()), oy = int(view_y());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        auto [l, r] = spans[i];
        // A span with l > r is an empty row, as draw_circle can produce at its edges.
        if (l > r) continue;
        int y = top + int(i) - oy;
        // Drawing the first and last rows whole closes an outline at top and bottom, and keeps the
        // neighbour lookups below inside the list.
        if (!outline || i == 0 || i + 1 == spans.size()) {
            SDL_RenderDrawLine(s.r, l - ox, y, r - ox, y);
            continue;
        }
        // Outline: the row's ends, extended to meet the neighbouring rows' ends.
        int pl = std::min(spans[i - 1].first, spans[i + 1].first),
            pr = std::max(spans[i - 1].second, spans[i + 1].second);
        SDL_RenderDrawLine(s.r, l - ox, y, std::max(l, pl - 1) - ox, y);
        SDL_RenderDrawLine(s.r, std::min(r, pr + 1) - ox, y, r - ox, y);
    }
}

void draw_roundrect_ext(double x1, double y1, double x2, double y2, double rx, double ry, bool outline) {
    Drawer& s = d();
    ++s.calls;
    if (s.log_on)
        logf("roundrect " + std::to_string(int(x1)) + " " + std::to_string(int(y1)) + " " +
             std::to_string(int(x2)) + " " + std::to_string(int(y2)) + (outline ? " outline" : " fill"));
    if (!s.r || !s.output) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int l = int(std::floor(x1)), t = int(std::floor(y1)), r = int(std::floor(x2)), b = int(std::floor(y2));
    // Radii are held to half the size so that opposite corners cannot overlap; a box 12 across
    // with rx 10 gets 6.
    rx = std::min(rx, (r - l) / 2.0);
    ry = std::min(ry, (b - t) / 2.0);
    std::vector<std::pair<int, int>> spans;
    for (int y = t; y <= b; ++y) {
        double dy = 0;
        if (y < t + ry)
            dy = (t + ry) - y - 0.5;
        else if (y > b - ry)
            dy = y - (b - ry) + 0.5;
        double inset = 0;
        // The ellipse gives how far the row draws in from the side. With both radii 10, the top
        // row has dy 9.5, so the inset is 10 - 10 * sqrt(0.0975), about 6.9, rounded to 7. The max
        // keeps the root from a negative number where dy exceeds ry, and ry > 0 guards the
        // division.
        if (dy > 0 && ry > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
        spans.push_back({l + int(std::round(inset)), r - int(std::round(inset))});
    }
    draw_spans(spans, t, outline);
}

void draw_roundrect(double x1, double y1, double x2, double y2, bool outline) {
    draw_roundrect_ext(x1, y1, x2, y2, 10, 10, outline);
}

// An outline is a polygon of circle_precision sides; a fill is worked out row by row and ignores
// the precision.
void draw_circle(double x, double y, double r, bool outline) {
    Drawer& s = d();
    ++s.calls;
    if (s.log_on)
        logf("circle " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
             std::to_string(int(r)) + (outline ? " outline" : " fill"));
    if (!s.r || !s.output || r <= 0) return;
    int prec = s.state.circle_precision;
    if (outline) {
        set_draw_colour();
        std::vector<SDL_FPoint> pts;
        // Runs to prec inclusive: the last point falls on the first again and closes the line.
        for (int i = 0; i <= prec; ++i) {
            double a = 2 * M_PI * i / prec;
            pts.push_back({float(x - view_x() + r * std::cos(a)), float(y - view_y() + r * std::sin(a))});
        }
        SDL_RenderDrawLinesF(s.r, pts.data(), int(pts.size()));
        return;
    }
    std::vector<std::pair<int, int>> spans;
    int top = int(std::floor(y - r)), bottom = int(std::floor(y + r));
    for (int yy = top; yy <= bottom; ++yy) {
        // Measured at the row's middle. For a circle at (10, 10) of radius 2, row 8 has dy -1.5
        // and half about 1.32, covering columns 9 to 10; row 12 has half 0 and gives 10 to 9, an
        // empty span.
        double dy = yy + 0.5 - y;
        double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        spans.push_back({int(std::round(x - half)), int(std::round(x + half)) - 1});
    }
    draw_spans(spans, top, false);
}

void draw_line(double x1, double y1, double x2, double y2) {
    Drawer& s = d();
    ++s.calls;
    if (!s.r || !s.output) return;
    set_draw_colour();
    SDL_RenderDrawLineF(s.r, float(x1 - view_x()), float(y1 - view_y()), float(x2 - view_x()),
                        float(y2 - view_y()));
}

void draw_clear(Colour c) {
    Drawer& s = d();
    if (!s.r || !s.output) return;
    SDL_SetRenderDrawColor(s.r, Uint8(colour_r(c)), Uint8(colour_g(c)), Uint8(colour_b(c)), 255);
    SDL_RenderClear(s.r);
}

// Copies the picture drawn so far into kept_frame for draw_kept_frame. Call it before the frame is
// presented, as SDL does not promise the pixels afterwards. If reading fails, the earlier kept
// picture stays.
void draw_keep_frame() {
    Drawer& s = d();
    if (!s.r || !s.output) return;
    // The picture in the renderer's own pixels (the window may show the view scaled up).
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(s.r, &vp);
    SDL_RenderGetScale(s.r, &sx, &sy);
    // The viewport comes in scaled units: 320 by 240 at scale 2 is read as 640 by 480 pixels.
    const int w = int(std::lround(vp.w * sx)), h = int(std::lround(vp.h * sy));
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
    if (SDL_RenderReadPixels(s.r, nullptr, kNativeFormat, pixels.data(), w * 4) != 0) return;
    int tw = 0, th = 0;
    if (s.kept_frame) SDL_QueryTexture(s.kept_frame, nullptr, nullptr, &tw, &th);
    // The texture is reused while the size stays the same and made anew when it differs.
    if (!s.kept_frame || tw != w || th != h) {
        if (s.kept_frame) SDL_DestroyTexture(s.kept_frame);
        s.kept_frame = SDL_CreateTexture(s.r, kNativeFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    }
    if (s.kept_frame) SDL_UpdateTexture(s.kept_frame, nullptr, pixels.data(), w * 4);
}

void draw_kept_frame(double dim) {
    Drawer& s = d();
    ++s.calls;
    logf("kept_frame");
    if (!s.r || !s.output || !s.kept_frame) return;
    // Dimming multiplies the colours: dim 0.25 gives level 191, and dim 1 gives black. With
    // blending off, the picture replaces what lies beneath.
    const Uint8 level = to_byte(1 - dim);
    SDL_SetTextureColorMod(s.kept_frame, level, level, level);
    SDL_SetTextureBlendMode(s.kept_frame, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(s.r, s.kept_frame, nullptr, nullptr);
}

// Copies w * h pixels from `rgba`, so the caller may free its own, and returns the handle. No
// renderer is needed yet, as the texture is made at the first draw.
int texture_create(int w, int h, const std::uint32_t* rgba) {
    Drawer& s = d();
    CodeTexture ct{w, h, std::vector<std::uint32_t>(rgba, rgba + std::size_t(w) * std::size_t(h)), nullptr};
    s.code_textures.push_back(std::move(ct));
    return int(s.code_textures.size()) - 1;
}

void draw_texture_centred(int tex, double x, double y, double xs, double ys, double angle, Colour colour,
                          double alpha, bool additive) {
    Drawer& s = d();
    ++s.calls;
    // This must precede the lookup below, since it is what checks the handle's range.
    SDL_Texture* t = code_texture(tex);
    if (!t) return;
    const CodeTexture& ct = s.code_textures[std::size_t(tex)];
    SDL_Rect src{0, 0, ct.w, ct.h};
    // The pivot is the image's middle and the position is floored to a whole pixel. Blending
    // follows `additive`, not the draw state.
    blit(t, src, ct.w / 2.0, ct.h / 2.0, std::floor(x), std::floor(y), xs, ys, angle, colour, alpha,
         additive ? bm_add : bm_normal);
}

} // namespace rt

// Parser of the sprite sources. Line based: statements start with a keyword; after `part` and after a
// bare `frame` exactly as many grid rows as the image is tall follow, one character per pixel.
#include "source.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace atlas {

namespace {

// Holds the file name by reference, so the name must outlive the reader. `next` is moved both by
// the statement loop and by the grid reader, which is how grid rows escape being parsed as
// statements.
struct Reader {
    const std::string& file;
    std::vector<std::string> lines;
    size_t next = 0; // index of the next line to read
    std::string where(size_t line_index) const { return file + ":" + std::to_string(line_index + 1); }
};

// Keeps blank lines, so an index plus one is the line number shown in messages. Carriage returns
// and trailing blanks go, since they would otherwise count as pixels in a grid row's width.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    // A last line without a newline still counts, while a final newline adds no empty line.
    if (!cur.empty()) out.push_back(cur);
    for (auto& l : out)
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.pop_back();
    return out;
}

// Splits a statement into words; `#` as a word of its own starts a comment ("#rrggbb" is a colour).
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string s;
    while (in >> s) {
        // A first word starting with `#` makes the whole line a comment, but later only a lone `#`
        // does. Thus `mask box # all` gives two words, and `colour a #df7126` keeps all three.
        if (s[0] == '#' && (w.empty() || s.size() == 1)) break;
        w.push_back(s);
    }
    return w;
}

// The whole word must be a decimal number: `-3` passes, while `3x` and an empty word fail and
// leave `v` alone.
bool to_int(const std::string& s, int& v) {
    char* end = nullptr;
    long x = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    v = int(x);
    return true;
}

// Refuses infinities and NaN, which strtod accepts. Unlike the integer version it writes `v` even
// when it returns false.
bool to_double(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && !*end && std::isfinite(v);
}

// Empty outside a sprite, so messages about parts and colours carry no sprite name.
std::string label(const SpriteDef* s) { return s ? "sprite `" + s->name + "`: " : std::string(); }

} // namespace

// Writes `out` only on success, always with alpha 255.
bool parse_hex(const std::string& s, Rgba& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v = 0;
    for (size_t i = 1; i < 7; i++) {
        char c = s[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        // Each digit shifts the earlier ones up four bits, so `#df7126` ends as 0xdf7126, which
        // splits into 223, 113 and 38 below.
        v = v * 16 + unsigned(d);
    }
    out = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
    return true;
}

const std::vector<Rgba>& db32() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<Rgba> colours = [] {
        const char* hex[] = {"#000000", "#222034", "#45283c", "#663931", "#8f563b", "#df7126", "#d9a066",
                             "#eec39a", "#fbf236", "#99e550", "#6abe30", "#37946e", "#4b692f", "#524b24",
                             "#323c39", "#3f3f74", "#306082", "#5b6ee1", "#639bff", "#5fcde4", "#cbdbfc",
                             "#ffffff", "#9badb7", "#847e87", "#696a6a", "#595652", "#76428a", "#ac3232",
                             "#d95763", "#d77bba", "#8f974a", "#8a6f30"};
        std::vector<Rgba> v;
        for (const char* h : hex) {
            Rgba c;
            parse_hex(h, c);
            v.push_back(c);
        }
        return v;
    }();
    return colours;
}

// Legend, parts and sprites gather in `set` across calls, so a file can use what earlier ones
// defined, and names must be unique over all of them. Everything is resolved as it is read, so
// definitions come before their uses. After an exception `set` keeps whatever was read up to the
// fault.
void parse_source(const std::string& text, const std::string& file, SourceSet& set) {
    Reader rd{file, split_lines(text)};
    // Points into `set.sprites`, whose storage may move when it grows, so it is set anew after
    // each push. It starts null, so a sprite can't continue from one file into the next.
    SpriteDef* cur = nullptr; // the sprite whose statements are being read
    set.legend['.'] = Rgba{};

    // Always throws, and the code after each check relies on that.
    auto fail = [&](size_t line_index, const std::string& msg) {
        throw SourceError(label(cur) + msg + " in " + rd.where(line_index));
    };
    // Reads h grid rows of width w that follow line `at`.
    auto read_grid = [&](size_t at, int w, int h, const std::string& what) {
        Image img(w, h);
        for (int y = 0; y < h; y++) {
            // Rows are taken as raw lines, so a blank line or a comment inside a grid counts as a
            // row and normally fails the width check.
            size_t li = at + 1 + size_t(y);
            if (li >= rd.lines.size())
                fail(at, what + " ends after " + std::to_string(y) + " of " + std::to_string(h) + " rows");
            const std::string& row = rd.lines[li];
            if (int(row.size()) != w)
                fail(li, what + " row " + std::to_string(y) + " has " + std::to_string(row.size()) +
                             " pixels, expected " + std::to_string(w));
            for (int x = 0; x < w; x++) {
                auto it = set.legend.find(row[size_t(x)]);
                if (it == set.legend.end())
                    fail(li, what + " row " + std::to_string(y) + " column " + std::to_string(x) +
                                 ": character '" + row[size_t(x)] + "' is not in the colour legend");
                img.at(x, y) = it->second;
            }
        }
        // Statement reading resumes after the grid: a 3-row grid whose statement is at index 10
        // occupies 11 to 13 and continues at 14.
        rd.next = at + 1 + size_t(h);
        return img;
    };
    // Closes the open sprite, if there is one, once its required statements have been seen. It
    // runs at the next `part`, `sprite` or `picture` and at the end of the file, so a fault is
    // reported at that line.
    auto finish = [&](size_t at) {
        if (!cur) return;
        if (!cur->got_origin) fail(at, "no `origin` given");
        if (!cur->got_mask) fail(at, "no `mask` given");
        if (!cur->got_fps) fail(at, "no `fps` given");
        if (cur->frame_count <= 0) fail(at, "no `frames` count given");
        // Pictures are exempt because their frames are painted after parsing.
        if (cur->generator.empty() && int(cur->frames.size()) != cur->frame_count)
            fail(at, "declares " + std::to_string(cur->frame_count) + " frames but defines " +
                         std::to_string(cur->frames.size()));
        // Sprite statements following a `part` are now refused until another sprite or picture
        // opens.
        cur = nullptr;
    };

    while (rd.next < rd.lines.size()) {
        // Advanced before the statement is handled, so that a grid read by it can move `next`
        // further.
        size_t li = rd.next++;
        auto w = words_of(rd.lines[li]);
        if (w.empty()) continue;
        const std::string& kw = w[0];
        // The count includes the keyword itself.
        auto need = [&](size_t n, const char* usage) {
            if (w.size() != n) fail(li, std::string("expected `") + usage + "`");
        };
        auto num = [&](size_t i) {
            int v = 0;
            if (!to_int(w[i], v)) fail(li, "`" + w[i] + "` is not a whole number");
            return v;
        };
        // Does not close the open sprite, so the legend may also grow between two frames.
        if (kw == "colour") {
            if (w.size() != 3 && w.size() != 4) fail(li, "expected `colour CHAR #rrggbb [ALPHA]`");
            Rgba c;
            if (w[1].size() != 1 || w[1][0] == '.')
                fail(li, "a colour is named by one character other than '.'");
            if (!parse_hex(w[2], c)) fail(li, "`" + w[2] + "` is not a #rrggbb colour");
            bool in_palette = false;
            // Compared while alpha is still 255, as in the palette entries; the optional alpha is
            // applied afterwards, so translucent colours pass too.
            for (const Rgba& p : db32()) in_palette |= p == c;
            if (!in_palette) fail(li, "colour " + w[2] + " is not in the DB32 palette");
            if (w.size() == 4) {
                int a = num(3);
                if (a < 0 || a > 255) fail(li, "alpha must be 0 to 255");
                c.a = uint8_t(a);
            }
            // Repeating an equal definition is accepted, so several files can each state the same
            // legend.
            auto it = set.legend.find(w[1][0]);
            if (it != set.legend.end() && !(it->second == c))
                fail(li, "character '" + w[1] + "' already names another colour");
            set.legend[w[1][0]] = c;
        } else if (kw == "part") {
            finish(li);
            need(4, "part NAME W H");
            int pw = num(2), ph = num(3);
            if (pw <= 0 || ph <= 0) fail(li, "part size must be positive");
            if (set.parts.count(w[1])) fail(li, "part `" + w[1] + "` is defined twice");
            set.parts[w[1]] = read_grid(li, pw, ph, "part `" + w[1] + "`");
        } else if (kw == "sprite" || kw == "picture") {
            finish(li);
            bool pic = kw == "picture";
            if (pic)
                need(5, "picture NAME GENERATOR W H");
            else
                need(4, "sprite NAME W H");
            for (const auto& s : set.sprites)
                if (s.name == w[1])
                    fail(li, "sprite `" + w[1] + "` is already defined in " + s.file + ":" +
                                 std::to_string(s.line));
            SpriteDef d;
            d.name = w[1];
            d.file = file;
            d.line = int(li + 1);
            if (pic) d.generator = w[2];
            d.w = num(pic ? 3 : 2);
            d.h = num(pic ? 4 : 3);
            // Added before the size check so that `cur` is set and the message names the sprite.
            set.sprites.push_back(d);
            cur = &set.sprites.back();
            if (cur->w <= 0 || cur->h <= 0 || cur->w > 2048 || cur->h > 2048)
                fail(li, "size must be 1 to 2048 pixels");
        } else if (!cur) {
            // Every branch below uses `cur` without a null check and depends on this one.
            fail(li, "`" + kw + "` outside a sprite");
        } else if (kw == "origin") {
            need(3, "origin X Y");
            cur->xo = num(1);
            cur->yo = num(2);
            cur->got_origin = true;
        } else if (kw == "fps") {
            need(2, "fps N");
            // Zero is a valid rate; only negative or non-finite values and malformed words are
            // refused.
            if (!to_double(w[1], cur->fps) || cur->fps < 0) fail(li, "`" + w[1] + "` is not a frame rate");
            cur->got_fps = true;
        } else if (kw == "frames") {
            need(2, "frames N");
            cur->frame_count = num(1);
            if (cur->frame_count <= 0) fail(li, "frame count must be positive");
        } else if (kw == "mask") {
            // Recorded apart from `has_mask`, so that `mask none` still satisfies the check for a
            // missing mask.
            cur->got_mask = true;
            if (w.size() == 2 && w[1] == "none") {
                cur->has_mask = false;
            } else if (w.size() == 2 && w[1] == "box") {
                cur->has_mask = true;
                cur->ml = cur->mt = 0;
                // Bounds are inclusive, so a 16x16 image gets 0,0 to 15,15.
                cur->mr = cur->w - 1;
                cur->mb = cur->h - 1;
            } else if (w.size() == 6 && w[1] == "rel") {
                // x from..to, y from..to relative to the origin, as the size tables write them
                if (!cur->got_origin) fail(li, "`mask rel` needs the origin first");
                cur->has_mask = true;
                // The order here is both x values and then both y values, unlike the plain form.
                // With the origin at 8,8, `mask rel -3 2 -4 7` gives left 5, right 10, top 4 and
                // bottom 15.
                cur->ml = cur->xo + num(2);
                cur->mr = cur->xo + num(3);
                cur->mt = cur->yo + num(4);
                cur->mb = cur->yo + num(5);
            } else if (w.size() == 5) {
                cur->has_mask = true;
                cur->ml = num(1);
                cur->mt = num(2);
                cur->mr = num(3);
                cur->mb = num(4);
            } else {
                fail(li, "expected `mask none`, `mask box`, `mask L T R B` or `mask rel X0 X1 Y0 Y1`");
            }
            // Equal bounds are allowed and make a mask one pixel wide or high.
            if (cur->has_mask && (cur->ml > cur->mr || cur->mt > cur->mb || cur->ml < 0 || cur->mt < 0 ||
                                  cur->mr >= cur->w || cur->mb >= cur->h))
                fail(li, "mask " + std::to_string(cur->ml) + "," + std::to_string(cur->mt) + "," +
                             std::to_string(cur->mr) + "," + std::to_string(cur->mb) +
                             " is empty or outside the " + std::to_string(cur->w) + "x" +
                             std::to_string(cur->h) + " image");
        } else if (kw == "param") {
            if (cur->generator.empty()) fail(li, "`param` belongs to pictures");
            if (w.size() < 3) fail(li, "expected `param NAME VALUE...`");
            // Joins the words with single spaces, whatever spacing the source had; a repeated
            // parameter replaces the earlier value.
            std::string v = w[2];
            for (size_t i = 3; i < w.size(); i++) v += " " + w[i];
            cur->params[w[1]] = v;
        } else if (kw == "frame") {
            if (!cur->generator.empty())
                fail(li, "pictures are painted by their generator and take no `frame`");
            // Applies only once `frames` has been read; if that comes later, the comparison on
            // closing the sprite catches a mismatch.
            if (int(cur->frames.size()) >= cur->frame_count && cur->frame_count > 0)
                fail(li, "more frames than the " + std::to_string(cur->frame_count) + " declared");
            std::string what = "frame " + std::to_string(cur->frames.size());
            if (w.size() == 1) {
                cur->frames.push_back(read_grid(li, cur->w, cur->h, what));
            } else if (w.size() == 3 && w[1] == "copy") {
                int k = num(2);
                // Only frames already stored can be copied, so a frame can't refer to itself.
                if (k < 0 || k >= int(cur->frames.size()))
                    fail(li, what + " copies frame " + w[2] + ", which is not defined yet");
                cur->frames.push_back(cur->frames[size_t(k)]);
            } else if (w[1] == "use") {
                // frame use NAME X Y [flip] [use NAME X Y ...]; NAME `@K` is this sprite's frame K
                Image img(cur->w, cur->h);
                size_t i = 1;
                while (i < w.size()) {
                    // Each piece needs `use` and three more words. In `frame use body 0 0 use hat
                    // 4 1 flip` the index goes from 1 to 5, then to 9, and `flip` brings it to 10,
                    // the end.
                    if (w[i] != "use" || i + 3 >= w.size()) fail(li, "expected `use NAME X Y [flip]`");
                    const std::string& name = w[i + 1];
                    int x = num(i + 2), y = num(i + 3);
                    i += 4;
                    bool flip = i < w.size() && w[i] == "flip";
                    if (flip) i++;
                    // A lone `@` is looked up as a part name; with more characters it must be a
                    // frame number.
                    if (name.size() > 1 && name[0] == '@') {
                        int k = 0;
                        if (!to_int(name.substr(1), k) || k < 0 || k >= int(cur->frames.size()))
                            fail(li, what + " uses frame " + name + ", which is not defined yet");
                        Image src = cur->frames[size_t(k)];
                        img.blit(src, x, y, flip);
                    } else {
                        auto it = set.parts.find(name);
                        if (it == set.parts.end())
                            fail(li, what + " uses part `" + name + "`, which is not defined yet");
                        img.blit(it->second, x, y, flip);
                    }
                }
                // Stored only after all pieces are placed in written order, so `@K` can reach
                // earlier frames but not this one.
                cur->frames.push_back(img);
            } else if (w.size() == 4 && w[1] == "outline") {
                // frame outline SPRITE K: a white line one pixel wide round frame K of an earlier
                // sprite of the same size, for the game to tint and draw round it
                const SpriteDef* of = nullptr;
                // The current sprite is already in the list, so its own earlier frames can be
                // outlined too.
                for (const SpriteDef& d : set.sprites)
                    if (d.name == w[2]) of = &d;
                if (!of) fail(li, what + " outlines `" + w[2] + "`, which is not defined yet");
                if (of->w != cur->w || of->h != cur->h) fail(li, what + " outlines a sprite of another size");
                const int k = num(3);
                if (k < 0 || k >= int(of->frames.size()))
                    fail(li, what + " outlines frame " + w[3] + " of `" + w[2] + "`, which it does not have");
                const Image& src = of->frames[size_t(k)];
                Image img(cur->w, cur->h);
                // Marks transparent pixels that touch a visible one sideways or vertically;
                // diagonals don't count. A lone pixel at 5,5 gives 4,5 and 6,5 and 5,4 and 5,6. At
                // the rim this asks `get` for coordinates just outside the image, so `get` has to
                // accept them. Art touching the rim gets no line there, as the result has the same
                // size.
                for (int y = 0; y < img.h; y++)
                    for (int x = 0; x < img.w; x++)
                        if (!src.get(x, y).a && (src.get(x - 1, y).a || src.get(x + 1, y).a ||
                                                 src.get(x, y - 1).a || src.get(x, y + 1).a))
                            img.at(x, y) = Rgba{255, 255, 255, 255};
                cur->frames.push_back(img);
            } else {
                fail(
                    li,
                    "expected `frame`, `frame copy K`, `frame use NAME X Y ...` or `frame outline SPRITE K`");
            }
        } else {
            fail(li, "unknown statement `" + kw + "`");
        }
    }
    // No statement follows the last sprite, so it is closed here and faults point to the last
    // line.
    finish(rd.lines.size() ? rd.lines.size() - 1 : 0);
}

// Works on the raw text without a preprocessor; a header lacking the macro gives an empty list.
std::vector<std::string> read_sprite_names(const std::string& text) {
    std::vector<std::string> names;
    size_t at = text.find("#define NA_SPRITES(X)");
    if (at == std::string::npos) return names;
    size_t end = at;
    // the macro runs until the first line that does not end in a backslash
    while (end < text.size()) {
        size_t nl = text.find('\n', end);
        if (nl == std::string::npos) nl = text.size();
        // Skips blanks and a carriage return at the line end, so a continuation backslash is found
        // in files with either kind of line ending.
        size_t last = nl;
        while (last > end && (text[last - 1] == ' ' || text[last - 1] == '\r')) last--;
        end = nl + 1;
        if (last == 0 || text[last - 1] != '\\') break;
    }
    // clang-format may break a line inside X( ... ): drop every backslash and blank
    std::string body;
    // 21 is the length of the searched `#define` text, so only the macro's body is scanned.
    for (char c : text.substr(at + 21, end - at - 21))
        if (c != '\\' && c != ' ' && c != '\n' && c != '\r' && c != '\t') body += c;
    // With blanks gone, `X(spr_a) \` followed by `X( spr_b )` becomes `X(spr_a)X(spr_b)` and
    // yields both names in order. An entry with no closing bracket ends the scan and keeps the
    // names found so far.
    for (size_t p = body.find("X("); p != std::string::npos; p = body.find("X(", p + 1)) {
        size_t q = body.find(')', p);
        if (q == std::string::npos) break;
        names.push_back(body.substr(p + 2, q - p - 2));
    }
    return names;
}

} // namespace atlas

// Reading music scores: notes, chords, patterns, melodies, instruments and sections.
#include "parse.h"
#include "score.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// The caller must already have checked that the letter is a to g, in either case, because its
// offset from 'a' indexes a seven-entry table.
int pitch_class(char letter) {
    static const int pcs[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    return pcs[std::tolower(letter) - 'a'];
}

} // namespace

int parse_note(const std::string& s, const std::string& where) {
    if (s.empty() || std::tolower(s[0]) < 'a' || std::tolower(s[0]) > 'g')
        throw SourceError(where + ": bad note '" + s + "'");
    int pc = pitch_class(s[0]);
    size_t i = 1;
    // The loop starts after the letter, so in "bb3" only the second b is a flat: 11 - 1 = 10, and
    // 12 * 4 + 10 = 58. The sum is not wrapped, so "cb4" gives 59, the same pitch as "b3".
    for (; i < s.size() && (s[i] == '#' || s[i] == 'b'); ++i) pc += s[i] == '#' ? 1 : -1;
    if (i >= s.size()) throw SourceError(where + ": note '" + s + "' needs an octave");
    return 12 * (int(number(s.substr(i), where)) + 1) + pc;
}

namespace {

Chord parse_chord(const std::string& s, const std::string& where) {
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}},      {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},       {"dim", {0, 3, 6}},
        {"add9", {0, 4, 7, 14}},  {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}},      {"5", {0, 7}},
        {"madd9", {0, 3, 7, 14}}, {"aug", {0, 4, 8}},  {"m9", {0, 3, 7, 10, 14}}, {"9", {0, 4, 7, 10, 14}}};
    if (s.empty() || s[0] < 'A' || s[0] > 'G') throw SourceError(where + ": bad chord '" + s + "'");
    Chord c;
    c.root = pitch_class(s[0]);
    size_t i = 1;
    for (; i < s.size() && (s[i] == '#' || s[i] == 'b'); ++i) c.root += s[i] == '#' ? 1 : -1;
    // Adding 12 first keeps the remainder from going negative: "Cb" is -1 and becomes 11, while
    // "B#" is 12 and becomes 0.
    c.root = (c.root + 12) % 12;
    // What follows the accidentals must match a table key exactly, and nothing left means a major
    // triad. "Bbm7" has root 10 and looks up "m7".
    const auto q = qualities.find(s.substr(i));
    if (q == qualities.end()) throw SourceError(where + ": unknown chord quality in '" + s + "'");
    c.intervals = q->second;
    return c;
}

// Chord tone k (1 = root, counting up through the chord and its octaves) with the root in octave `oct`.
void check_bars(const Pattern& p, bool melody) {
    double in_bar = 0;
    int bar = 1;
    // Compares the summed lengths with `steps`, allowing for rounding because lengths may be
    // fractions. A bar with nothing in it passes, so a melody may open with '|'.
    auto close = [&] {
        if (std::fabs(in_bar - p.steps) > 1e-6 && in_bar > 0)
            throw SourceError(p.where + ": bar " + std::to_string(bar) + " holds " + std::to_string(in_bar) +
                              " steps, not " + std::to_string(p.steps));
        in_bar = 0;
        ++bar;
    };
    for (const auto& t : p.tokens) {
        if (t == "|") {
            close();
            continue;
        }
        const auto colon = t.find(':');
        // In a melody the text after the first ':' is the token's length in steps, and a token
        // without one lasts one step: "c4:3 d4" fills a bar of 4.
        in_bar += melody && colon != std::string::npos ? number(t.substr(colon + 1), p.where) : 1;
    }
    // A last bar with no closing '|' still needs its check; after a closing one the sum is already
    // 0.
    if (in_bar > 0 && melody) close();
}

} // namespace

Score parse_score(const std::string& path) {
    Score s;
    s.path = path;
    std::vector<std::string>* continued = nullptr; // a line starting with '|' continues a pattern
    for (const Line& line : read_lines(path)) {
        const std::string where = path + ":" + std::to_string(line.number);
        const auto& w = line.words;
        const std::string& key = w[0];
        auto arg = [&](size_t i) {
            if (i >= w.size()) throw SourceError(where + ": '" + key + "' needs more values");
            return w[i];
        };
        // The leading '|' is stored with the rest, since it is also the bar separator. This works
        // only directly after a pattern, a melody or another such line, as any other line clears
        // the pointer.
        if (key == "|" && continued) {
            continued->insert(continued->end(), w.begin(), w.end());
            continue;
        }
        continued = nullptr;
        if (key == "tempo")
            s.tempo = number(arg(1), where);
        else if (key == "meter")
            s.meter = int(number(arg(1), where));
        else if (key == "swing")
            s.swing = number(arg(1), where);
        else if (key == "tail")
            s.tail = number(arg(1), where);
        else if (key == "loudness")
            s.loudness = number(arg(1), where);
        else if (key == "peak")
            s.peak = number(arg(1), where);
        else if (key == "loop")
            s.loop_from = arg(1);
        else if (key == "seed")
            s.seed = uint64_t(number(arg(1), where));
        else if (key == "reverb")
            s.room = number(arg(1), where), s.damp = number(arg(2), where);
        else if (key == "key") {
            // parse_note insists on an octave, so one is added and the remainder drops it again:
            // "f#" becomes 66, then 6.
            s.tonic = parse_note(arg(1) + "4", where) % 12;
            s.minor = arg(2) == "minor";
        } else if (key == "inst") {
            Instrument in;
            in.name = arg(1);
            for (size_t i = 2; i < w.size(); ++i) {
                std::string k, v;
                if (!key_value(w[i], k, v) || !set_instrument(in, k, v, where))
                    throw SourceError(where + ": bad instrument setting '" + w[i] + "'");
            }
            s.insts[in.name] = in;
        } else if (key == "arp" || key == "hits" || key == "strum" || key == "mel") {
            Pattern& p = (key == "mel" ? s.melodies : s.patterns)[arg(1)];
            p.steps = int(number(arg(2), where));
            p.where = where;
            // arg(2) above has proved that there are at least three words, so this start is valid
            // even when the line holds no tokens.
            p.tokens.assign(w.begin() + 3, w.end());
            continued = &p.tokens;
        } else if (key == "prog") {
            // A second line with the same name adds bars to the progression. "Am | % | F G |"
            // gives Am, Am again, then F and G; the empty bar opened by the last '|' is erased
            // below.
            auto& bars = s.progs[arg(1)];
            bars.emplace_back();
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "|")
                    bars.emplace_back();
                else if (w[i] == "%")
                    bars.back() = bars[bars.size() - 2];
                else
                    bars.back().push_back(parse_chord(w[i], where));
            }
            std::erase_if(bars, [](const auto& b) { return b.empty(); });
        } else if (key == "section") {
            Section sec;
            sec.name = arg(1);
            sec.bars = int(number(arg(2), where));
            // The default is the tempo read so far, so a later tempo line affects only the
            // sections after it.
            sec.tempo0 = sec.tempo1 = s.tempo;
            for (size_t i = 3; i < w.size(); ++i) {
                std::string k, v;
                if (!key_value(w[i], k, v)) throw SourceError(where + ": expected key=value, got " + w[i]);
                if (k == "prog")
                    sec.prog = v;
                else if (k == "tempo") {
                    const auto gt = v.find('>');
                    sec.tempo0 = number(v.substr(0, gt), where);
                    sec.tempo1 = gt == std::string::npos ? sec.tempo0 : number(v.substr(gt + 1), where);
                } else
                    throw SourceError(where + ": unknown section setting " + k);
            }
            sec.origin = s.sections.size();
            s.sections.push_back(sec);
        } else if (s.insts.count(key) && !s.sections.empty()) {
            // Reached only when the first word is no keyword, so the instrument must be declared
            // earlier in the file under a name that is not one. The part joins the latest section.
            Part p;
            p.inst = key;
            p.kind = arg(1);
            p.where = where;
            for (size_t i = 2; i < w.size(); ++i) {
                std::string k, v;
                if (key_value(w[i], k, v))
                    p.opts[k] = v;
                else
                    p.names.push_back(w[i]);
            }
            if (p.names.empty() && p.kind != "chord")
                throw SourceError(where + ": part needs a pattern name");
            s.sections.back().parts.push_back(p);
        } else
            throw SourceError(where + ": unknown line '" + key + "'");
    }
    // This must come before the '|' tokens are erased below, because they mark the bars, and after
    // the whole file is read, because continuation lines add tokens.
    for (const auto& [name, p] : s.melodies) check_bars(p, true);
    for (auto& [name, p] : s.patterns) {
        std::erase(p.tokens, std::string("|"));
        const size_t n = p.tokens.size(), bar = size_t(p.steps);
        // With 8 steps, 16 tokens make two bars and 4 divide one, but 6 are refused. The test for
        // n == 0 comes first so that bar % n cannot divide by zero.
        if (n == 0 || (n % bar != 0 && bar % n != 0))
            throw SourceError(p.where + ": pattern " + name + " neither fills whole bars nor divides one");
    }
    for (auto& [name, p] : s.melodies) std::erase(p.tokens, std::string("|"));
    if (s.sections.empty()) throw SourceError(path + ": no sections");
    // The loop line may stand before the section it names, so the name can be checked only now.
    if (!s.loop_from.empty() && std::none_of(s.sections.begin(), s.sections.end(),
                                             [&](const Section& sec) { return sec.name == s.loop_from; }))
        throw SourceError(path + ": loop names no section '" + s.loop_from + "'");
    return s;
}

} // namespace synth

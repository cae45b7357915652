// Music scores turned into notes, rendered, given reverb and mastered to a loudness and a peak.
#include "score.h"
#include "dsp.h"
#include "ogg_out.h"
#include "parse.h"
#include "sfx.h"
#include "voice.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kLoopSettle = 4.0;     // seconds into the body before the loop starts
constexpr double kLoopCrossFade = 0.08; // seconds over which the loop's end blends into its start

// Tone k counts from 1 through the chord's intervals and goes on into higher octaves. In a
// three-note chord k = 4 gives i = 0 and up = 1, the first tone an octave higher, and k = 0 gives
// i = 2 and up = -1, the third tone an octave lower. The double modulo keeps i from going
// negative. Root 0 at octave 4 is MIDI 60.
int chord_tone(const Chord& c, int k, int oct) {
    const int n = int(c.intervals.size());
    const int i = ((k - 1) % n + n) % n, up = (k - 1 - i) / n;
    return 12 * (oct + 1) + c.root + c.intervals[size_t(i)] + 12 * up;
}

// Options stay as text until asked for, so a malformed one throws here, naming the part's place in
// the source.
double opt(const Part& p, const std::string& key, double fallback) {
    const auto it = p.opts.find(key);
    return it == p.opts.end() ? fallback : number(it->second, p.where);
}

// Start and end values of "a>b" (or a single value for both).
std::pair<double, double> range_opt(const Part& p, const std::string& key, double fallback) {
    const auto it = p.opts.find(key);
    if (it == p.opts.end()) return {fallback, fallback};
    const auto gt = it->second.find('>');
    const double a = number(it->second.substr(0, gt), p.where);
    return {a, gt == std::string::npos ? a : number(it->second.substr(gt + 1), p.where)};
}

// Turns the sections' parts into one flat list of timed notes. Section start times and beats must
// be set before notes are added. It keeps a reference to the score, and its notes point at the
// score's instruments, so the score must outlive it.
class Arranger {
  public:
    explicit Arranger(const Score& s) : s_(s) {}

    // Seconds at a beat of a section, with the section's tempo moving linearly across it, and swing.
    double time_at(const Section& sec, double beat) const {
        const double frac = beat - std::floor(beat);
        // Swing moves just the beats that fall halfway: with swing 0.2, beat 1.5 sounds at 1.6.
        // The tolerance absorbs rounding in step positions.
        if (std::fabs(frac - 0.5) < 1e-6) beat += s_.swing * 0.5;
        const double total = sec.bars * s_.meter, t0 = sec.tempo0, t1 = sec.tempo1;
        // Equal tempos would divide by zero in the formula below.
        if (std::fabs(t1 - t0) < 1e-9) return sec.start_time + 60 * beat / t0;
        const double bpm = t0 + (t1 - t0) * beat / total;
        // The integral of 60 / bpm over a tempo that moves linearly with the beat. Eight beats
        // going from 120 to 60 take 60 * 8 / -60 * ln(0.5) = 5.55 s, between the 4 s and 8 s of
        // the steady tempos.
        return sec.start_time + 60 * total / (t1 - t0) * std::log(bpm / t0);
    }
    double beat_seconds(const Section& sec, double beat) const {
        const double total = sec.bars * s_.meter;
        return 60 / (sec.tempo0 + (sec.tempo1 - sec.tempo0) * beat / total);
    }

    const Chord& chord_at(const Section& sec, int bar, double beat_in_bar) const {
        const auto it = s_.progs.find(sec.prog);
        if (it == s_.progs.end())
            throw SourceError(s_.path + ": section " + sec.name + " needs a known prog");
        // A progression shorter than the section repeats: with four bars of chords, bar index 5
        // uses entry 1.
        const auto& chords = it->second[size_t(bar) % it->second.size()];
        // The chords of a bar share it equally: with two in a four-beat bar, beat 2 gives 2 / 2 =
        // 1, the second. The bound below guards against rounding past the last.
        const size_t i = size_t(beat_in_bar / (double(s_.meter) / double(chords.size())));
        return chords[std::min(i, chords.size() - 1)];
    }

    int diatonic_shift(int midi, int shift) const {
        static const int major[] = {0, 2, 4, 5, 7, 9, 11}, minor[] = {0, 2, 3, 5, 7, 8, 10};
        const int* scale = s_.minor ? minor : major;
        // Moves a note by scale degrees and keeps its accidental. With tonic 60 in major, 66 lies
        // 1 above degree 3; a shift of 2 leads to degree 5, so the result is 60 + 9 + 1 = 70.
        const int rel = midi - s_.tonic;
        const int oct = int(std::floor(rel / 12.0)), pc = rel - 12 * oct;
        int degree = 6;
        while (scale[degree] > pc) --degree;
        const int accidental = pc - scale[degree];
        // Flooring handles downward shifts: degree 0 shifted by -1 becomes degree 6 of the octave
        // below.
        const int d = degree + shift, o = int(std::floor(d / 7.0));
        return s_.tonic + 12 * (oct + o) + scale[d - 7 * o] + accidental;
    }

    // Notes are seeded by their part and their place in it, so a repeated section sounds the same.
    void begin_part(size_t part) { part_ = part, part_notes_ = 0; }

    void add(const Section& sec, const Part& p, double beat, double beats, double midi, double vel,
             double from) {
        // Places one note, `beat` counted from the section's start. A negative `from` means no
        // slide; otherwise it is the pitch to slide from.
        const Instrument& in = s_.insts.at(p.inst);
        const double delay = opt(p, "delay", 0);
        // Bars are numbered from 1 in the source and `to` is inclusive, so from=3 to=4 becomes the
        // half-open range 2 to 4.
        const int from_bar = int(opt(p, "from", 1)) - 1, to_bar = int(opt(p, "to", sec.bars));
        // Position within the part, 0 at its first beat and nearing 1 at its end; it drives both
        // the fade and the sweep.
        const double pos = (beat / s_.meter - from_bar) / std::max(1, to_bar - from_bar);
        const std::string fade = p.opts.count("fade") ? p.opts.at("fade") : "";
        // The square makes the fade gentle at its quiet end: halfway through, the velocity is a
        // quarter.
        if (fade == "in") vel *= pos * pos;
        if (fade == "out") vel *= (1 - pos) * (1 - pos);
        const auto [c0, c1] = range_opt(p, "sweep", 1);
        Note n;
        n.time = time_at(sec, beat + delay);
        // The length is the difference of two placed times, so swing and tempo changes count. At a
        // steady 120 bpm with swing 0.2, half a beat from beat 0 lasts 0.3 s rather than 0.25 s.
        n.length = time_at(sec, beat + delay + beats) - n.time;
        n.midi = midi + 12 * opt(p, "up", 0) + opt(p, "trans", 0);
        // The slide's origin is transposed exactly like its target, which keeps the interval
        // between them.
        n.from = from < 0 ? -1 : from + 12 * opt(p, "up", 0) + opt(p, "trans", 0);
        n.velocity = vel * db_to_gain(opt(p, "gain", 0));
        // The sweep moves by equal ratios: "4>1" is at 2 halfway through the part.
        n.cut_scale = c0 * std::pow(c1 / c0, std::clamp(pos, 0.0, 1.0));
        n.beat = sec.start_beat + beat;
        n.beat_seconds = beat_seconds(sec, beat);
        n.seed = s_.seed * 1000003 + part_ * 7919 + part_notes_++;
        // With trem at 8 a note longer than 0.1875 s is split into plucks 0.125 s apart,
        // alternating full and 0.7 velocity. A 0.5 s note gives four; none starts with less than
        // half a step left.
        if (in.trem > 0 && n.length > 1.5 / in.trem) { // tremolo: re-pluck through the note
            const double step = 1 / in.trem;
            for (double t = 0; t < n.length - 0.5 * step; t += step) {
                Note r = n;
                r.time = n.time + t;
                r.length = step;
                r.velocity = n.velocity * (std::fmod(t * in.trem, 2.0) < 1 ? 1.0 : 0.7);
                // Varies the seed with the pluck's offset in milliseconds, so the plucks need not
                // repeat the same noise.
                r.seed = n.seed * 31 + uint64_t(t * 1000);
                notes.emplace_back(&in, r);
            }
            return;
        }
        notes.emplace_back(&in, n);
    }

    // One step pattern spread over the part's bars: each token lasts until the next that is not '-'.
    void steps(const Section& sec, const Part& p) {
        const Pattern& pat = lookup(s_.patterns, p.names.at(0), p);
        const int per_bar = pat.steps, oct = int(opt(p, "oct", 3)), notes_in_chord = int(opt(p, "notes", 5));
        const int from_bar = int(opt(p, "from", 1)) - 1, to_bar = int(opt(p, "to", sec.bars));
        const double step = double(s_.meter) / per_bar, ring = opt(p, "ring", 0);
        const size_t cycle = pat.tokens.size();
        for (int bar = from_bar; bar < to_bar; ++bar) {
            for (int j = 0; j < per_bar; ++j) {
                // Tokens are counted from the part's first bar and wrap round, so a pattern may
                // span several bars or repeat within one.
                const std::string& tok = pat.tokens[(size_t(bar - from_bar) * per_bar + j) % cycle];
                if (tok == "." || tok == "-") continue;
                // Holds are counted up to the bar line only, so a '-' that opens a bar extends
                // nothing.
                int holds = 1;
                while (j + holds < per_bar &&
                       pat.tokens[(size_t(bar - from_bar) * per_bar + j + holds) % cycle] == "-")
                    ++holds;
                // `ring` is a minimum length in steps, which lets notes sound over the ones after
                // them. With steps of half a beat, a token and two holds last 1.5 beats, and
                // ring=4 makes that 2.
                const double beat = bar * s_.meter + j * step, beats = std::max(holds * step, ring * step);
                if (p.kind == "hits") {
                    const double vel = tok == "X" ? 1.0 : tok == "o" ? 0.35 : 0.75;
                    add(sec, p, beat, beats, opt(p, "note", 60), vel, -1);
                    continue;
                }
                const Chord& ch = chord_at(sec, bar, j * step);
                if (p.kind == "strum") {
                    const bool up = tok == "u";
                    const double vel = tok == "D" ? 1.0 : up ? 0.6 : 0.8;
                    // The instrument gives the delay between strings in seconds, while add() wants
                    // beats: 0.02 s at 120 bpm is 0.04 beats.
                    const double gap = s_.insts.at(p.inst).strum / beat_seconds(sec, beat);
                    for (int k = 0; k < notes_in_chord; ++k) {
                        // Up-strokes run from the highest tone down, the others from the lowest
                        // up.
                        const int tone = up ? notes_in_chord - k : k + 1;
                        // Later strings are shortened by their delay, so the whole strum ends
                        // together.
                        add(sec, p, beat + k * gap, beats - k * gap, chord_tone(ch, tone, oct), vel, -1);
                    }
                } else { // arp: chord tones joined by '+', '_' an octave down, '\'' an octave up
                    size_t start = 0;
                    while (start <= tok.size()) {
                        // Stopping at the token's end makes the last piece end the loop. After a
                        // trailing '+' an empty piece remains, which number() rejects.
                        const size_t plus = std::min(tok.find('+', start), tok.size());
                        std::string t = tok.substr(start, plus - start);
                        int shift = 0;
                        while (!t.empty() && t[0] == '_') shift -= 12, t.erase(0, 1);
                        while (!t.empty() && t.back() == '\'') shift += 12, t.pop_back();
                        const int k = int(number(t, pat.where));
                        // Tone 0 is a bass note: the chord's first tone an octave below the part's
                        // own.
                        const double midi =
                            k == 0 ? chord_tone(ch, 1, oct - 1) : chord_tone(ch, k, oct) + shift;
                        add(sec, p, beat, beats, midi, 0.8, -1);
                        start = plus + 1;
                    }
                }
            }
        }
    }

    // Sustained chords, one per chord change, notes 1..N of the chord.
    void chords(const Section& sec, const Part& p) {
        const int oct = int(opt(p, "oct", 3)), count = int(opt(p, "notes", 3));
        const int from_bar = int(opt(p, "from", 1)) - 1, to_bar = int(opt(p, "to", sec.bars));
        const auto& prog = s_.progs.at(sec.prog);
        for (int bar = from_bar; bar < to_bar; ++bar) {
            // Bars are counted from the section's start, as in chord_at(), so chord parts and
            // patterns agree on the harmony wherever the part begins.
            const auto& cs = prog[size_t(bar) % prog.size()];
            const double span = double(s_.meter) / double(cs.size());
            for (size_t c = 0; c < cs.size(); ++c)
                for (int k = 1; k <= count; ++k)
                    add(sec, p, bar * s_.meter + double(c) * span, span, chord_tone(cs[c], k, oct), 0.7, -1);
        }
    }

    // Melodies in sequence from the part's first bar, repeated until its last.
    void melody(const Section& sec, const Part& p) {
        const int shift = int(opt(p, "shift", 0));
        const int from_bar = int(opt(p, "from", 1)) - 1, to_bar = int(opt(p, "to", sec.bars));
        const double end = double(to_bar * s_.meter);
        double beat = from_bar * s_.meter;
        double last = -1;
        // Goes round the part's melodies until its bars are full. The small tolerance stops
        // rounding in the added lengths from starting one more note at the very end.
        for (size_t m = 0; beat < end - 1e-9; m = (m + 1) % p.names.size()) {
            const Pattern& mel = lookup(s_.melodies, p.names[m], p);
            const double step = double(s_.meter) / mel.steps;
            const double mel_start = beat;
            for (size_t i = 0; i < mel.tokens.size() && beat < end - 1e-9; ++i) {
                std::string tok = mel.tokens[i];
                double len = 1;
                // "c4:2" lasts two steps; without a colon the length is one.
                if (const auto colon = tok.find(':'); colon != std::string::npos) {
                    len = number(tok.substr(colon + 1), mel.where);
                    tok.resize(colon);
                }
                int holds = 0; // following '-' tokens lengthen the note
                while (i + 1 + holds < mel.tokens.size() && mel.tokens[i + 1 + holds][0] == '-') {
                    const std::string& h = mel.tokens[i + 1 + holds];
                    // A plain '-' adds one step and "-:3" adds three, so "c4:2 - -:3" lasts six.
                    len += h.size() > 2 && h[1] == ':' ? number(h.substr(2), mel.where) : 1;
                    ++holds;
                }
                // The last note is cut at the part's end, though `beat` still advances by the full
                // length, which ends the loops.
                const double beats = std::min(len * step, end - beat);
                // Rests, and a '-' with no note before it, just let time pass.
                if (tok != "r" && tok[0] != '-') {
                    // '~' slides from the previous note, even across a rest or into the next
                    // melody, since `last` lives outside both loops. With no note before it,
                    // `last` is -1 and there is no slide.
                    const bool slide = tok[0] == '~';
                    if (slide) tok.erase(0, 1);
                    double vel = 0.8;
                    if (tok.back() == '!') vel = 1.0, tok.pop_back();
                    if (tok.back() == '?') vel = 0.55, tok.pop_back();
                    size_t start = 0;
                    while (start <= tok.size()) {
                        const size_t plus = std::min(tok.find('+', start), tok.size());
                        int midi = parse_note(tok.substr(start, plus - start), mel.where);
                        if (shift) midi = diatonic_shift(midi, shift);
                        add(sec, p, beat, beats, midi, vel, slide ? last : -1);
                        // The first note of a '+' chord is the one a later slide starts from. It
                        // is kept after the diatonic shift but before "up" and "trans", which
                        // add() applies itself.
                        if (start == 0) last = midi;
                        start = plus + 1;
                    }
                }
                beat += len * step;
                i += size_t(holds);
            }
            // A melody that takes no time would keep the outer loop going for ever.
            if (beat <= mel_start) throw SourceError(mel.where + ": empty melody");
        }
    }

    std::vector<std::pair<const Instrument*, Note>> notes;

  private:
    const Pattern& lookup(const std::map<std::string, Pattern>& m, const std::string& name,
                          const Part& p) const {
        const auto it = m.find(name);
        if (it == m.end()) throw SourceError(p.where + ": no pattern or melody '" + name + "'");
        return it->second;
    }

    const Score& s_;
    size_t part_ = 0, part_notes_ = 0;
};

// Brings the mix to the score's loudness under its peak ceiling; a few rounds, as the limiter takes
// back a little loudness each time.
void master(const Score& s, std::vector<float>& left, std::vector<float>& right) {
    const double ceiling = db_to_gain(s.peak);
    for (int pass = 0; pass < 4; ++pass) {
        // Measured afresh on each pass, because limiting has changed the loudness. A mix 6 dB
        // below the target gets a gain of about 2. The round ends with the limiter, so the ceiling
        // wins where both goals cannot be met.
        const double lufs = loudness_lufs(left, &right);
        if (!std::isfinite(lufs)) return; // silence: nothing to bring up
        const float g = float(db_to_gain(s.loudness - lufs));
        for (auto& v : left) v *= g;
        for (auto& v : right) v *= g;
        limit(left, &right, ceiling);
    }
}

} // namespace

void render_score(const std::string& path, std::vector<float>& left, std::vector<float>& right,
                  LoopPoints& loop) {
    Score s = parse_score(path);
    // A looping track is rendered with its body played twice: the second pass starts with the tails
    // of the body's own end, just as every repeat will sound.
    size_t body = s.sections.size();
    if (!s.loop_from.empty()) {
        body = size_t(std::find_if(s.sections.begin(), s.sections.end(),
                                   [&](const Section& sec) { return sec.name == s.loop_from; }) -
                      s.sections.begin());
        // Copied out first: inserting a vector's own elements into itself is not allowed, as
        // growing it would invalidate the range.
        const std::vector<Section> again(s.sections.begin() + long(body), s.sections.end());
        s.sections.insert(s.sections.end(), again.begin(), again.end());
    }
    // First section of the body's second pass. An intro and two body sections become five, so
    // second = 5 - 4 / 2 = 3. Without a loop this equals the section count and matches nothing
    // below.
    const size_t second = s.sections.size() - (s.sections.size() - body) / 2;
    double time = 0, beat = 0, body_start = 0, second_start = 0;
    for (size_t k = 0; k < s.sections.size(); ++k) {
        Section& sec = s.sections[k];
        // A section starts where the one before it ended. The starts must be settled before the
        // notes are made, because add() reads them.
        sec.start_time = time;
        sec.start_beat = beat;
        if (k == body) body_start = time;
        if (k == second) second_start = time;
        Arranger a(s);
        time = a.time_at(sec, sec.bars * s.meter - 1e-9);
        beat += sec.bars * s.meter;
    }
    Arranger a(s);
    for (const auto& sec : s.sections)
        for (size_t i = 0; i < sec.parts.size(); ++i) {
            const Part& p = sec.parts[i];
            // The repeated sections are copies with the same origin, so both passes of the body
            // get the same seeds. The factor keeps the parts of different sections apart while a
            // section has fewer than 100.
            a.begin_part(sec.origin * 100 + i);
            if (p.kind == "mel")
                a.melody(sec, p);
            else if (p.kind == "chord")
                a.chords(sec, p);
            else if (p.kind == "arp" || p.kind == "hits" || p.kind == "strum")
                a.steps(sec, p);
            else
                throw SourceError(p.where + ": unknown part kind '" + p.kind + "'");
        }
    // One send buffer is shared by the notes, so the reverb runs once over their sum.
    std::vector<float> send;
    for (const auto& [inst, note] : a.notes) render_note(*inst, note, left, right, send);
    add_reverb(send, s.room, s.damp, left, right);
    const bool looping = body < s.sections.size();
    // Sizing both channels to the last section's end plus the tail also makes them equally long,
    // which the loops below rely on.
    const size_t length = size_t((time + s.tail) * kRate);
    left.resize(length), right.resize(length);
    const size_t opening = std::min(length, size_t(0.005 * kRate)); // the first note starts at once: no click
    for (size_t i = 0; i < opening; ++i) {
        const float g = float(i) / float(opening);
        left[i] *= g, right[i] *= g;
    }
    if (!looping) {
        // A track without a loop fades over its last half second, reaching exactly zero on the
        // last sample.
        const size_t fade = std::min(length, size_t(0.5 * kRate));
        for (size_t i = 0; i < fade; ++i) {
            const float g = float(i) / float(fade);
            left[length - 1 - i] *= g * g, right[length - 1 - i] *= g * g;
        }
    }
    // Mastering comes before the loop is cut, so the limiter sees the music on both sides of the
    // seam.
    master(s, left, right);
    loop = {};
    if (!looping) return;
    // The loop starts a few seconds into the body, once the intro's tails have died away, and spans
    // one body. Its last moments cross-fade into the render just before the loop start, so the jump
    // back lands on exactly the sample that follows.
    const size_t start = size_t(std::lrint((body_start + kLoopSettle) * kRate));
    const size_t period = size_t(std::lrint((second_start - body_start) * kRate));
    const size_t end = start + period, xfade = size_t(kLoopCrossFade * kRate);
    // The end lies kLoopSettle into the second pass, so body and tail together must reach that
    // far: a 3 s body with a 0.5 s tail is refused.
    if (period < 2 * xfade || end > length)
        throw SourceError(path + ": the loop's body is too short to repeat");
    for (size_t i = 0; i < xfade; ++i) {
        // The weight climbs from almost 0 to almost 1, so the last sample before `end` is nearly
        // the one before `start`. A weighted mean of two samples under the ceiling stays under it,
        // so no more limiting is needed.
        const float w = (float(i) + 0.5f) / float(xfade);
        const size_t at = end - xfade + i, from = start - xfade + i;
        left[at] = (1 - w) * left[at] + w * left[from];
        right[at] = (1 - w) * right[at] + w * right[from];
    }
    // What follows the loop's end is dropped, so `end` is also the track's length in frames.
    left.resize(end), right.resize(end);
    loop = {int64_t(start), int64_t(end)};
}

} // namespace synth

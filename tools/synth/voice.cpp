// One note of a score instrument: oscillator or string, envelope, filter, pitch moves, pan and
// reverb send; and the reverb the sends feed.
#include "voice.h"

#include "parse.h"

#include <algorithm>
#include <sstream>

namespace synth {
namespace {

// Splits at commas and converts each part, so "5,0.02" gives {5, 0.02}. An empty value gives an
// empty list and a trailing comma adds no element; callers index the result, so the count of
// values matters.
std::vector<double> numbers(const std::string& value, const std::string& where) {
    std::vector<double> out;
    std::stringstream in(value);
    for (std::string part; std::getline(in, part, ',');) out.push_back(number(part, where));
    return out;
}

// Attack, decay to the sustain level, hold to the end of the note, then release to silence.
double envelope(const Instrument& in, double t, double length) {
    // Level while the note is held. The attack is a linear ramp; with attack 0 the branch is never
    // taken, so nothing divides by zero. Since exp(-4.6) is about 0.01, only 1% of the gap between
    // peak and sustain is left once `decay` seconds have passed.
    auto held = [&](double u) {
        if (u < in.attack) return u / in.attack;
        return in.sustain + (1 - in.sustain) * std::exp(-4.6 * (u - in.attack) / in.decay);
    };
    if (t < length) return held(t);
    const double u = std::min((t - length) / in.release, 1.0);
    // Release starts from the level reached at the note's end, so there is no jump at `length`.
    // The factor (1 - u) brings it to exactly zero at u = 1, which the exponential alone would not
    // do.
    return held(length) * std::exp(-3 * u) * (1 - u);
}

// Freeverb-style comb filter with damping in its feedback.
struct Comb {
    // Its size is the delay in samples; it must not be empty, because next() reads buf[pos] first.
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
    float next(float x, float feedback, float damp) {
        const float out = buf[pos];
        // One-pole lowpass on the recirculated signal: a higher `damp` keeps more of the previous
        // value, so highs fade faster than lows with each pass round the loop.
        store = out * (1 - damp) + store * damp;
        buf[pos] = x + store * feedback;
        if (++pos == buf.size()) pos = 0;
        return out;
    }
};

struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
    float next(float x) {
        const float b = buf[pos];
        buf[pos] = x + b * 0.5f;
        if (++pos == buf.size()) pos = 0;
        return b - x;
    }
};

} // namespace

bool set_instrument(Instrument& in, const std::string& key, const std::string& value,
                    const std::string& where) {
    // These two keys take words, so their values must not go through the number parser.
    const bool named = key == "wave" || key == "filter";
    const auto v = named ? std::vector<double>{} : numbers(value, where);
    auto one = [&] { return v.at(0); };
    if (key == "wave") {
        if (!parse_wave(value, in.wave)) throw SourceError(where + ": unknown wave '" + value + "'");
    } else if (key == "filter") {
        in.filter = value == "lp"   ? FilterType::Low
                    : value == "hp" ? FilterType::High
                    : value == "bp" ? FilterType::Band
                                    : throw SourceError(where + ": filter is lp, hp or bp");
    } else if (key == "duty") {
        // Trailing values are optional, and those left out keep what the instrument already has.
        // "0.5,0.25,4" sweeps between 0.5 and 0.25 over 4 beats.
        in.duty = v.at(0);
        if (v.size() > 1) in.duty2 = v[1];
        if (v.size() > 2) in.duty_beats = v[2];
    } else if (key == "vib") {
        in.vib_rate = v.at(0), in.vib_depth = v.at(1);
        if (v.size() > 2) in.vib_delay = v[2];
    } else if (key == "pitch")
        in.pitch_ratio = v.at(0), in.pitch_time = v.at(1);
    else if (key == "click") {
        in.click = v.at(0);
        if (v.size() > 1) in.click_gain = db_to_gain(v[1]);
    } else if (key == "gain")
        in.gain = db_to_gain(one());
    else {
        // Keys that store one plain number. A new one needs only a row here; a key that converts
        // its value (as `gain` does from decibels) or takes several needs its own branch above.
        static const std::pair<const char*, double Instrument::*> fields[] = {
            {"detune", &Instrument::detune},
            {"h2", &Instrument::h2},
            {"h3", &Instrument::h3},
            {"attack", &Instrument::attack},
            {"decay", &Instrument::decay},
            {"sustain", &Instrument::sustain},
            {"release", &Instrument::release},
            {"cut", &Instrument::cut},
            {"q", &Instrument::q},
            {"fenv", &Instrument::fenv},
            {"fixed", &Instrument::fixed},
            {"noise", &Instrument::noise},
            {"lfsr", &Instrument::lfsr_hz},
            {"bright", &Instrument::bright},
            {"fb", &Instrument::feedback},
            {"trem", &Instrument::trem},
            {"glide", &Instrument::glide},
            {"human", &Instrument::human},
            {"pan", &Instrument::pan},
            {"verb", &Instrument::verb},
            {"strum", &Instrument::strum}};
        for (const auto& [name, field] : fields)
            if (key == name) {
                in.*field = one();
                return true;
            }
        return false;
    }
    return true;
}

// Mixes by adding, so notes may overlap and come in any order. `left` and `right` must have equal
// lengths on entry, since only `left` is measured before both are resized.
void render_note(const Instrument& in, const Note& note, std::vector<float>& left, std::vector<float>& right,
                 std::vector<float>& send) {
    // All randomness comes from the note's seed, so the same note renders alike each time. Adding
    // or reordering draws changes the sound of existing scores.
    Rng rng(note.seed);
    const double start = std::max(0.0, note.time + (in.human > 0 ? in.human * rng.white() * 0.5 : 0));
    // A note shorter than its attack is stretched to it, so the release starts from the full peak.
    const double length = std::max(note.length, in.attack);
    size_t frames = size_t((length + in.release) * kRate);
    const size_t first = size_t(start * kRate);
    if (left.size() < first + frames) left.resize(first + frames), right.resize(first + frames);
    if (send.size() < first + frames) send.resize(first + frames);
    const double base = in.fixed > 0 ? in.fixed : midi_to_hz(note.midi);
    const double from = note.from >= 0 ? midi_to_hz(note.from) : base;
    // Maps pan -1..1 to an angle of 0..pi/2 for an equal-power law. The sqrt(2) below makes the
    // centre unity: cos(pi/4) * sqrt(2) = 1, while hard left gives 1.41 and 0.
    const double pan = std::clamp(in.pan, -1.0, 1.0) * 0.25 * kPi + 0.25 * kPi;
    const double amp = in.gain * note.velocity;
    const float gl = float(std::cos(pan) * amp * std::sqrt(2.0)),
                gr = float(std::sin(pan) * amp * std::sqrt(2.0));
    const float gs = float(in.verb * amp);
    Osc osc, osc2, harm2, harm3;
    Lfsr lfsr;
    Brown brown;
    Svf svf;
    Pluck pluck(base, in.bright, in.feedback, rng);
    double click_level = 1;
    for (size_t n = 0; n < frames; ++n) {
        const double t = double(n) / kRate;
        double hz = base;
        // Slides evenly in pitch rather than in Hz: halfway from 220 to 440 Hz it is at 311 Hz.
        if (note.from >= 0 && t < in.glide) hz = from * std::pow(base / from, t / in.glide);
        // The exponent runs from 1 to 0, so a ratio of 4 starts two octaves up and is one octave
        // up at half of pitch_time.
        if (in.pitch_time > 0 && t < in.pitch_time) hz *= std::pow(in.pitch_ratio, 1 - t / in.pitch_time);
        if (in.vib_depth > 0 && t > in.vib_delay) {
            // Vibrato deepens over 0.3 s after its delay instead of starting at full depth.
            const double fade = std::min(1.0, (t - in.vib_delay) / 0.3);
            hz *= 1 + in.vib_depth * fade * std::sin(2 * kPi * in.vib_rate * t);
        }
        double duty = in.duty;
        if (in.duty2 >= 0) {
            // Uses the song position, not the note's own time, so a sweep carries on across
            // successive notes. The triangle below is 0 at cycle 0 and 1 at 0.5: with duty 0.5 and
            // duty2 0.25, cycle 0.25 gives 0.375.
            const double cycle = std::fmod((note.beat + t / note.beat_seconds) / in.duty_beats, 1.0);
            duty += (in.duty2 - in.duty) * (1 - std::fabs(2 * cycle - 1));
        }
        double x;
        switch (in.wave) {
        case Wave::Pluck:
            // The string's pitch was set from `base` at construction; the per-sample `hz` is not
            // passed to it.
            x = pluck.next();
            break;
        case Wave::Noise:
            x = rng.white();
            break;
        case Wave::Brown:
            x = brown.next(rng);
            break;
        case Wave::Lfsr:
            x = lfsr.next(in.lfsr_hz > 0 ? in.lfsr_hz : hz, true);
            break;
        default:
            x = osc.next(in.wave, hz, duty);
            // Halving the sum keeps the level of a single oscillator. Detune is in cents, 1200 to
            // the octave.
            if (in.detune != 0)
                x = 0.5 * (x + osc2.next(in.wave, hz * std::pow(2.0, in.detune / 1200), duty));
            if (in.h2 > 0) x += in.h2 * harm2.next(Wave::Sine, 2 * hz, 0.5);
            if (in.h3 > 0) x += in.h3 * harm3.next(Wave::Sine, 3 * hz, 0.5);
        }
        if (in.noise > 0) x = (1 - in.noise) * x + in.noise * rng.white();
        if (in.click > 0 && t < in.click) {
            x += in.click_gain * rng.white() * click_level;
            click_level = 1 - t / in.click;
        }
        const double env = envelope(in, t, length);
        if (in.filter != FilterType::None) {
            // Coefficients are refreshed every 16 samples to save work, and n = 0 sets them before
            // the first use. With cut 800, fenv 2000, env 0.5 and cut_scale 1 the cutoff is 1800
            // Hz.
            if (n % 16 == 0) svf.set((in.cut + in.fenv * env) * note.cut_scale, in.q);
            x = svf.next(x, in.filter);
        }
        const float s = float(x * env);
        left[first + n] += s * gl;
        right[first + n] += s * gr;
        if (gs > 0) send[first + n] += s * gs;
    }
}

// Run it after the notes have been mixed into `send`. Each channel sums eight parallel combs, then
// passes the sum through four allpasses in series.
void add_reverb(const std::vector<float>& send, double room, double damp, std::vector<float>& left,
                std::vector<float>& right) {
    static const int comb_sizes[] = {1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116};
    static const int allpass_sizes[] = {556, 441, 341, 225};
    // Extra delay samples on the right channel, so the two sides differ although both are fed the
    // same mono signal.
    const int spread = 23;
    std::vector<Comb> combs[2];
    std::vector<Allpass> passes[2];
    for (int c = 0; c < 2; ++c) {
        for (int s : comb_sizes) combs[c].push_back(Comb{std::vector<float>(size_t(s + c * spread)), 0, 0});
        for (int s : allpass_sizes)
            passes[c].push_back(Allpass{std::vector<float>(size_t(s + c * spread)), 0});
    }
    // Room 0..1 gives feedback 0.7..0.98; it must stay below 1 or the combs would never die away.
    const float feedback = float(0.7 + 0.28 * room), d = float(damp * 0.4);
    // Three extra seconds in which the combs get silence and ring out.
    const size_t tail = size_t(3 * kRate);
    if (left.size() < send.size() + tail) left.resize(send.size() + tail), right.resize(send.size() + tail);
    for (size_t i = 0; i < left.size(); ++i) {
        const float x = i < send.size() ? send[i] * 0.015f : 0.0f;
        for (int c = 0; c < 2; ++c) {
            float acc = 0;
            for (auto& comb : combs[c]) acc += comb.next(x, feedback, d);
            for (auto& ap : passes[c]) acc = ap.next(acc);
            (c ? right : left)[i] += acc;
        }
    }
}

} // namespace synth

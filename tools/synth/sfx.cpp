// Sound-effect recipes (.sfx): layers of oscillators or noise, each with its envelope, pitch and
// filter sweeps, modulation and bit-crush, summed at their offsets and normalised to a peak.
#include "sfx.h"

#include "dsp.h"
#include "parse.h"

#include <algorithm>

namespace synth {
namespace {

// Curve points as written ("9k", "1.2k:170ms", "lin"); times are resolved once the layer's length is
// known: an untimed first point is at 0, an untimed last point at the layer's end.
struct CurveWords {
    std::vector<std::string> words;
    std::string where;

    Curve build(double end) const {
        Curve c;
        for (size_t i = 0; i < words.size(); ++i) {
            const std::string& w = words[i];
            if (w == "lin") {
                c.linear = true;
                continue;
            }
            const auto colon = w.find(':');
            const double v = number(w.substr(0, colon), where);
            // With end 0.5, "900 400:0.1 200" gets the times 0, 0.1 and 0.5, and a lone untimed
            // value sits at 0. The first-point test looks at the values collected, so "lin" may
            // lead; the last-point test counts words, so "lin" must not follow an untimed last
            // value.
            double t;
            if (colon != std::string::npos)
                t = number(w.substr(colon + 1), where);
            else if (c.values.empty())
                t = 0;
            else if (i + 1 == words.size())
                t = end;
            else
                throw SourceError(where + ": a middle point needs a time (value:time)");
            c.times.push_back(t);
            c.values.push_back(v);
        }
        return c;
    }
};

struct FilterSetting {
    FilterType type = FilterType::Low;
    CurveWords cutoff;
    double q = 0.707;
};

struct Layer {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    CurveWords freq{{"440"}, ""};
    std::vector<std::pair<double, double>> jumps; // from this time on, pitch times this ratio
    double vib_rate = 0, vib_depth = 0;           // vibrato: Hz, fraction of the pitch
    double fm_rate = 0, fm_depth = 0;             // frequency modulation: Hz, Hz
    double attack = 0, hold = 0, decay = 0.1, curve = 3;
    double start = 0, gain = 1, noise = 0; // offset, linear gain, share of white noise
    std::vector<FilterSetting> filters;
    int crush_bits = 0;
    double crush_rate = 0;
    double bright = 0.5, feedback = 0.996; // plucked strings
};

// Rises linearly, holds at 1, then decays. The factor 1 - u brings the end to exactly 0, where the
// exponential alone would stop short: with curve 3, halfway is exp(-1.5) * 0.5, about 0.11.
// set_property keeps decay at 0.001 or more, so the division is defined.
double envelope(const Layer& l, double t) {
    if (t < l.attack) return t / l.attack;
    t -= l.attack;
    if (t < l.hold) return 1;
    const double u = std::clamp((t - l.hold) / l.decay, 0.0, 1.0);
    return std::exp(-l.curve * u) * (1 - u);
}

// Adds one layer into `out`, which it may lengthen but never shortens, so the layers rendered
// earlier stay in the mix.
void render_layer(const Layer& l, uint64_t seed, std::vector<float>& out) {
    const double len = l.attack + l.hold + l.decay;
    const Curve freq = l.freq.build(len);
    std::vector<Curve> cutoffs;
    for (const auto& f : l.filters) cutoffs.push_back(f.cutoff.build(len));
    std::vector<Svf> svf(l.filters.size());
    // One generator serves the pluck, the noise and the crackle, so adding or reordering a draw
    // changes the random values that follow.
    Rng rng(seed);
    Brown brown;
    Lfsr lfsr;
    Osc osc;
    // Takes the pitch at time 0 only. Jumps, vibrato and fm do not reach a plucked string, since
    // its next() is given no pitch.
    Pluck pluck(freq.at(0), l.bright, l.feedback, rng);
    const size_t first = size_t(l.start * kRate), frames = size_t(len * kRate);
    if (out.size() < first + frames) out.resize(first + frames);
    double held = 0;
    // Starting at 1 makes the crusher take a sample at n = 0 instead of putting out the initial 0.
    double hold_phase = 1;
    double crackle_amp = 0;
    int crackle_left = 0;
    for (size_t n = 0; n < frames; ++n) {
        const double t = double(n) / kRate;
        double hz = freq.at(t);
        // The ratios of the jumps already passed multiply together: 2 at 0.1 s and 1.5 at 0.2 s
        // give three times the pitch from 0.2 s on.
        for (const auto& [when, ratio] : l.jumps)
            if (t >= when) hz *= ratio;
        hz *= 1 + l.vib_depth * std::sin(2 * kPi * l.vib_rate * t);
        // Added after the jumps and vibrato, so its depth in Hz is not scaled by them.
        hz += l.fm_depth * std::sin(2 * kPi * l.fm_rate * t);
        double v;
        switch (l.wave) {
        case Wave::Noise:
            v = rng.white();
            break;
        case Wave::Brown:
            v = brown.next(rng);
            break;
        case Wave::Lfsr:
            v = lfsr.next(hz, true);
            break;
        case Wave::Pluck:
            v = pluck.next();
            break;
        case Wave::Crackle: // random clicks, `freq` of them a second on average
            // A new click restarts the 96-sample fade even while the last one is still sounding.
            if (rng.uniform() < hz / kRate) crackle_amp = 0.4 + 0.6 * rng.uniform(), crackle_left = 96;
            v = crackle_left > 0 ? rng.white() * crackle_amp * crackle_left-- / 96.0 : 0.0;
            break;
        default:
            v = osc.next(l.wave, hz, l.duty);
        }
        if (l.noise > 0) v = (1 - l.noise) * v + l.noise * rng.white();
        for (size_t k = 0; k < svf.size(); ++k) {
            // The test holds at n = 0, so each filter has its cutoff before its first sample. The
            // filters run in series, in the order written.
            if (n % 8 == 0) svf[k].set(cutoffs[k].at(t), l.filters[k].q);
            v = svf[k].next(v, l.filters[k].type);
        }
        if (l.crush_bits > 0) {
            // Four bits give 8 steps per unit, so 0.3 becomes round(2.4) / 8 = 0.25.
            const double steps = std::pow(2.0, l.crush_bits - 1);
            hold_phase += l.crush_rate > 0 ? l.crush_rate / kRate : 1.0;
            if (hold_phase >= 1) {
                // Keeping the fraction holds the average rate when kRate is not a multiple of
                // crush_rate. A rate of 0 adds 1 each time, so every sample is taken and only
                // quantised.
                hold_phase -= std::floor(hold_phase);
                held = std::round(v * steps) / steps;
            }
            v = held;
        }
        // The envelope comes after the crusher, so the fade itself is not cut into steps.
        out[first + n] += float(v * envelope(l, t) * l.gain);
    }
}

void set_property(Layer& l, const Line& line, const std::string& where) {
    const auto& w = line.words;
    const std::string& key = w[0];
    auto arg = [&](size_t i) {
        if (i >= w.size()) throw SourceError(where + ": '" + key + "' needs more values");
        return number(w[i], where);
    };
    // Keeps the words unparsed because a later line may still change the layer's length, and keeps
    // `where` so that an error found in build() names this line.
    auto rest = [&] { return CurveWords{std::vector<std::string>(w.begin() + 1, w.end()), where}; };
    if (key == "wave") {
        if (w.size() < 2 || !parse_wave(w[1], l.wave)) throw SourceError(where + ": unknown wave");
    } else if (key == "duty")
        l.duty = arg(1);
    else if (key == "freq")
        l.freq = rest();
    else if (key == "jump")
        l.jumps.emplace_back(arg(1), arg(2));
    else if (key == "vibrato")
        l.vib_rate = arg(1), l.vib_depth = arg(2);
    else if (key == "fm")
        l.fm_rate = arg(1), l.fm_depth = arg(2);
    else if (key == "attack")
        l.attack = arg(1);
    else if (key == "hold")
        l.hold = arg(1);
    else if (key == "decay")
        l.decay = std::max(arg(1), 0.001);
    else if (key == "curve")
        l.curve = arg(1);
    else if (key == "start")
        l.start = arg(1);
    else if (key == "gain")
        l.gain = db_to_gain(arg(1));
    else if (key == "noise")
        l.noise = arg(1);
    else if (key == "bright")
        l.bright = arg(1);
    else if (key == "feedback")
        l.feedback = arg(1);
    else if (key == "crush")
        l.crush_bits = int(arg(1)), l.crush_rate = w.size() > 2 ? arg(2) : 0;
    else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
        FilterSetting f;
        f.type = key == "lowpass" ? FilterType::Low : key == "highpass" ? FilterType::High : FilterType::Band;
        f.cutoff = rest();
        l.filters.push_back(f);
    } else if (key == "q") {
        // A q line applies to the filter written last before it.
        if (l.filters.empty()) throw SourceError(where + ": 'q' before any filter");
        l.filters.back().q = arg(1);
    } else
        throw SourceError(where + ": unknown setting '" + key + "'");
}

} // namespace

std::vector<float> render_sfx(const std::string& path) {
    double length = -1, peak_db = -1;
    uint64_t seed = 1;
    std::vector<Layer> layers;
    // length, peak and seed are tested before the layer settings, so they apply to the whole
    // effect even when written below a layer line.
    for (const Line& line : read_lines(path)) {
        const std::string where = path + ":" + std::to_string(line.number);
        const std::string& key = line.words[0];
        if (key == "layer")
            layers.emplace_back();
        else if (key == "length")
            length = number(line.words.at(1), where);
        else if (key == "peak")
            peak_db = number(line.words.at(1), where);
        else if (key == "seed")
            seed = uint64_t(number(line.words.at(1), where));
        else if (layers.empty())
            throw SourceError(where + ": '" + key + "' outside a layer");
        else
            set_property(layers.back(), line, where);
    }
    if (layers.empty()) throw SourceError(path + ": no layers");
    std::vector<float> out;
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i].attack = std::max(layers[i].attack, 0.0003); // never step from silence to full
        // Each layer gets its own repeatable seed: seed 2 gives 2000, 2001 and so on. Inserting a
        // layer shifts the seeds of those after it.
        render_layer(layers[i], seed * 1000 + i, out);
    }
    // Cuts the sound or pads it with silence; without a length line the -1 leaves it as rendered.
    if (length > 0) out.resize(size_t(length * kRate));
    // A short fade at the end so a tail cut by `length` ends at zero.
    const size_t fade = std::min(out.size(), size_t(0.002 * kRate));
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
    // Measured after the cut and fade, so only what is kept sets the level. Silence has peak 0 and
    // is left alone, which avoids dividing by zero.
    const double peak = peak_of(out);
    if (peak > 0)
        for (auto& v : out) v = float(v * db_to_gain(peak_db) / peak);
    return out;
}

} // namespace synth

// Oscillators, filters, strings, curves, loudness, limiting and WAV writing for the synthesiser.
#include "dsp.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <new>

namespace synth {
namespace {

// Band-limited step correction for a discontinuity at phase 0 (t in [0, 1), dt = phase step).
double polyblep(double t, double dt) {
    // Just after the jump this runs from -1 at t = 0 to 0 at t = dt, and just before it from 0 up
    // to 1, as two parabolas. With dt at 0 neither branch is taken, so there is no division by
    // zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

bool parse_wave(const std::string& name, Wave& wave) {
    // Several names share one wave. An unknown name returns false and leaves `wave` as it was.
    static const std::pair<const char*, Wave> names[] = {
        {"sine", Wave::Sine},      {"square", Wave::Square},     {"pulse", Wave::Square},
        {"saw", Wave::Saw},        {"triangle", Wave::Triangle}, {"tri", Wave::Triangle},
        {"tri4", Wave::Triangle4}, {"noise", Wave::Noise},       {"white", Wave::Noise},
        {"brown", Wave::Brown},    {"lfsr", Wave::Lfsr},         {"pluck", Wave::Pluck},
        {"crackle", Wave::Crackle}};
    for (const auto& [n, w] : names)
        if (name == n) {
            wave = w;
            return true;
        }
    return false;
}

double Osc::next(Wave wave, double hz, double duty) {
    // Capping the step at half a cycle lets the single subtraction at the end bring the phase back
    // into [0, 1). A negative pitch holds the phase still.
    const double dt = std::clamp(hz / kRate, 0.0, 0.5);
    double v = 0;
    switch (wave) {
    case Wave::Sine:
        v = std::sin(2 * kPi * phase);
        break;
    case Wave::Saw:
        // The saw drops at the wrap, so the correction is subtracted: at phase 0 the bare value -1
        // becomes -1 + 1 = 0, the middle of the jump.
        v = 2 * phase - 1 - polyblep(phase, dt);
        break;
    case Wave::Square: {
        duty = std::clamp(duty, 0.01, 0.99);
        v = phase < duty ? 1.0 : -1.0;
        v += polyblep(phase, dt);
        // The falling edge sits at phase = duty, so the phase is shifted to put that edge at 0,
        // where polyblep expects it: duty 0.25 and phase 0.25 give fmod(1.0, 1.0) = 0.
        v -= polyblep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        v -= 2 * duty - 1; // no DC offset, so narrow pulses sit centred like wide ones
        break;
    }
    case Wave::Triangle:
        v = 4 * std::fabs(phase - 0.5) - 1;
        break;
    case Wave::Triangle4:
        // The triangle's 0 to 2 range becomes 0 to 15 before rounding, which gives 16 levels, and
        // is then scaled back to -1 to 1.
        v = std::round((4 * std::fabs(phase - 0.5)) * 7.5) / 7.5 - 1;
        break;
    // Waves without a case here give 0, though the phase still advances.
    default:
        break;
    }
    phase += dt;
    if (phase >= 1) phase -= 1;
    return v;
}

// Computes coefficients only and leaves the two integrator states alone, so the cutoff can move in
// mid-sound. The cutoff stays below half the sample rate, where the tangent would blow up, and the
// floor on q avoids dividing by zero.
void Svf::set(double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    g_ = std::tan(kPi * hz / kRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

double Svf::next(double x, FilterType type) {
    // Solves the feedback loop directly for this sample: v1 is the band output, v2 the low one,
    // and high is what remains of x after k * v1 and v2. The states are updated whatever the type,
    // so a change of type carries on from the same state.
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (type) {
    case FilterType::Low:
        return v2;
    case FilterType::High:
        return x - k_ * v1 - v2;
    case FilterType::Band:
        return v1;
    default:
        return x;
    }
}

Pluck::Pluck(double hz, double bright, double feedback, Rng& rng) : feedback_(feedback) {
    // The loop's delay must equal one period: n whole samples in the line, half a sample from the
    // averaging in next(), and d from the allpass. At 440 Hz the period is 109.09, so n is 108 and
    // d is 0.59.
    const double period = kRate / std::clamp(hz, 20.0, 8000.0);
    const size_t n = std::max<size_t>(2, size_t(period - 0.5));
    const double d = std::clamp(period - double(n) - 0.5, 0.05, 1.0);
    frac_ = (1 - d) / (1 + d); // allpass coefficient that tunes the fractional part of the period
    line_.resize(n);
    // One-pole low-pass coefficient for the burst: 1 leaves the noise unfiltered, and bright 0.5
    // gives 0.25. The floor keeps some signal coming through.
    const double a = std::clamp(bright * bright, 0.02, 1.0);
    double lp = 0, mean = 0, peak = 1e-9;
    for (auto& s : line_) {
        lp += a * (rng.white() - lp);
        s = lp;
        mean += lp;
    }
    mean /= double(n);
    // The mean goes because the averaging in next() passes a constant offset undiminished, so it
    // would fade by the feedback alone. The peak is taken after that subtraction, and its tiny
    // starting value avoids a division by zero.
    for (auto& s : line_) peak = std::max(peak, std::fabs(s -= mean));
    for (auto& s : line_) s /= peak;
}

double Pluck::next() {
    // The stored sample goes out unchanged, while its averaged, allpassed and damped version takes
    // its place for the next trip round the line. High partials therefore fade faster than low
    // ones.
    const double out = line_[pos_];
    const double avg = 0.5 * (out + last_);
    last_ = out;
    const double y = frac_ * avg + ap_state_;
    ap_state_ = avg - frac_ * y;
    line_[pos_] = feedback_ * y;
    if (++pos_ == line_.size()) pos_ = 0;
    return out;
}

double Curve::at(double t) const {
    if (values.empty()) return 0;
    // Times must ascend and pair up with the values. Outside them the first or last value holds.
    // Two points at one time make a step: that instant gives the earlier value, and anything later
    // starts from the second.
    if (t <= times.front()) return values.front();
    for (size_t i = 1; i < times.size(); ++i) {
        if (t > times[i]) continue;
        const double span = times[i] - times[i - 1];
        const double u = span > 0 ? (t - times[i - 1]) / span : 1.0;
        const double a = values[i - 1], b = values[i];
        if (linear || a <= 0 || b <= 0) return a + (b - a) * u;
        return a * std::pow(b / a, u);
    }
    return values.back();
}

double loudness_lufs(const std::vector<float>& left, const std::vector<float>* right) {
    const unsigned channels = right ? 2 : 1;
    ebur128_state* meter = ebur128_init(channels, unsigned(kRate), EBUR128_MODE_I);
    if (!meter) throw std::bad_alloc();
    // Fed a second at a time, so a whole track is never copied interleaved.
    std::vector<float> frames;
    for (size_t start = 0; start < left.size(); start += size_t(kRate)) {
        // The last chunk may be shorter. `right`, when given, must hold at least as many samples
        // as `left`.
        const size_t n = std::min(left.size() - start, size_t(kRate));
        frames.resize(n * channels);
        for (size_t i = 0; i < n; ++i) {
            frames[i * channels] = left[start + i];
            if (right) frames[i * channels + 1] = (*right)[start + i];
        }
        ebur128_add_frames_float(meter, frames.data(), n);
    }
    double lufs = -HUGE_VAL;
    const int status = ebur128_loudness_global(meter, &lufs);
    ebur128_destroy(&meter);
    if (status != EBUR128_SUCCESS) throw std::bad_alloc(); // the meter's only failure is memory
    return lufs;
}

void limit(std::vector<float>& left, std::vector<float>* right, double ceiling) {
    const size_t n = left.size();
    const int w = int(0.003 * kRate);
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) {
        // The louder channel decides, and one gain serves both, so the stereo balance does not
        // shift. A peak of 2.0 under a ceiling of 0.9 needs 0.45.
        double a = std::fabs(left[i]);
        if (right) a = std::max(a, double(std::fabs((*right)[i])));
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    // Minimum over a window of +-w, then recovery at about 80 ms, then a box average of width w:
    // every averaged gain stays below the need of the sample it is applied to.
    std::vector<double> m(n);
    // Indices whose needs rise from front to back, so the front is the window's minimum. An index
    // enters and leaves at most once, which keeps the work linear in n.
    std::deque<size_t> q;
    for (size_t i = 0; i < n + size_t(w); ++i) {
        if (i < n) {
            while (!q.empty() && need[q.back()] >= need[i]) q.pop_back();
            q.push_back(i);
        }
        if (i < size_t(w)) continue;
        // The centre trails the newest sample by w, so the window runs from c - w to c + w. The
        // loop goes w past the end to reach the last centres.
        const size_t c = i - size_t(w);
        while (q.front() + 2 * size_t(w) < i) q.pop_front();
        m[c] = need[q.front()];
    }
    const double recover = 1.0 - std::exp(-1.0 / (0.08 * kRate));
    double r = 1.0;
    // The gain drops at once to what is needed and climbs back gradually, without passing the
    // window's minimum.
    for (size_t i = 0; i < n; ++i) m[i] = r = std::min(m[i], r + (1.0 - r) * recover);
    // Samples beyond the ends count as gain 1; the final clamp covers those edges.
    double sum = double(w);
    std::vector<double> g(n);
    const size_t half = size_t(w / 2);
    auto at = [&](size_t i) { return i < n ? m[i] : 1.0; };
    for (size_t i = 0; i < half; ++i) sum += at(i) - 1.0;
    for (size_t c = 0; c < n; ++c) {
        // Running sum of w gains: one enters, the one w places behind leaves. With w = 144 it
        // spans c - 71 to c + 72, inside the minimum's window.
        sum += at(c + half) - (c + half >= size_t(w) ? at(c + half - size_t(w)) : 1.0);
        g[c] = sum / w;
    }
    for (size_t i = 0; i < n; ++i) {
        left[i] = float(std::clamp(left[i] * g[i], -ceiling, ceiling));
        if (right) (*right)[i] = float(std::clamp((*right)[i] * g[i], -ceiling, ceiling));
    }
}

double peak_of(const std::vector<float>& buf) {
    double p = 0;
    for (float v : buf) p = std::max(p, double(std::fabs(v)));
    return p;
}

bool write_wav(const std::string& path, const std::vector<float>& left, const std::vector<float>* right) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const int ch = right ? 2 : 1;
    const uint32_t data = uint32_t(left.size() * ch * 2);
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint32_t v) {
        unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own field and the tag before it, so it is the remaining 36
    // header bytes plus the samples.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16), u16(1), u16(uint32_t(ch)), u32(uint32_t(kRate)), u32(uint32_t(kRate) * ch * 2), u16(ch * 2),
        u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    std::vector<unsigned char> out(left.size() * ch * 2);
    size_t k = 0;
    for (size_t i = 0; i < left.size(); ++i)
        for (int c = 0; c < ch; ++c) {
            const float v = c == 0 ? left[i] : (*right)[i];
            // Clamping before the conversion stops a sample beyond full scale from wrapping round
            // to the opposite sign.
            const int s = int(std::lrint(std::clamp(v * 32767.0f, -32768.0f, 32767.0f)));
            out[k++] = uint8_t(s & 0xFF);
            out[k++] = uint8_t((s >> 8) & 0xFF);
        }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The file is closed even after a short write, and closing can itself fail, as buffered bytes
    // go out then.
    return std::fclose(f) == 0 && ok;
}

} // namespace synth

// Building blocks of the synthesiser: noise, band-limited oscillators, a state-variable filter,
// Karplus-Strong strings, breakpoint curves, mastering and WAV output.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

inline constexpr double kRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;

inline double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }
inline double midi_to_hz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Deterministic noise: the same seed always gives the same sounds.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { next(); }
    uint64_t next() {
        s_ ^= s_ >> 12, s_ ^= s_ << 25, s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return double(next() >> 11) / double(1ull << 53); } // [0, 1)
    double white() { return 2.0 * uniform() - 1.0; }                       // [-1, 1)

  private:
    uint64_t s_;
};

// Brown (red) noise: leaky integral of white noise, scaled to about unit peak.
class Brown {
  public:
    double next(Rng& rng) {
        v_ = 0.995 * v_ + 0.09 * rng.white();
        return v_;
    }

  private:
    double v_ = 0;
};

// Short-period noise of an old console's sound chip: a 15-bit LFSR clocked at `hz`.
class Lfsr {
  public:
    double next(double hz, bool short_mode) {
        phase_ += hz / kRate;
        while (phase_ >= 1) {
            phase_ -= 1;
            const int tap = short_mode ? 6 : 1;
            const int bit = (reg_ ^ (reg_ >> tap)) & 1;
            reg_ = (reg_ >> 1) | (bit << 14);
        }
        return (reg_ & 1) ? 1.0 : -1.0;
    }

  private:
    int reg_ = 1;
    double phase_ = 0;
};

enum class Wave { Sine, Square, Saw, Triangle, Triangle4, Noise, Brown, Lfsr, Pluck, Crackle };
bool parse_wave(const std::string& name, Wave& wave);

// One oscillator; square and saw are band-limited with polyBLEP so high sweeps stay clean.
class Osc {
  public:
    double next(Wave wave, double hz, double duty);
    double phase = 0;
};

// Zero-delay-feedback state-variable filter (low, high and band outputs of one structure).
enum class FilterType { None, Low, High, Band };
class Svf {
  public:
    void set(double hz, double q);
    double next(double x, FilterType type);

  private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Karplus-Strong plucked string: a burst of filtered noise circulating in a delay line of one period.
class Pluck {
  public:
    // `bright` 0..1 sets how much of the burst's top end survives; `feedback` how long it rings.
    Pluck(double hz, double bright, double feedback, Rng& rng);
    double next();
    void damp(double feedback) { feedback_ = feedback; } // note off: ring down faster

  private:
    std::vector<double> line_;
    size_t pos_ = 0;
    double frac_ = 0, feedback_, last_ = 0, ap_state_ = 0;
};

// A curve through (time, value) points, exponential between positive values unless `linear`.
struct Curve {
    std::vector<double> times, values;
    bool linear = false;
    bool empty() const { return values.empty(); }
    double at(double t) const;
};

// Integrated loudness (EBU R128, measured by libebur128) of a stereo or mono buffer, in LUFS;
// -infinity for silence or anything shorter than one 400 ms block.
double loudness_lufs(const std::vector<float>& left, const std::vector<float>* right);
// Look-ahead peak limiter: no sample above `ceiling` (linear), gain changes smoothed over ~3 ms.
void limit(std::vector<float>& left, std::vector<float>* right, double ceiling);
double peak_of(const std::vector<float>& buf);

bool write_wav(const std::string& path, const std::vector<float>& left, const std::vector<float>* right);

} // namespace synth

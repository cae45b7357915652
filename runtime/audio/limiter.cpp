// A soft-knee peak limiter without look-ahead, so the mix keeps its timing to the sample.
#include "audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// The envelope eases down by this factor a frame: a 100 ms release, slow enough not to follow the
// waves of a bass note, quick enough to let the music back up after a shot.
const float kRelease = float(std::exp(-1.0 / (0.100 * 48000)));

// The level the curve gives an envelope above the knee: slope 1 at the knee, bending towards the
// ceiling, which it only approaches.
float gain_for(float envelope) {
    constexpr float knee = Limiter::kKnee, room = Limiter::kCeiling - Limiter::kKnee;
    if (envelope <= knee) return 1;
    const float out = knee + room * (1 - std::exp(-(envelope - knee) / room));
    return out / envelope;
}

} // namespace

void Limiter::process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        envelope_ = std::max(peak, envelope_ * kRelease);
        if (envelope_ <= kKnee) continue;
        const float g = gain_for(envelope_);
        l *= g, r *= g;
    }
}

} // namespace rt

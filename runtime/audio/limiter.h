// The master limiter on the whole mix: transparent below a knee, then a soft curve that never lets
// the sum reach full scale, however many sounds pile up.
#pragma once

namespace rt {

class Limiter {
  public:
    // Levels are in 16-bit sample units. Below `knee` nothing changes; above it, loud passages bend
    // smoothly towards `ceiling` and never pass it.
    static constexpr float kKnee = 0.708f * 32767;   // -3 dBFS
    static constexpr float kCeiling = 0.89f * 32767; // -1 dBFS

    // Limits interleaved stereo frames in place; the two channels share one gain, so the image holds.
    void process(float* stereo, int frames);
    void reset() { envelope_ = 0; }

  private:
    float envelope_ = 0; // peak level, jumping up at once and easing down over about 100 ms
};

} // namespace rt

// Frame pacing for a window: the game steps 60 times a second of real time, and when drawing cannot
// keep up, frames are dropped (their steps run, their pixels are skipped) up to a bound.
#pragma once

#include <string>

namespace rt {

class FramePacer {
  public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    // At most this many frames in a row go undrawn, so at least 10 are drawn every second of play.
    // Past that the game slows down rather than show a picture that hardly moves.
    static constexpr int kMaxDropped = 5;

    struct Decision {
        bool run = false;  // a step is due now
        bool draw = false; // and its frame is drawn (else only its pixels are skipped)
        double wait = 0;   // when no step is due: seconds until the next one is
    };
    // Asked with the time now (seconds on any steady clock) before each step; a step asked for is
    // taken to run at once.
    Decision next(double now);
    // A step whose frame must be drawn whatever the pacing says (a screenshot) counts as drawn.
    void drawn_anyway() { dropped_ = 0; }

  private:
    bool started_ = false;
    double last_ = 0;   // the time of the previous question
    double behind_ = 0; // real time not yet stepped through
    int dropped_ = 0;   // frames dropped in a row
};

// What a run did against real time, for --frame-stats: steps, frames drawn, and the CPU time the
// process took, from the first step counted to the summary.
class PacedRun {
  public:
    void count(bool drawn);
    std::string summary() const;

  private:
    long long steps_ = 0, drawn_ = 0;
    double start_ = 0, start_cpu_ = 0;
};

// Seconds on the steady clock, and sleeping for a while (both for the real loop).
double pacer_clock();
void pacer_sleep(double seconds);

} // namespace rt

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
    // The next question is taken as the first: nothing of the time before it is owed.
    void restart() { started_ = false; }
    // For a host that asks once a display frame (a browser page), whatever the display's rate. A
    // frame that lasts a whole number of half steps (a 30, 60 or 120 Hz display), give or take the
    // jitter of when the host asks, counts as exactly that, so such a display shows one step every
    // frame (at 60 Hz) or every other (at 120); what the frames were off by is kept apart and let in
    // half a step at a time, so the steps still follow real time. And after a gap longer than
    // dropped frames could make up (a hidden tab, a stalled machine), the game goes on from where it
    // was, as at the start, instead of catching up.
    void pace_display_frames() { display_ = true; }
    static constexpr double kDisplayJitter = 0.0005;

  private:
    double display_time(double elapsed);
    bool started_ = false;
    double last_ = 0;   // the time of the previous question
    double behind_ = 0; // real time not yet stepped through
    int dropped_ = 0;   // frames dropped in a row
    bool display_ = false;
    double drift_ = 0; // display frames' time not yet counted in behind_
};

// What a run did against real time, for --frame-stats: steps, frames drawn and the CPU time the
// process took, for the whole run and for each stretch of ten seconds of play (600 steps), so that
// day and night can be told apart in one run; and the longest a step took (with its frame drawn and
// shown) and how many took longer than a step's time, in real time and in CPU time: the two tell
// slow frames from a busy machine.
class PacedRun {
  public:
    static constexpr long long kStretch = 600;
    // Counts one step that took `busy` seconds of real time and `busy_cpu` of the process's CPU
    // time; true when it completed a stretch.
    bool count(bool drawn, double busy = 0, double busy_cpu = 0);
    std::string stretch_summary() const; // the stretch just completed
    std::string summary() const;         // everything so far

  private:
    struct Tally {
        long long first = 0, steps = 0, drawn = 0, over = 0, over_cpu = 0;
        double start = 0, start_cpu = 0, longest = 0, longest_cpu = 0;
    };
    static std::string describe(const Tally& t, double end, double end_cpu);
    Tally total_, stretch_, last_stretch_;
    double last_end_ = 0, last_end_cpu_ = 0;
};

// Seconds on the steady clock, the CPU time the process has taken, and sleeping for a while (all
// for the real loop).
double pacer_clock();
double pacer_cpu_clock();
void pacer_sleep(double seconds);

} // namespace rt

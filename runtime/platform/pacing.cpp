// The pacing of steps against real time, and the clock it is measured by.
#include "platform/pacing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/system.h"

namespace rt {

FramePacer::Decision FramePacer::next(double now) {
    if (started_ && display_ && now - last_ > kMaxDropped * kStepSeconds) started_ = false;
    if (!started_) {
        // The first step runs at once.
        started_ = true;
        last_ = now;
        behind_ = kStepSeconds;
        drift_ = 0;
    }
    behind_ += display_ ? display_time(now - last_) : now - last_;
    last_ = now;
    // After a stall (a busy machine, a window being dragged) catch up only as far as dropped frames
    // allow; the rest of the time is let go, so the game never races ahead in a burst.
    behind_ = std::min(behind_, (kMaxDropped + 1) * kStepSeconds);
    Decision d;
    // A step is due when the time owed is a step, give or take a rounding error; waiting for the
    // last nanosecond would spin.
    constexpr double kSlack = 1e-9;
    if (behind_ < kStepSeconds - kSlack) {
        d.wait = kStepSeconds - behind_;
        return d;
    }
    behind_ = std::max(0.0, behind_ - kStepSeconds);
    d.run = true;
    // Drop this frame only while another step is due straight after it.
    d.draw = behind_ < kStepSeconds - kSlack || dropped_ >= kMaxDropped;
    dropped_ = d.draw ? 0 : dropped_ + 1;
    return d;
}

double FramePacer::display_time(double elapsed) {
    constexpr double kHalf = kStepSeconds / 2;
    const double halves = std::round(elapsed / kHalf);
    if (halves >= 1 && std::abs(elapsed - halves * kHalf) < kDisplayJitter) {
        drift_ += elapsed - halves * kHalf;
        elapsed = halves * kHalf;
    }
    if (std::abs(drift_) >= kHalf) elapsed += drift_, drift_ = 0;
    return elapsed;
}

bool PacedRun::count(bool drawn, double busy, double busy_cpu) {
    const long long step = total_.steps + 1;
    for (Tally* t : {&total_, &stretch_}) {
        if (t->steps == 0) *t = {step, 0, 0, 0, 0, pacer_clock(), pacer_cpu_clock(), 0, 0};
        ++t->steps;
        t->drawn += drawn;
        t->over += busy > FramePacer::kStepSeconds;
        t->over_cpu += busy_cpu > FramePacer::kStepSeconds;
        if (busy > t->longest) t->longest = busy, t->longest_cpu = busy_cpu;
    }
    if (stretch_.steps < kStretch) return false;
    last_stretch_ = stretch_;
    last_end_ = pacer_clock(), last_end_cpu_ = pacer_cpu_clock();
    stretch_ = {};
    return true;
}

std::string PacedRun::describe(const Tally& t, double end, double end_cpu) {
    const double wall = t.steps ? end - t.start : 0, cpu = t.steps ? end_cpu - t.start_cpu : 0;
    const double per = wall > 0 ? 1 / wall : 0;
    char line[400];
    std::snprintf(
        line, sizeof line,
        "frame stats, steps %lld-%lld: %.2f s, %.1f steps and %.1f frames drawn per second, %lld of "
        "%lld dropped, CPU %.2f s (%.0f %% of one core), longest step %.1f ms (%.1f ms of CPU), %lld over "
        "%.1f ms (%lld by CPU time)",
        t.first, t.first + t.steps - 1, wall, double(t.steps) * per, double(t.drawn) * per, t.steps - t.drawn,
        t.steps, cpu, wall > 0 ? 100 * cpu / wall : 0.0, 1000 * t.longest, 1000 * t.longest_cpu, t.over,
        1000 * FramePacer::kStepSeconds, t.over_cpu);
    return line;
}

std::string PacedRun::stretch_summary() const { return describe(last_stretch_, last_end_, last_end_cpu_); }
std::string PacedRun::summary() const { return describe(total_, pacer_clock(), pacer_cpu_clock()); }

double pacer_cpu_clock() { return sys_cpu_seconds(); }

double pacer_clock() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void pacer_sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace rt

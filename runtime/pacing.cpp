// The pacing of steps against real time, and the clock it is measured by.
#include "pacing.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace rt {

FramePacer::Decision FramePacer::next(double now) {
    if (!started_) {
        // The first step runs at once.
        started_ = true;
        last_ = now;
        behind_ = kStepSeconds;
    }
    behind_ += now - last_;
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

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

} // namespace

void PacedRun::count(bool drawn) {
    if (steps_ == 0) start_ = pacer_clock(), start_cpu_ = cpu_seconds();
    ++steps_;
    drawn_ += drawn;
}

std::string PacedRun::summary() const {
    const double wall = steps_ ? pacer_clock() - start_ : 0, cpu = steps_ ? cpu_seconds() - start_cpu_ : 0;
    const double per = wall > 0 ? 1 / wall : 0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame stats: %lld steps in %.2f s (%.1f per second), %lld frames drawn (%.1f per second), "
                  "%lld dropped, CPU %.2f s (%.0f %% of one core)",
                  steps_, wall, double(steps_) * per, drawn_, double(drawn_) * per, steps_ - drawn_, cpu,
                  wall > 0 ? 100 * cpu / wall : 0.0);
    return line;
}

double pacer_clock() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void pacer_sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace rt

// Writing a recording as the game goes, and following one on replay.
#include "platform/recording.h"

#include <algorithm>
#include <cstdio>

#include "base/printable.h"
#include "platform/pacing.h"
#include "world/dump.h"

namespace rt {

void Recording::begin(const std::string& game, const std::string& version, std::uint64_t seed,
                      const std::string& room) {
    file_.line(recording_header(game, version));
    file_.line("seed " + std::to_string(seed));
    if (!room.empty()) file_.line("room " + room);
    file_.flush();
    flushed_at_ = looked_at_ = pacer_clock();
}

void Recording::stepped(long long step, bool paused) {
    if (step % kCheckEvery == 0) file_.line(format_check(step, state_hash(step)));
    const bool just_paused = paused && !paused_;
    paused_ = paused;
    if (!just_paused && --steps_to_look_ > 0) return;
    // A run far faster than real time (headless, thousands of steps a second) looks at the clock
    // only every few steps, as a clock read costs as much as a good part of such a step; never so
    // seldom that a flush comes more than about a hundredth of a second late.
    const double now = pacer_clock();
    look_every_ = now - looked_at_ < 0.01 ? std::min(2 * look_every_, 64) : 1;
    steps_to_look_ = look_every_;
    looked_at_ = now;
    if (just_paused || now - flushed_at_ >= kRecordingFlushSeconds) {
        file_.flush();
        flushed_at_ = now;
    }
}

bool Recording::finish(long long last_step, std::string& error) {
    file_.line(format_end(last_step));
    return file_.close(error);
}

bool ReplayFollow::start(const InputScript& script, const std::string& file, const std::string& game,
                         const std::string& version, std::string& error) {
    *this = ReplayFollow{};
    if (script.made_by.empty()) return true; // no header: a script
    if (script.format != kRecordingFormat) {
        error = file + " is a recording of format " + std::to_string(script.format) + ", made by " +
                script.made_by + "; this " + game + " " + version + " plays recordings of format " +
                std::to_string(kRecordingFormat);
        return false;
    }
    script_ = &script;
    file_ = file;
    if (script.ended) {
        stop_at_ = script.end;
    } else {
        stop_at_ = script.last_step;
        std::fprintf(stderr, "%s\n",
                     printable("nightacre: warning: " + file + " was cut short (it has no end line" +
                               (script.cut ? " and its last line is broken off" : "") +
                               "); it is replayed up to step " + std::to_string(stop_at_) +
                               ", its last whole line")
                         .c_str());
    }
    return true;
}

std::string ReplayFollow::check(long long step) {
    if (!script_) return "";
    const auto& checks = script_->checks;
    while (next_check_ < checks.size() && checks[next_check_].step < step) ++next_check_;
    if (next_check_ >= checks.size() || checks[next_check_].step != step) return "";
    if (checks[next_check_++].hash == state_hash(step)) return "";
    const long long matched = next_check_ >= 2 ? checks[next_check_ - 2].step : 0;
    return file_ + ": the replay left the recording between steps " + std::to_string(matched) + " and " +
           std::to_string(step) + " (its check at step " + std::to_string(step) +
           " does not match; it was recorded by " + script_->made_by + ")";
}

} // namespace rt

// Recordings (--record) and their replays (--input): a recording holds the session's input with a
// header, a check of the game's state every ten seconds of play and an end line, and reaches the
// disk as it goes, so a crash loses at most a quarter of a second; a replay stops where the
// recording ends and says so the moment it no longer matches.
#pragma once

#include <cstdint>
#include <string>

#include "input/script.h"
#include "platform/outputs.h"

namespace rt {

inline constexpr long long kCheckEvery = 600;          // steps between two checks: ten seconds of play
inline constexpr double kRecordingFlushSeconds = 0.25; // most wall-clock time a crash can lose

class Recording {
  public:
    bool open(const std::string& path, std::string& error) { return file_.open("recording", path, error); }
    bool is_open() const { return file_.is_open(); }
    const std::string& error() const { return file_.error(); }
    // The header, the seed and the room the run starts in ("" for the menu).
    void begin(const std::string& game, const std::string& version, std::uint64_t seed,
               const std::string& room);
    void event(const InputEvent& e) { file_.line(format_input_event(e)); }
    void flush() { file_.flush(); } // what is buffered, now (a browser page going away)
    // After step `step` has run: its check every kCheckEvery steps; the file brought up to date when
    // kRecordingFlushSeconds of wall-clock time have passed since the last time, and whenever the
    // game has just paused (`paused`).
    void stepped(long long step, bool paused);
    // The end line, however the game ended, and the file closed: false with the first error.
    bool finish(long long last_step, std::string& error);

  private:
    LineFile file_;
    double flushed_at_ = 0; // the wall clock at the last flush
    double looked_at_ = 0;  // and when it was last read
    int look_every_ = 1;    // steps between two looks at the clock
    int steps_to_look_ = 1; // steps left until the next
    bool paused_ = false;
};

// What a replay follows of its recording. Without a header (a script, or a recording made before
// recordings had one), nothing: the script plays as it stands.
class ReplayFollow {
  public:
    // `file` names the recording in messages; false, with the message, for a format this game does
    // not play. A recording cut short is said here, once.
    bool start(const InputScript& script, const std::string& file, const std::string& game,
               const std::string& version, std::string& error);
    // The last step to run: the end line's, or a cut recording's last whole line; -1 for a script.
    long long stop_at() const { return stop_at_; }
    // After step `step` has run: "" while the replay matches its recording, else where it left it.
    std::string check(long long step);

  private:
    const InputScript* script_ = nullptr;
    std::string file_;
    std::size_t next_check_ = 0;
    long long stop_at_ = -1;
};

} // namespace rt

// The program: loads the game, opens the window (or runs headless), feeds input, runs the steps,
// and writes dumps, screenshots and recordings. The window lives in window.cpp, the frame it shows in
// frame.cpp and the pacing of steps against real time in pacing.cpp.
#include "platform/app.h"

#include "input/script.h"
#include "platform/asset_sheet.h"
#include "platform/control_map.h"
#include "platform/data_dir.h"
#include "platform/engine.h"
#include "platform/options.h"
#include "world/dump.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "audio/mixer.h"
#include "base/band_pool.h"
#include "base/maths.h"
#include "base/printable.h"
#include "draw/draw.h"
#include "draw/frame.h"
#include "draw/sprite.h"
#include "input/input.h"
#include "platform/outputs.h"
#include "platform/pacing.h"
#include "platform/quit_signals.h"
#include "platform/recording.h"
#include "platform/screenshot.h"
#include "platform/sound_drivers.h"
#include "platform/system.h"
#include "platform/userfiles.h"
#include "platform/window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web.h"
#endif
#include "world/particles.h"
#include "world/world.h"

namespace rt {
namespace {

// A drawn frame is finished on the drawing threads while the loop goes on, and shown as soon as
// nothing else is due: before the loop waits for the next step, or, when that step is due at once
// (a slow machine), before the next frame's pixels go down, its update and Draw events having run
// while the frame was finished.
struct OwedFrame {
    bool on = false;
    double busy_from = 0, cpu_from = 0;
};

struct App {
    Options options; // as given on the command line
    Recording record;
};

App& app() {
    static App a;
    return a;
}

// A run's state between one pass of the loop and the next: the desktop loops over the passes, a
// browser page asks for them one frame at a time.
struct Run {
    GameDef game;
    InputScript script;
    ReplayFollow follow; // what the script says of its own end and checks, when it is a recording
    std::size_t next_event = 0;
    long long stop_at = -1; // the last step to run (--frames, or the recording's end); -1 for none
    LineFile dump;
    long long dumped = 0;    // the last step written to the dump
    bool render_all = false; // a screenshot of "the last step" with no known last step
    std::vector<bool> shot_taken;
    FramePacer pacer;
    PacedRun paced;
    OwedFrame owed;
    bool running = true;
    bool said_window = false; // the first frame shown, in the frame statistics
    int status = 0;
    double frame_time = 0; // the host's time for this pass, when it gives one
    bool unpaced = false;
};

std::optional<Run>& run() {
    static std::optional<Run> r;
    return r;
}

// Messages quote file contents, names and arguments, so bytes that are not printable are escaped;
// `advice`, the game's own words, follows on a line of its own.
void say(const std::string& message, const char* advice = nullptr) {
    sys_say("nightacre: " + printable(message));
    if (advice) sys_say(advice);
}

// What went to standard output reached it; a failed write is said (`--help >/dev/full`), so that it
// never passes for success.
bool stdout_written() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    say(std::string("write error on standard output: ") + std::strerror(errno));
    return false;
}

// Everything opened once SDL is up is closed again on every way out, errors included.
void teardown() {
    audio_close();
    frame_close();
    window_close();
    fonts_close();
    SDL_Quit();
}

// A step is counted once its frame is shown (undrawn, once it has run): how long it took from its
// start, in real time and in the process's CPU time.
void count(bool drawn, double busy_from, double cpu_from) {
    Run& r = *run();
    const bool stats = app().options.frame_stats;
    if (r.paced.count(drawn, stats ? pacer_clock() - busy_from : 0,
                      stats ? pacer_cpu_clock() - cpu_from : 0) &&
        stats) {
        std::printf("%s\n", r.paced.stretch_summary().c_str());
        std::fflush(stdout); // so a long run can be followed as it goes
    }
}

// Shows a frame in the window. With --frame-stats the first one shown is said at once, with what
// the figures are of: the window's real size and what shows its frames (benchmarks time the
// start-up to it).
void present(const Frame& frame) {
    window_present(frame);
    Run& r = *run();
    if (r.said_window || !app().options.frame_stats) return;
    r.said_window = true;
    std::printf("window: %s, first frame shown\n", window_summary().c_str());
    std::fflush(stdout);
}

void show_owed() {
    OwedFrame& owed = run()->owed;
    if (!owed.on) return;
    owed.on = false;
    present(frame_get_finished());
    count(true, owed.busy_from, owed.cpu_from);
}

} // namespace

const Options& app_options() { return app().options; }

void app_feed(const InputEvent& e) {
    if (!control_rebind_event(e)) input_apply(e);
    if (app().record.is_open()) app().record.event(e);
}

bool app_start(int argc, char** argv, GameDef game, int& exit_status) {
    sys_start(argc, argv);
    App& a = app();
    Run& r = run().emplace();
    r.game = std::move(game);
    InputScript& script = r.script;
    LineFile& dump = r.dump;
    exit_status = 0;
    auto done = [&](int status) {
        run().reset();
        exit_status = status;
        return false;
    };
    Options o;
    std::string error;
    if (!parse_options(argc, argv, o, error)) {
        say(error);
        return done(2);
    }
    if (o.help || o.version) {
        if (o.help)
            std::fputs(usage(argv[0]).c_str(), stdout);
        else
            std::printf("%s %s\n%s", r.game.name.c_str(), r.game.version.c_str(), r.game.notice.c_str());
        return done(stdout_written() ? 0 : 1);
    }
    a.options = o;
    // Replays and demos read the player's settings but never change them.
    userfiles_set_writable(o.input.empty() && !o.autoplay);
    if (!o.input.empty()) {
        std::string text;
        if (!read_input_file("input file", o.input, text, error)) {
            say(error);
            return done(2);
        }
        if (!parse_input_script(text, o.input, script, error) ||
            !r.follow.start(script, o.input, r.game.name, r.game.version, error)) {
            say(error);
            return done(2);
        }
    }
    r.stop_at = o.frames > 0 ? o.frames : -1;
    if (r.follow.stop_at() >= 0 && (r.stop_at < 0 || r.follow.stop_at() < r.stop_at))
        r.stop_at = r.follow.stop_at();
    // A recording made with --room starts where it did, unless this command line names a room.
    const std::string room = o.room.empty() ? script.room : o.room;
    int redirect = -1;
    if (!room.empty()) {
        for (std::size_t i = 0; i < r.game.rooms.size(); ++i)
            if (r.game.rooms[i] == room) redirect = int(i);
        if (redirect <= 0) {
            say((o.room.empty() ? o.input : std::string("--room")) + ": unknown room `" + room + "`");
            return done(2);
        }
    }
    // Every output is checked before anything runs, so a bad path never costs a whole run.
    if (std::string problem = first_output_problem(o); !problem.empty()) {
        say(problem);
        return done(2);
    }
    if ((!o.record.empty() && !a.record.open(o.record, error)) ||
        (!o.dump.empty() && !dump.open("state dump", o.dump, error))) {
        say(error);
        return done(2);
    }
    if (o.seed_set)
        force_seed(true, o.seed);
    else if (script.has_seed)
        force_seed(true, script.seed);

    std::string data;
    if (!find_data_dir(o.data_dir, argc > 0 ? argv[0] : nullptr, data, error)) {
        say(error);
        return done(1);
    }

    // From here on SIGTERM, SIGINT and SIGHUP end the game as a quit does.
    quit_signals_catch();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The drawing threads and the game's own never outnumber the CPUs the game may use.
    bands_set_cpus(sys_usable_cpus());
    if (SDL_Init(0) != 0) {
        say(std::string("cannot start SDL: ") + SDL_GetError());
        return done(1);
    }
    // A mode named on the command line holds for this run; the saved setting is applied only
    // without one (and never takes this one in).
    if (ScaleMode mode; scale_mode_from_name(o.scale, mode)) window_set_scale_mode(mode);
    // The contact sheet and sound rendering need no window.
    bool needs_window = !o.headless && o.asset_sheet.empty() && o.play_sound.empty();
    if (needs_window && !window_open(o.windowed, error,
                                     {r.game.app_id, r.game.icon.empty() ? "" : data + "/" + r.game.icon})) {
        say(error, "Run with --headless to play without a screen.");
        teardown();
        return done(1);
    }
    if (!engine_load(r.game, data, error)) {
        say(error);
        teardown();
        return done(1);
    }
    // The window and screenshots show the one frame every step is drawn into; a headless run that
    // saves no screenshot draws nothing.
    if ((needs_window || (o.headless && !o.screenshots.empty())) && !frame_open(error)) {
        say(error);
        teardown();
        return done(1);
    }
    int status = 0;
    if (!o.asset_sheet.empty()) {
        if (!render_asset_sheet(o.asset_sheet, error)) {
            say(error);
            status = 1;
        }
        teardown();
        return done(status);
    }
    if (!o.headless) sound_drivers_start();
    audio_open(!o.headless, o.audio_out);
    if (std::string wav = audio_recording_error(); !wav.empty()) {
        say(wav);
        teardown();
        return done(2);
    }

    if (!o.play_sound.empty()) {
        int snd = audio_sound_index(o.play_sound);
        if (snd < 0) {
            say("--play-sound: unknown sound `" + o.play_sound + "`");
            status = 2;
        } else {
            int h = audio_play_sound(snd, 0, false);
            // Stepping drives the mixer headless and is harmless with a device, so a device that
            // failed to open cannot leave this waiting forever.
            while (audio_is_playing(h) && !quit_signal_caught()) {
                audio_step();
                if (!o.headless) SDL_Delay(16);
            }
            // A damaged track was warned about, at load or as it played: it was not played whole.
            if (!audio_sound_usable(snd)) status = 1;
        }
        audio_close();
        if (std::string wav = audio_recording_error(); !wav.empty()) say(wav), status = 1;
        teardown();
        return done(status);
    }

    engine_begin(redirect);
    if (a.record.is_open()) a.record.begin(r.game.name, r.game.version, random_get_seed(), room);
    // A screenshot of "the last step" needs every frame rendered unless the run length is known.
    for (auto& [file, at] : a.options.screenshots)
        if (at < 0 && r.stop_at > 0) at = r.stop_at;
    for (auto& [file, at] : a.options.screenshots) r.render_all |= at < 0;
    r.shot_taken.assign(a.options.screenshots.size(), false);
    return true;
}

AppTick app_tick(double& wait) {
    App& a = app();
    Run& r = *run();
    const Options& o = a.options;
    std::string error;
    if (quit_signal_caught() || (r.stop_at >= 0 && engine_step_count() >= r.stop_at)) return AppTick::Ended;
    long long next = engine_step_count() + 1;
    bool drawn = false;
    if (!o.headless && !r.unpaced) {
        if (!window_poll(next, o.input.empty() && !o.autoplay)) return AppTick::Ended;
        FramePacer::Decision d = r.pacer.next(r.frame_time > 0 ? r.frame_time : pacer_clock());
        if (!d.run) {
            show_owed();
            wait = d.wait;
            return AppTick::Waiting;
        }
        drawn = d.draw;
    }
    while (r.next_event < r.script.events.size() && r.script.events[r.next_event].step <= next)
        app_feed(r.script.events[r.next_event++]);
    if (r.game.before_step) r.game.before_step(next);
    bool shot_due = r.render_all;
    for (auto& [file, at] : o.screenshots) shot_due |= at == next;
    if (shot_due && !drawn) r.pacer.drawn_anyway();
    const double busy_from = o.frame_stats ? pacer_clock() : 0,
                 cpu_from = o.frame_stats ? pacer_cpu_clock() : 0;
    drawn |= shot_due;
    // An undrawn frame still runs every Draw event; only its pixels are skipped.
    draw_set_output(drawn);
    r.running = engine_step();
    audio_step(); // keeps the mixer's time going when no device drives it (headless or silent)
    show_owed();
    if (!o.headless && drawn && draw_submit_frame()) {
        r.owed = {true, busy_from, cpu_from};
    } else {
        if (!o.headless && drawn) present(frame_get());
        count(drawn, busy_from, cpu_from);
    }
    const long long step = engine_step_count();
    const bool last = !r.running || (r.stop_at >= 0 && step >= r.stop_at) || quit_signal_caught();
    for (std::size_t i = 0; i < o.screenshots.size(); ++i) {
        const auto& [file, at] = o.screenshots[i];
        if (at != step && !(at < 0 && last)) continue;
        r.shot_taken[i] = true;
        if (!save_png(frame_get(), file, error)) say(error), r.status = 1;
    }
    if (r.dump.is_open() && (step % o.dump_every == 0 || last)) r.dump.line(dump_world(r.dumped = step));
    if (a.record.is_open()) a.record.stepped(step, world_paused());
    // A failed output ends the run: going on would only lose more.
    const std::string wav = audio_recording_error();
    for (const std::string* e : {&r.dump.error(), &a.record.error(), &wav})
        if (!e->empty()) say(*e), r.status = 1;
    if (r.status != 0) return AppTick::Ended;
    if (std::string left = r.follow.check(step); !left.empty()) {
        say(left);
        r.status = 3;
        return AppTick::Ended;
    }
    return last ? AppTick::Ended : AppTick::Stepped;
}

int app_finish() {
    App& a = app();
    Run& r = *run();
    const Options& o = a.options;
    int& status = r.status;
    std::string error;
    show_owed(); // the last frame drawn
    // A run ended between steps (the window closed, a signal) still dumps the last step it ran.
    if (r.dump.is_open() && r.dumped != engine_step_count() && engine_step_count() > 0)
        r.dump.line(dump_world(engine_step_count()));
    const long long last_step = engine_step_count();
    engine_end();
    if (r.game.on_end) r.game.on_end();
    for (std::size_t i = 0; i < o.screenshots.size(); ++i)
        if (!r.shot_taken[i] && status == 0) {
            say("the game ended at step " + std::to_string(engine_step_count()) + ", before the screenshot " +
                o.screenshots[i].first + " was due");
            status = 1;
        }
    // Closing writes what is still buffered: a failure there counts like any other (each is said once).
    const bool wav_was_ok = audio_recording_error().empty();
    audio_close();
    if (std::string wav = audio_recording_error(); wav_was_ok && !wav.empty()) say(wav), status = 1;
    const bool dump_was_ok = r.dump.ok();
    if (!r.dump.close(error) && dump_was_ok) say(error), status = 1;
    const bool record_was_ok = a.record.error().empty();
    if (a.record.is_open() && !a.record.finish(last_step, error) && record_was_ok) say(error), status = 1;
    if (o.frame_stats) std::printf("%s\n", r.paced.summary().c_str());
    if (!stdout_written()) status = 1; // the statistics or the bot's summary were lost
    teardown();
    const int exit_status = status;
    run().reset();
    return exit_status;
}

void app_pace_display_frames() { run()->pacer.pace_display_frames(); }
void app_set_frame_time(double seconds) { run()->frame_time = seconds; }
void app_set_unpaced(bool on) {
    Run& r = *run();
    if (r.unpaced && !on) r.pacer.restart();
    r.unpaced = on;
}
void app_flush_outputs() {
    app().record.flush();
    if (run()) run()->dump.flush();
}

namespace {

// Whether the run was asked to be headless, even when its command line was refused before the
// options were read (`--headless --bogus`): such a run must never wait on a message box.
bool asked_headless(int argc, char** argv) {
    if (app().options.headless) return true;
    for (int i = 1; i < argc && argv[i] && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strlen(argv[i]) >= 5 && std::string_view("--headless").starts_with(argv[i])) return true;
    return false;
}

} // namespace

int app_main(int argc, char** argv, GameDef game) {
#ifdef __EMSCRIPTEN__
    if (web_in_page()) return web_run_page(argc, argv, std::move(game));
#endif
    int status = 0;
    if (!app_start(argc, argv, std::move(game), status)) return sys_stop(status, asked_headless(argc, argv));
    for (;;) {
        double wait = 0;
        const AppTick tick = app_tick(wait);
        if (tick == AppTick::Ended) break;
        if (tick == AppTick::Waiting) pacer_sleep(wait);
    }
    return sys_stop(app_finish(), asked_headless(argc, argv));
}

} // namespace rt

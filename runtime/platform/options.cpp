// Command-line options and the help text.
#include "platform/options.h"

#include <cstdint>
#include <string>

#include "base/parse_number.h"
#include "draw/view_scale.h"

namespace rt {
namespace {

constexpr long long kMaxSteps = 1000000000000LL; // more than 500 years of play at 60 steps a second

} // namespace

std::string usage(const std::string& program) {
    return "Usage: " + program + R"( [OPTION]...
Nightacre: farm by day, fight aliens by night.

  --windowed              play in a window instead of full screen
  --headless              no window, no sound device, no frame pacing
  --frames N              stop after N steps
  --seed N                fixed random seed (the same seed plays the same game)
  --room NAME             start in room NAME instead of the menu (e.g. room_farm)
  --input FILE            play scripted input (lines: STEP ACTION ARGS)
  --record FILE           write this session's input to FILE (replay it with --input)
  --dump FILE             write the game state as JSON Lines
  --dump-every N          dump every N steps (default 1)
  --screenshot FILE.png   save a frame as PNG (repeatable; pair with --screenshot-at)
  --screenshot-at STEP    the step of the preceding --screenshot (default: the last step)
  --audio-out FILE.wav    write everything the game plays to a WAV file
  --play-sound NAME       play one sound or track (with --audio-out to render it)
  --asset-sheet FILE.png  draw every sprite on one contact sheet and exit
  --autoplay              let the built-in player play (a demo in a window)
  --data-dir DIR          where the game data is (default: beside the binary, then installed)
  --scale MODE            how the picture fills the screen: sharp (default) or integer
  --frame-stats           print steps and frames drawn per second and the CPU time, every 600 steps
  --help                  show this help and exit
  --version               show the version and exit

Keys (by their place, on any layout): W A S D or the arrows walk, mouse aims, left button fires,
right button picks up, plants, throws and sells, 1-4 choose a weapon, Space jumps, Escape pauses
the farm and leaves other screens, F11 or Alt+Enter toggles full screen.
Controller: left stick walks, right stick aims, right trigger fires, left trigger picks up, plants,
throws and sells, a jumps, the shoulders change weapon, start pauses; in the menus the d-pad or the
left stick chooses, a presses and b goes back.

Volumes, full screen and the scale mode are kept in $XDG_CONFIG_HOME/nightacre/settings.ini, the
best results in $XDG_DATA_HOME/nightacre/; runs with --input or --autoplay never write them.
)";
}

bool parse_options(int argc, char** argv, Options& o, std::string& error) {
    auto need = [&](int& i, std::string& val) {
        if (i + 1 >= argc) {
            error = std::string("option ") + argv[i] + " needs a value";
            return false;
        }
        val = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        long long n = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--windowed")
            o.windowed = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--frame-stats")
            o.frame_stats = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--seed") {
            if (!need(i, v)) return false;
            // Every 64-bit seed, so any recorded run (which may have drawn any seed) can be given again.
            Parsed why = parse_whole<std::uint64_t>(v, o.seed, 0, UINT64_MAX);
            if (why != Parsed::Ok) {
                error = "option --seed: " + number_problem<std::uint64_t>(why, v, 0, UINT64_MAX);
                return false;
            }
            o.seed_set = true;
        } else if (a == "--frames" || a == "--dump-every" || a == "--screenshot-at") {
            if (!need(i, v)) return false;
            Parsed why = parse_whole(v, n, 1LL, kMaxSteps);
            if (why != Parsed::Ok) {
                error = "option " + a + ": " + number_problem(why, v, 1LL, kMaxSteps);
                return false;
            }
            if (a == "--frames")
                o.frames = n;
            else if (a == "--dump-every")
                o.dump_every = n;
            else {
                if (o.screenshots.empty()) {
                    error = "--screenshot-at must follow a --screenshot FILE";
                    return false;
                }
                o.screenshots.back().second = n;
            }
        } else if (a == "--room" || a == "--input" || a == "--record" || a == "--dump" ||
                   a == "--screenshot" || a == "--audio-out" || a == "--play-sound" || a == "--asset-sheet" ||
                   a == "--data-dir" || a == "--scale") {
            if (!need(i, v)) return false;
            if (v.empty()) {
                error = "option " + a + " needs a non-empty value";
                return false;
            }
            if (a == "--room")
                o.room = v;
            else if (a == "--input")
                o.input = v;
            else if (a == "--record")
                o.record = v;
            else if (a == "--dump")
                o.dump = v;
            else if (a == "--screenshot")
                o.screenshots.push_back({v, -1});
            else if (a == "--audio-out")
                o.audio_out = v;
            else if (a == "--play-sound")
                o.play_sound = v;
            else if (a == "--asset-sheet")
                o.asset_sheet = v;
            else if (a == "--scale") {
                ScaleMode mode;
                if (!scale_mode_from_name(v, mode)) {
                    error = "option --scale: `" + v + "` is not a scale mode (sharp or integer)";
                    return false;
                }
                o.scale = v;
            } else
                o.data_dir = v;
        } else {
            error = "unknown option `" + a + "` (see --help)";
            return false;
        }
    }
    // A screenshot after the last step would never be taken.
    for (const auto& [file, at] : o.screenshots)
        if (o.frames > 0 && at > o.frames) {
            error = "--screenshot-at " + std::to_string(at) + " for " + file +
                    " is after the last step (--frames " + std::to_string(o.frames) + ")";
            return false;
        }
    return true;
}

} // namespace rt

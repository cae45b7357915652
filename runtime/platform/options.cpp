// Command-line options and the help text.
#include "platform/options.h"

#include <getopt.h>

#include <cstdint>
#include <iterator>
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
  --designed-look         every assist off for this run (not saved): the screens as designed
  --help                  show this help and exit
  --version               show the version and exit
A value follows its option as the next word or after = (--seed=5); -- ends the options.

Keys (by their place, on any layout; the defaults, which the Options screen rebinds): W A S D or
the arrows walk, mouse aims, left button fires, right button picks up, plants, throws and sells,
1-4 choose a weapon, Space jumps, Escape pauses the farm and leaves other screens, F11 or Alt+Enter
toggles full screen; on the other screens the arrows or W S choose a button and Enter or Space
presses it.
Controller: left stick walks, right stick aims, right trigger fires, left trigger picks up, plants,
throws and sells, a jumps, the shoulders change weapon, start pauses; in the menus the d-pad or the
left stick chooses, a presses and b goes back.

Volumes, full screen, the scale mode, the controls and the assists (the Options screen) are kept in
settings.ini, the best results in best.ini: in $XDG_CONFIG_HOME/nightacre/ and
$XDG_DATA_HOME/nightacre/ on Linux, in %APPDATA%\Nightacre\ on Windows; runs with --input or
--autoplay never write them.
)";
}

namespace {

// Every option by its long name; getopt_long returns the index into this table as its value.
enum Opt {
    o_windowed,
    o_headless,
    o_frames,
    o_seed,
    o_room,
    o_input,
    o_record,
    o_dump,
    o_dump_every,
    o_screenshot,
    o_screenshot_at,
    o_audio_out,
    o_play_sound,
    o_asset_sheet,
    o_autoplay,
    o_data_dir,
    o_scale,
    o_frame_stats,
    o_designed_look,
    o_help,
    o_version,
    o_count
};
constexpr option kLong[] = {
    {"windowed", no_argument, nullptr, o_windowed},
    {"headless", no_argument, nullptr, o_headless},
    {"frames", required_argument, nullptr, o_frames},
    {"seed", required_argument, nullptr, o_seed},
    {"room", required_argument, nullptr, o_room},
    {"input", required_argument, nullptr, o_input},
    {"record", required_argument, nullptr, o_record},
    {"dump", required_argument, nullptr, o_dump},
    {"dump-every", required_argument, nullptr, o_dump_every},
    {"screenshot", required_argument, nullptr, o_screenshot},
    {"screenshot-at", required_argument, nullptr, o_screenshot_at},
    {"audio-out", required_argument, nullptr, o_audio_out},
    {"play-sound", required_argument, nullptr, o_play_sound},
    {"asset-sheet", required_argument, nullptr, o_asset_sheet},
    {"autoplay", no_argument, nullptr, o_autoplay},
    {"data-dir", required_argument, nullptr, o_data_dir},
    {"scale", required_argument, nullptr, o_scale},
    {"frame-stats", no_argument, nullptr, o_frame_stats},
    {"designed-look", no_argument, nullptr, o_designed_look},
    {"help", no_argument, nullptr, o_help},
    {"version", no_argument, nullptr, o_version},
    {nullptr, 0, nullptr, 0},
};
static_assert(std::size(kLong) == o_count + 1);

// Why getopt_long refused `arg` (it prints nothing itself): a long option that is not there, that
// stands for several, or that takes no value but was given one.
std::string refusal(const std::string& arg) {
    const std::string name = arg.substr(2, arg.find('=') - 2);
    std::string matches;
    int found = 0;
    const option* only = nullptr;
    for (const option* o = kLong; o->name; ++o)
        if (!name.empty() && std::string(o->name).rfind(name, 0) == 0) {
            matches += std::string(found++ ? ", --" : "--") + o->name;
            only = o;
        }
    if (found > 1) return "option `" + arg + "` is ambiguous: " + matches;
    if (found == 1 && only->has_arg == no_argument && arg.find('=') != std::string::npos)
        return std::string("option --") + only->name + " takes no value";
    return "unknown option `" + arg + "` (see --help)";
}

} // namespace

bool parse_options(int argc, char** argv, Options& o, std::string& error) {
    // GNU conventions through getopt_long: --seed=5 or --seed 5, unambiguous abbreviations, and --
    // ending the options. Parsing stops at the first word that is not an option ("+"), and ":" has
    // a missing value reported apart from an unknown option; the messages are the game's own.
    opterr = 0;
    optind = 0; // a fresh parse, even when an earlier one stopped half-way (tests parse many lines)
    for (;;) {
        // The word being read: getopt moves past it (and its value) only once it is done with it.
        const int word = optind > 0 ? optind : 1;
        int c = getopt_long(argc, argv, "+:h", kLong, nullptr);
        if (c == -1) break;
        const std::string arg = word < argc && argv[word] ? argv[word] : "";
        // A value given to an option that takes none is '?' from glibc's getopt_long but ':' from
        // the BSD one MinGW and other C libraries carry: the same refusal either way.
        if (c == ':' && arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) c = '?';
        if (c == ':') {
            error = "option " + arg.substr(0, arg.find('=')) + " needs a value";
            return false;
        }
        if (c == '?') {
            const std::string letter = std::string("-") + char(optopt);
            error = arg.rfind("--", 0) == 0 ? refusal(arg)
                    : arg == letter         ? "unknown option `" + arg + "` (see --help)"
                                            : "unknown option `" + letter + "` in `" + arg + "` (see --help)";
            return false;
        }
        const std::string name = c == 'h' ? "-h" : std::string("--") + kLong[c].name;
        const std::string v = optarg ? optarg : "";
        long long n = 0;
        switch (c) {
        case o_headless:
            o.headless = true;
            break;
        case o_windowed:
            o.windowed = true;
            break;
        case o_autoplay:
            o.autoplay = true;
            break;
        case o_frame_stats:
            o.frame_stats = true;
            break;
        case o_designed_look:
            o.designed_look = true;
            break;
        case 'h':
        case o_help:
            o.help = true;
            break;
        case o_version:
            o.version = true;
            break;
        case o_seed: {
            // Every 64-bit seed, so any recorded run (which may have drawn any seed) can be given again.
            Parsed why = parse_whole<std::uint64_t>(v, o.seed, 0, UINT64_MAX);
            if (why != Parsed::Ok) {
                error = "option --seed: " + number_problem<std::uint64_t>(why, v, 0, UINT64_MAX);
                return false;
            }
            o.seed_set = true;
            break;
        }
        case o_frames:
        case o_dump_every:
        case o_screenshot_at: {
            Parsed why = parse_whole(v, n, 1LL, kMaxSteps);
            if (why != Parsed::Ok) {
                error = "option " + name + ": " + number_problem(why, v, 1LL, kMaxSteps);
                return false;
            }
            if (c == o_frames)
                o.frames = n;
            else if (c == o_dump_every)
                o.dump_every = n;
            else if (o.screenshots.empty()) {
                error = "--screenshot-at must follow a --screenshot FILE";
                return false;
            } else
                o.screenshots.back().second = n;
            break;
        }
        default: {
            if (v.empty()) {
                error = "option " + name + " needs a non-empty value";
                return false;
            }
            if (c == o_room)
                o.room = v;
            else if (c == o_input)
                o.input = v;
            else if (c == o_record)
                o.record = v;
            else if (c == o_dump)
                o.dump = v;
            else if (c == o_screenshot)
                o.screenshots.push_back({v, -1});
            else if (c == o_audio_out)
                o.audio_out = v;
            else if (c == o_play_sound)
                o.play_sound = v;
            else if (c == o_asset_sheet)
                o.asset_sheet = v;
            else if (c == o_scale) {
                ScaleMode mode;
                if (!scale_mode_from_name(v, mode)) {
                    error = "option --scale: `" + v + "` is not a scale mode (sharp or integer)";
                    return false;
                }
                o.scale = v;
            } else
                o.data_dir = v;
        }
        }
    }
    // The game takes no operands: a word left over (or after --) is a mistake, not a file to open.
    if (optind < argc) {
        error = std::string("unexpected argument `") + argv[optind] +
                "`: the game takes options only (see --help)";
        return false;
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

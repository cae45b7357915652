// Command-line options and the scripted-input format shared by --input and --record.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app.h"

namespace rt {
namespace {

// Reads the command line into Options, and turns scripted input from text into events and back.
// parse_options walks the arguments once, while parse_input_script does the same job for the lines
// of a script; both read whole numbers through to_int and stop at the first mistake with a message
// in `error`. The name lookups and format_input_event form the writing side and must use the words
// the parser knows. to_int may already have changed `out` when it returns false for a number
// outside the bounds, so callers use the value only on success.
bool to_int(const std::string& s, long long& out, long long lo, long long hi) {
    if (s.empty() || s.size() > 19) return false;
    // from_chars skips no white space and takes no plus sign. It stops at the first character it
    // cannot use, so the test on `p` refuses "12x". Nineteen characters are enough for the largest
    // long long, and a 19-digit number beyond it comes back as an error in `ec`.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

bool to_real(const std::string& s, double& out) {
    if (s.empty() || s.size() > 32) return false;
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text such as "1.5x", and an input with no number at all.
    // isfinite is needed because strtod also accepts "inf" and "nan".
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out) && std::fabs(out) < 1e9;
}

int button_from_name(const std::string& n) {
    if (n == "left") return mb_left;
    if (n == "right") return mb_right;
    if (n == "middle") return mb_middle;
    return -1;
}

// The shortest text that reads back as exactly the same double, so a recording replays exactly.
std::string shortest(double v) {
    // The longest shortest form of a double has 24 characters, as in -1.7976931348623157e+308, so
    // 32 leaves room. The buffer gets no terminating zero, which is why the string is built from
    // both ends.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// Whatever is not left or right is written as "middle", so pass one of the three buttons.
const char* button_name(int b) { return b == mb_left ? "left" : b == mb_right ? "right" : "middle"; }

} // namespace

// Upper-case letters and digits stand for themselves as key codes: "A" gives 65, while "a" is
// unknown and gives -1.
int key_from_name(const std::string& n) {
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9'))) return n[0];
    if (n == "SPACE") return vk_space;
    if (n == "ESCAPE") return vk_escape;
    if (n == "ENTER") return vk_enter;
    return -1;
}

// Must cover the same keys as key_from_name, or a line written from an event could not be read
// again. A key without a name gives an empty string.
std::string key_name(int k) {
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return std::string(1, char(k));
    if (k == vk_space) return "SPACE";
    if (k == vk_escape) return "ESCAPE";
    if (k == vk_enter) return "ENTER";
    return "";
}

// Events are appended to `out`, and those read before a bad line stay there when this returns
// false.
bool parse_input_script(const std::string& text, const std::string& file, InputScript& out,
                        std::string& error) {
    std::istringstream in(text);
    std::string line;
    long long lineno = 0, last = 0;
    auto fail = [&](const std::string& msg) {
        error = file + ":" + std::to_string(lineno) + ": " + msg;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineno;
        if (line.size() > 4096) return fail("line too long");
        // Everything from `#` on is dropped before the words are split, so a comment may follow an
        // event on its line. The length limit above still counts it.
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty()) continue;
        if (w[0] == "seed") {
            long long s;
            // The upper bound is the largest signed 64-bit number, so the cast to unsigned below
            // keeps the value. A seed line has no step, so it may stand between events without
            // affecting their order.
            if (w.size() != 2 || !to_int(w[1], s, 0, 0x7fffffffffffffffLL)) return fail("expected `seed N`");
            out.has_seed = true;
            out.seed = std::uint64_t(s);
            continue;
        }
        InputEvent e;
        if (!to_int(w[0], e.step, 1, 1000000000000LL))
            return fail("expected a step number >= 1, got `" + w[0] + "`");
        // Only a smaller step is refused. Events with equal steps keep their order in the file,
        // and the list comes out sorted by step.
        if (e.step < last) return fail("steps must not go backwards");
        last = e.step;
        if (w.size() < 2) return fail("missing action");
        const std::string& act = w[1];
        if (act == "key_down" || act == "key_up") {
            if (w.size() != 3) return fail("expected `" + act + " KEY`");
            e.kind = act == "key_down" ? InputEvent::KeyDown : InputEvent::KeyUp;
            e.a = key_from_name(w[2]);
            if (e.a < 0) return fail("unknown key `" + w[2] + "`");
        } else if (act == "mouse_move") {
            // Both coordinates go straight into the event, which is harmless on failure because
            // the event is added to `out` only at the end of the loop.
            if (w.size() != 4 || !to_real(w[2], e.x) || !to_real(w[3], e.y))
                return fail("expected `mouse_move X Y`");
            e.kind = InputEvent::MouseMove;
        } else if (act == "mouse_down" || act == "mouse_up") {
            if (w.size() != 3) return fail("expected `" + act + " BUTTON`");
            e.kind = act == "mouse_down" ? InputEvent::MouseDown : InputEvent::MouseUp;
            e.a = button_from_name(w[2]);
            if (e.a < 0) return fail("unknown button `" + w[2] + "` (left, right or middle)");
        } else {
            return fail("unknown action `" + act + "`");
        }
        out.events.push_back(e);
    }
    return true;
}

// Writes the step, the action and its arguments in the order the parser expects, without a
// newline. Coordinates go through shortest, so 0.1 is written as "0.1" and reads back as the same
// double.
std::string format_input_event(const InputEvent& e) {
    std::ostringstream s;
    s << e.step << ' ';
    switch (e.kind) {
    case InputEvent::KeyDown:
        s << "key_down " << key_name(e.a);
        break;
    case InputEvent::KeyUp:
        s << "key_up " << key_name(e.a);
        break;
    case InputEvent::MouseMove:
        s << "mouse_move " << shortest(e.x) << ' ' << shortest(e.y);
        break;
    case InputEvent::MouseDown:
        s << "mouse_down " << button_name(e.a);
        break;
    case InputEvent::MouseUp:
        s << "mouse_up " << button_name(e.a);
        break;
    }
    return s.str();
}

// Returns the help text and leaves the printing to the caller. The raw string is shown exactly as
// typed, spacing included. An option added to parse_options has to be listed here by hand.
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
  --help                  show this help and exit
  --version               show the version and exit

Keys: W A S D walk, mouse aims, left button fires, right button picks up, plants and throws,
1-4 choose a weapon, Space jumps, Escape leaves a screen, F11 or Alt+Enter toggles full screen.
)";
}

// Options are applied from left to right, so a repeated one replaces the earlier value, except
// --screenshot, which adds to a list. On an error `o` keeps what was set before it.
bool parse_options(int argc, char** argv, Options& o, std::string& error) {
    // Takes the index by reference and moves it onto the value, so the loop does not read that
    // value as an option. The value is not examined: a word that begins with dashes is taken as it
    // is. The message is built before the move, while argv[i] is still the option's name.
    auto need = [&](int& i, std::string& val) {
        if (i + 1 >= argc) {
            error = std::string("option ") + argv[i] + " needs a value";
            return false;
        }
        val = argv[++i];
        return true;
    };
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        long long n = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--windowed")
            o.windowed = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--frames" || a == "--dump-every" || a == "--screenshot-at" || a == "--seed") {
            if (!need(i, v)) return false;
            // Zero is a valid seed, but counts and step numbers start at 1.
            long long lo = a == "--seed" ? 0 : 1;
            if (!to_int(v, n, lo, a == "--seed" ? 0x7fffffffffffffffLL : 1000000000000LL)) {
                error =
                    "option " + a + ": `" + v + "` is not a whole number of at least " + std::to_string(lo);
                return false;
            }
            if (a == "--frames")
                o.frames = n;
            else if (a == "--dump-every")
                o.dump_every = n;
            else if (a == "--seed")
                o.seed_set = true, o.seed = std::uint64_t(n);
            else {
                // Applies to the latest screenshot alone, and the test keeps back() from being
                // called on an empty list. With `--screenshot a.png --screenshot-at 5 --screenshot
                // b.png`, a.png gets step 5 and b.png keeps its -1, the mark for no step given.
                if (o.screenshots.empty()) {
                    error = "--screenshot-at must follow a --screenshot FILE";
                    return false;
                }
                o.screenshots.back().second = n;
            }
        } else if (a == "--room" || a == "--input" || a == "--record" || a == "--dump" ||
                   a == "--screenshot" || a == "--audio-out" || a == "--play-sound" || a == "--asset-sheet" ||
                   a == "--data-dir") {
            if (!need(i, v)) return false;
            // An argument can be present and still empty, as when a shell passes "", so this is a
            // separate test from the one in `need`.
            if (v.empty()) {
                error = "option " + a + " needs a non-empty value";
                return false;
            }
            // The last branch takes whatever is left, which is --data-dir. An option added to the
            // condition above needs its own branch here, or its value would end up in data_dir.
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
            else
                o.data_dir = v;
        } else {
            // Names are compared whole, so this also catches plain words and the joined form
            // `--frames=5`.
            error = "unknown option `" + a + "` (see --help)";
            return false;
        }
    }
    // --help and --version merely set their flags: the arguments after them are still checked, and
    // a mistake there still makes the call fail.
    return true;
}

} // namespace rt

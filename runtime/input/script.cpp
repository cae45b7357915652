// The scripted-input format shared by --input and --record: one event per line, `STEP ACTION ARGS`.
#include "input/script.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "base/number_text.h"
#include "base/parse_number.h"
#include "input/input.h"

namespace rt {
namespace {

// Turns scripts and recordings from text into an InputScript and events back into text.
// parse_input_script cuts the text into lines and words, handles the header, seed, room, check and
// end lines itself and leaves the action of an event line to parse_action. The format functions
// write the words the parser reads, so the name lookups come in pairs that must agree: a name
// added in one direction needs its partner in the other. Step numbers pass through one check that
// keeps them in order and at most kMaxStep. input_apply then hands a parsed event to the input
// state.
constexpr long long kMaxStep = 1000000000000LL;

// Reads a mouse coordinate and leaves `out` alone on failure. The limit is written as a negated
// `<` so that NaN, for which each comparison is false, is refused too; 999999999 passes and
// 1000000000 does not.
bool to_real(const std::string& s, double& out) {
    double v = 0;
    if (s.size() > 32 || read_real(s, v, true) != Parsed::Ok || !(std::fabs(v) < 1e9)) return false;
    out = v;
    return true;
}

int button_from_name(const std::string& n) {
    if (n == "left") return mb_left;
    if (n == "right") return mb_right;
    if (n == "middle") return mb_middle;
    return -1;
}

// Whatever is neither left nor right comes out as "middle", so the caller must pass one of the
// three buttons.
const char* button_name(int b) { return b == mb_left ? "left" : b == mb_right ? "right" : "middle"; }

} // namespace

// Letters and digits are their own key codes, so "W" gives 87. Names are matched exactly: "w" is
// unknown. The size test comes first, which keeps n[0] from being read on an empty string.
int key_from_name(const std::string& n) {
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9'))) return n[0];
    if (n == "SPACE") return vk_space;
    if (n == "ESCAPE") return vk_escape;
    if (n == "ENTER") return vk_enter;
    if (n == "UP") return vk_up;
    if (n == "DOWN") return vk_down;
    if (n == "LEFT") return vk_left;
    if (n == "RIGHT") return vk_right;
    if (n == "PAGEUP") return vk_pageup;
    if (n == "PAGEDOWN") return vk_pagedown;
    return -1;
}

// The inverse of key_from_name. An event about to be written needs a key that has a name: an empty
// one would leave `key_down` without its argument, and parse_action wants three words.
std::string key_name(int k) {
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return std::string(1, char(k));
    if (k == vk_space) return "SPACE";
    if (k == vk_escape) return "ESCAPE";
    if (k == vk_enter) return "ENTER";
    if (k == vk_up) return "UP";
    if (k == vk_down) return "DOWN";
    if (k == vk_left) return "LEFT";
    if (k == vk_right) return "RIGHT";
    if (k == vk_pageup) return "PAGEUP";
    if (k == vk_pagedown) return "PAGEDOWN";
    return "";
}

// SDL's names hold spaces ("Left Shift"), which a line's words cannot.
int scancode_from_name(const std::string& n) {
    // The numbered form is tried before SDL's names: "scancode_44" leaves the digits "44" and
    // gives 44. The bounds admit 0, which the lookup by name below never returns, so scancode_name
    // can write any scancode in range and have it read back.
    constexpr std::string_view kByNumber = "scancode_";
    if (n.starts_with(kByNumber)) {
        int sc = 0;
        const std::string digits = n.substr(kByNumber.size());
        return parse_whole(digits, sc, 0, int(SDL_NUM_SCANCODES) - 1) == Parsed::Ok ? sc : -1;
    }
    // A real space is refused so that a key has a single spelling here, the one with underscores
    // that survives being split into words.
    if (n.empty() || n.find(' ') != std::string::npos) return -1;
    std::string spaced = n;
    for (char& c : spaced)
        if (c == '_') c = ' ';
    // SDL knows the key by its spaced name, so "Left_Shift" is looked up as "Left Shift". SDL
    // reports a failed lookup as SDL_SCANCODE_UNKNOWN, which becomes the -1 that callers test for.
    const SDL_Scancode sc = SDL_GetScancodeFromName(spaced.c_str());
    return sc == SDL_SCANCODE_UNKNOWN ? -1 : int(sc);
}

std::string scancode_name(int sc) {
    // The range is checked before the cast, so SDL is asked about real scancodes and nothing else.
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return "";
    std::string n = SDL_GetScancodeName(SDL_Scancode(sc));
    // A name that holds `#` (a comment) or `_` would not read back, nor one that two keys share.
    const bool one_word = !n.empty() && n.find_first_of("#_") == std::string::npos;
    // Spaces are replaced after the search for `_` above; done earlier, each name of two words
    // would look as if it held an underscore of its own and be written by number.
    for (char& c : n)
        if (c == ' ') c = '_';
    // The name is used only if reading it gives this same scancode. When two keys share a name,
    // SDL's lookup can return just one of them, so the other is written as `scancode_N`.
    if (one_word && scancode_from_name(n) == sc) return n;
    return "scancode_" + std::to_string(sc);
}

namespace {

// Text for the error messages alone. What is accepted is decided by pad_button_from_name, so a
// button added there needs its word here.
constexpr const char* kPadButtonList = "a b x y back guide start leftstick rightstick leftshoulder "
                                       "rightshoulder dpup dpdown dpleft dpright";

// The action and arguments of an event line (its step already read into `e`): "" when they make an
// event, else what is wrong.
std::string parse_action(const std::vector<std::string>& w, InputEvent& e) {
    // w[0] is the step, so the word counts below include it: `5 key_down W` is three words. On an
    // error `e` may be half filled, and the caller drops it.
    if (w.size() < 2) return "missing action";
    const std::string& act = w[1];
    if (act == "key_down" || act == "key_up") {
        if (w.size() != 3) return "expected `" + act + " KEY`";
        e.kind = act == "key_down" ? InputEvent::KeyDown : InputEvent::KeyUp;
        e.a = key_from_name(w[2]);
        if (e.a < 0) return "unknown key `" + w[2] + "`";
    } else if (act == "mouse_move") {
        if (w.size() != 4 || !to_real(w[2], e.x) || !to_real(w[3], e.y)) return "expected `mouse_move X Y`";
        e.kind = InputEvent::MouseMove;
    } else if (act == "mouse_down" || act == "mouse_up") {
        if (w.size() != 3) return "expected `" + act + " BUTTON`";
        e.kind = act == "mouse_down" ? InputEvent::MouseDown : InputEvent::MouseUp;
        e.a = button_from_name(w[2]);
        if (e.a < 0) return "unknown button `" + w[2] + "` (left, right or middle)";
    } else if (act == "pad_down" || act == "pad_up") {
        if (w.size() != 3) return "expected `" + act + " BUTTON`";
        e.kind = act == "pad_down" ? InputEvent::PadDown : InputEvent::PadUp;
        e.a = pad_button_from_name(w[2]);
        if (e.a < 0) return "unknown controller button `" + w[2] + "` (" + kPadButtonList + ")";
    } else if (act == "pad_axis") {
        long long v = 0;
        if (w.size() != 4) return "expected `pad_axis AXIS VALUE`";
        e.kind = InputEvent::PadAxis;
        e.a = pad_axis_from_name(w[2]);
        if (e.a < 0)
            return "unknown controller axis `" + w[2] +
                   "` (leftx lefty rightx righty lefttrigger righttrigger)";
        // The bounds are those of a signed 16-bit number, so the narrowing to int below loses
        // nothing.
        if (!to_int(w[3], v, -32768, 32767))
            return "controller axis value `" + w[3] + "` is not a whole number from -32768 to 32767";
        e.value = int(v);
    } else if (act == "focus_lost" || act == "focus_gained") {
        if (w.size() != 2) return "expected `" + act + "` alone";
        e.kind = act == "focus_lost" ? InputEvent::FocusLost : InputEvent::FocusGained;
    } else if (act == "rebind_key") {
        if (w.size() != 3) return "expected `rebind_key KEY`";
        e.kind = InputEvent::RebindKey;
        // Here `a` holds a scancode, where the key sits, while key_down stores a key code. The two
        // number keys differently and must not be mixed.
        e.a = scancode_from_name(w[2]);
        if (e.a < 0)
            return "unknown key `" + w[2] + "` (SDL's name for where it sits, spaces as _, or scancode_N)";
    } else if (act == "rebind_mouse") {
        if (w.size() != 3) return "expected `rebind_mouse BUTTON`";
        e.kind = InputEvent::RebindMouse;
        e.a = button_from_name(w[2]);
        if (e.a < 0) return "unknown button `" + w[2] + "` (left, right or middle)";
    } else if (act == "rebind_pad") {
        if (w.size() != 3) return "expected `rebind_pad BUTTON`";
        e.kind = InputEvent::RebindPad;
        e.a = pad_button_from_name(w[2]);
        // SDL counts triggers as axes, so the button lookup fails for them and the name is tried
        // again as an axis. The kind changes along with it, because `a` is now an axis number.
        // Other axes stay errors: `rebind_pad leftx` is refused.
        if (e.a < 0 && (w[2] == "lefttrigger" || w[2] == "righttrigger"))
            e.kind = InputEvent::RebindTrigger, e.a = pad_axis_from_name(w[2]);
        if (e.a < 0)
            return "unknown controller button `" + w[2] + "` (" + kPadButtonList +
                   " lefttrigger righttrigger)";
    } else {
        return "unknown action `" + act + "`";
    }
    return "";
}

// A recording's check: 16 hex digits.
bool read_hash(const std::string& s, std::uint64_t& out) {
    // Sixteen digits of four bits fill the 64 bits exactly, so the shift below never pushes a
    // digit out.
    if (s.size() != 16) return false;
    out = 0;
    for (char c : s) {
        // Lower case only, as format_check writes it. Each digit moves the earlier ones up by four
        // bits: "1f" at the end adds 1, then 1 * 16 + 15 = 31.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        out = out << 4 | std::uint64_t(digit);
    }
    return true;
}

} // namespace

// Expects a fresh `out`, since events and checks are appended and `format` must start at 1.
// Reading stops at the first bad line, with `error` naming file and line and `out` keeping what
// came before it.
bool parse_input_script(const std::string& text, const std::string& file, InputScript& out,
                        std::string& error) {
    long long lineno = 0, last = 0;
    bool seen_any = false; // a line that is not blank or a comment
    auto fail = [&](const std::string& msg) {
        error = file + ":" + std::to_string(lineno) + ": " + msg;
        return false;
    };
    // A step number that must not go backwards; the recording's stopping point follows it.
    auto step_of = [&](const std::string& word, long long lo, long long& step,
                       const char* what) -> std::string {
        // The lower bound is 1 for events and checks but 0 for `end`, so a recording may end
        // before its first step has run.
        if (Parsed why = parse_whole(word, step, lo, kMaxStep); why != Parsed::Ok)
            return std::string("expected ") + what + ": " + number_problem(why, word, lo, kMaxStep);
        // Equal steps are allowed, so several events can share one step: 5, 5, 7 is accepted and a
        // 6 after that is not. This is what keeps events and checks sorted without a sort.
        if (step < last) return "steps must not go backwards";
        last = step;
        out.last_step = step;
        return "";
    };
    // Lines are cut by hand because the loop has to know whether the last one had its newline.
    // Text that ends with a newline leaves `at` at the end, so no empty extra line is read.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        const bool whole = end != std::string::npos; // ends with its newline
        if (!whole) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineno;
        // A recording cut off mid-line (the game was killed) ends with its last whole line: what
        // follows could be half a number.
        if (!whole && out.format >= 2) {
            // `format` is still 1 until a header has been read, so a plain script may lack its
            // final newline and still have its last line played.
            out.cut = true;
            break;
        }
        // Measured before the comment is removed, so an overlong comment is refused as well.
        if (line.size() > 4096) return fail("line too long");
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        // Splitting on white space also swallows tabs and the carriage return of a Windows line
        // ending.
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty()) continue;
        // Blank and comment lines do not count, so comments may stand above the header. From the
        // second line with words on, the header form is no longer recognised.
        const bool first = !seen_any;
        seen_any = true;
        if (first && w.size() == 4 && w[2] == "recording") {
            // The header: `GAME VERSION recording FORMAT`. A format this game does not know is not
            // read any further (the caller refuses it).
            long long format = 0;
            if (!to_int(w[3], format, 1, 1000000)) return fail("expected `GAME VERSION recording FORMAT`");
            out.format = int(format);
            out.made_by = w[0] + " " + w[1];
            // This still returns true, with no events read: the caller must look at `format`
            // before it plays anything.
            if (out.format != kRecordingFormat) return true;
            continue;
        }
        // Blank lines and comments have been skipped by now, so those may still follow `end`.
        if (out.ended) return fail("nothing may follow the recording's `end` line");
        if (w[0] == "seed") {
            // Any 64-bit seed: a recording of an unseeded run starts with the seed it drew.
            if (w.size() != 2) return fail("expected `seed N`");
            // The whole unsigned range is accepted, 0 included; has_seed is what tells a seed of 0
            // from no seed. A later seed line replaces an earlier one.
            Parsed why = parse_whole<std::uint64_t>(w[1], out.seed, 0, UINT64_MAX);
            if (why != Parsed::Ok)
                return fail("expected `seed N`: " + number_problem<std::uint64_t>(why, w[1], 0, UINT64_MAX));
            out.has_seed = true;
            continue;
        }
        // `room`, `check` and `end` have meaning only in a recording. In a plain script they fall
        // through to the event code and are refused as step numbers.
        if (out.format >= 2 && w[0] == "room") {
            if (w.size() != 2) return fail("expected `room NAME`");
            out.room = w[1];
            continue;
        }
        if (out.format >= 2 && w[0] == "check") {
            Check c;
            if (w.size() != 3 || !read_hash(w[2], c.hash))
                return fail("expected `check STEP HASH` (16 hex digits)");
            if (std::string why = step_of(w[1], 1, c.step, "a step number"); !why.empty()) return fail(why);
            out.checks.push_back(c);
            continue;
        }
        if (out.format >= 2 && w[0] == "end") {
            if (w.size() != 2) return fail("expected `end STEP`");
            // Goes through the same order check, so the end cannot lie before the last event or
            // check.
            if (std::string why = step_of(w[1], 0, out.end, "a step number"); !why.empty()) return fail(why);
            out.ended = true;
            continue;
        }
        InputEvent e;
        if (std::string why = step_of(w[0], 1, e.step, "a step number"); !why.empty()) return fail(why);
        if (std::string why = parse_action(w, e); !why.empty()) return fail(why);
        // Added only once both the step and the action have been accepted, so `events` never holds
        // a half-read event.
        out.events.push_back(e);
    }
    return true;
}

// Neither `game` nor `version` may hold a space: the parser recognises a header by its four words,
// with "recording" as the third.
std::string recording_header(const std::string& game, const std::string& version) {
    return game + " " + version + " recording " + std::to_string(kRecordingFormat);
}

std::string format_check(long long step, std::uint64_t hash) {
    std::string hex(16, '0');
    // Fills the digits from the right, taking the lowest four bits each time. Leading zeros stay
    // in place, so a hash of 0x1f becomes fourteen zeros and "1f", the fixed width read_hash
    // demands.
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[std::size_t(i)] = "0123456789abcdef"[hash & 15];
    return "check " + std::to_string(step) + " " + hex;
}

std::string format_end(long long step) { return "end " + std::to_string(step); }

// Returns the line without its newline. The writer must add one, or the last event of a recording
// is taken for a cut line and left out.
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
        s << "mouse_move " << exact_number(e.x) << ' ' << exact_number(e.y);
        break;
    case InputEvent::MouseDown:
        s << "mouse_down " << button_name(e.a);
        break;
    case InputEvent::MouseUp:
        s << "mouse_up " << button_name(e.a);
        break;
    case InputEvent::PadDown:
        s << "pad_down " << pad_button_name(e.a);
        break;
    case InputEvent::PadUp:
        s << "pad_up " << pad_button_name(e.a);
        break;
    case InputEvent::PadAxis:
        s << "pad_axis " << pad_axis_name(e.a) << ' ' << e.value;
        break;
    case InputEvent::FocusLost:
        s << "focus_lost";
        break;
    case InputEvent::FocusGained:
        s << "focus_gained";
        break;
    case InputEvent::RebindKey:
        s << "rebind_key " << scancode_name(e.a);
        break;
    case InputEvent::RebindMouse:
        s << "rebind_mouse " << button_name(e.a);
        break;
    case InputEvent::RebindPad:
        s << "rebind_pad " << pad_button_name(e.a);
        break;
    // Shares the word `rebind_pad` with the buttons, but `a` is an axis number here, so the name
    // comes from the axis table. parse_action tells the two apart by that name.
    case InputEvent::RebindTrigger:
        s << "rebind_pad " << pad_axis_name(e.a);
        break;
    }
    return s.str();
}

// Does not look at the event's step: the caller picks the moment, and keeps the events of one step
// in their order.
void input_apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::KeyDown:
        input_key_down(e.a);
        break;
    case InputEvent::KeyUp:
        input_key_up(e.a);
        break;
    case InputEvent::MouseMove:
        input_mouse_move(e.x, e.y);
        break;
    case InputEvent::MouseDown:
        input_mouse_down(e.a);
        break;
    case InputEvent::MouseUp:
        input_mouse_up(e.a);
        break;
    case InputEvent::PadDown:
        input_pad_down(e.a);
        break;
    case InputEvent::PadUp:
        input_pad_up(e.a);
        break;
    case InputEvent::PadAxis:
        input_pad_axis(e.a, e.value);
        break;
    case InputEvent::FocusLost:
    case InputEvent::FocusGained:
        input_focus(e.kind == InputEvent::FocusGained);
        break;
    case InputEvent::RebindKey:
    case InputEvent::RebindMouse:
    case InputEvent::RebindPad:
    case InputEvent::RebindTrigger:
        break; // the Options screen's alone
    }
}

} // namespace rt

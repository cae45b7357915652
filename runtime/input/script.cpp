// The scripted-input format shared by --input and --record: one event per line, `STEP ACTION ARGS`.
#include "input/script.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "base/number_text.h"
#include "base/parse_number.h"
#include "input/input.h"

namespace rt {
namespace {

constexpr long long kMaxStep = 1000000000000LL;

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

const char* button_name(int b) { return b == mb_left ? "left" : b == mb_right ? "right" : "middle"; }

} // namespace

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
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty()) continue;
        if (w[0] == "seed") {
            // Any 64-bit seed: a recording of an unseeded run starts with the seed it drew.
            if (w.size() != 2) return fail("expected `seed N`");
            Parsed why = parse_whole<std::uint64_t>(w[1], out.seed, 0, UINT64_MAX);
            if (why != Parsed::Ok)
                return fail("expected `seed N`: " + number_problem<std::uint64_t>(why, w[1], 0, UINT64_MAX));
            out.has_seed = true;
            continue;
        }
        InputEvent e;
        if (Parsed why = parse_whole(w[0], e.step, 1LL, kMaxStep); why != Parsed::Ok)
            return fail("expected a step number: " + number_problem(why, w[0], 1LL, kMaxStep));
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
            if (w.size() != 4 || !to_real(w[2], e.x) || !to_real(w[3], e.y))
                return fail("expected `mouse_move X Y`");
            e.kind = InputEvent::MouseMove;
        } else if (act == "mouse_down" || act == "mouse_up") {
            if (w.size() != 3) return fail("expected `" + act + " BUTTON`");
            e.kind = act == "mouse_down" ? InputEvent::MouseDown : InputEvent::MouseUp;
            e.a = button_from_name(w[2]);
            if (e.a < 0) return fail("unknown button `" + w[2] + "` (left, right or middle)");
        } else if (act == "pad_down" || act == "pad_up") {
            if (w.size() != 3) return fail("expected `" + act + " BUTTON`");
            e.kind = act == "pad_down" ? InputEvent::PadDown : InputEvent::PadUp;
            e.a = pad_button_from_name(w[2]);
            if (e.a < 0)
                return fail("unknown controller button `" + w[2] +
                            "` (a b x y back guide start leftstick rightstick leftshoulder rightshoulder "
                            "dpup dpdown dpleft dpright)");
        } else if (act == "pad_axis") {
            long long v = 0;
            if (w.size() != 4) return fail("expected `pad_axis AXIS VALUE`");
            e.kind = InputEvent::PadAxis;
            e.a = pad_axis_from_name(w[2]);
            if (e.a < 0)
                return fail("unknown controller axis `" + w[2] +
                            "` (leftx lefty rightx righty lefttrigger righttrigger)");
            if (!to_int(w[3], v, -32768, 32767))
                return fail("controller axis value `" + w[3] +
                            "` is not a whole number from -32768 to 32767");
            e.value = int(v);
        } else if (act == "focus_lost" || act == "focus_gained") {
            if (w.size() != 2) return fail("expected `" + act + "` alone");
            e.kind = act == "focus_lost" ? InputEvent::FocusLost : InputEvent::FocusGained;
        } else {
            return fail("unknown action `" + act + "`");
        }
        out.events.push_back(e);
    }
    return true;
}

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
    }
    return s.str();
}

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
    }
}

} // namespace rt

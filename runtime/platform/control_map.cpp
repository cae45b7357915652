// Physical controls turned into the controls the game knows, before they are fed and recorded: a
// held control releases what it pressed, whatever the map says by then, and a trigger that stands
// for a button is pressed past half its travel and let go below a third.
#include "platform/control_map.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "base/core.h"
#include "base/parse_number.h"
#include "input/input.h"
#include "input/script.h"
#include "platform/app.h"

namespace rt {
namespace {

constexpr int kTriggerPress = 16384, kTriggerLetGo = 10923; // half and a third of the travel

struct Held {
    Control physical;
    Control fed;
};

struct State {
    ControlMap map;
    bool in_play = false;
    std::vector<Held> held;                        // physical controls down, and what each fed
    std::vector<std::pair<Control, int>> pressing; // fed controls, and how many physical ones hold each
    bool trigger_down[2] = {};                     // a trigger past its press point
    bool trigger_swallowed[2] = {};                // a trigger that ended a capture, until let go
    int trigger_raw[2] = {};                       // what an unmapped trigger last fed
    bool capturing = false;
    CaptureSide side = CaptureSide::Keyboard;
    bool got = false;
    Control captured;
};

State& st() {
    static State s;
    return s;
}

int trigger_index(int axis) { return axis == pad_lefttrigger ? 0 : 1; }

void feed(const Control& c, bool down, long long step) {
    InputEvent e;
    e.step = step;
    e.a = c.code;
    switch (c.kind) {
    case Control::Key:
        e.kind = down ? InputEvent::KeyDown : InputEvent::KeyUp;
        break;
    case Control::Mouse:
        e.kind = down ? InputEvent::MouseDown : InputEvent::MouseUp;
        break;
    case Control::PadButton:
        e.kind = down ? InputEvent::PadDown : InputEvent::PadUp;
        break;
    case Control::PadTrigger:
        e.kind = InputEvent::PadAxis;
        e.value = down ? 32767 : 0;
        break;
    default:
        return;
    }
    app_feed(e);
}

const Control* bound_to(const Control& physical) {
    for (const auto& [from, to] : st().map.bound)
        if (from == physical) return &to;
    return nullptr;
}

bool idle_now(const Control& physical) {
    const State& s = st();
    return s.in_play && std::find(s.map.idle.begin(), s.map.idle.end(), physical) != s.map.idle.end();
}

bool waited_for(const Control& physical) {
    const State& s = st();
    const bool pad = physical.kind == Control::PadButton || physical.kind == Control::PadTrigger;
    return s.capturing && pad == (s.side == CaptureSide::Pad);
}

// The press the Options screen waits for goes in as an event of its own, so it is recorded and a
// replay hands the same press to the same waiting screen.
bool wanted_by_capture(const Control& physical, long long step) {
    if (!waited_for(physical)) return false;
    InputEvent e;
    e.step = step;
    e.a = physical.code;
    e.kind = physical.kind == Control::Scancode    ? InputEvent::RebindKey
             : physical.kind == Control::Mouse     ? InputEvent::RebindMouse
             : physical.kind == Control::PadButton ? InputEvent::RebindPad
                                                   : InputEvent::RebindTrigger;
    app_feed(e);
    return true;
}

// A digital control pressed or let go: `own` is what it feeds when the map leaves it alone.
void press(const Control& physical, const Control& own, bool down, long long step) {
    State& s = st();
    auto held =
        std::find_if(s.held.begin(), s.held.end(), [&](const Held& h) { return h.physical == physical; });
    if (down) {
        if (held != s.held.end() || wanted_by_capture(physical, step)) return;
        const Control* to = bound_to(physical);
        const Control fed = to ? *to : idle_now(physical) ? Control{} : own;
        s.held.push_back({physical, fed});
        if (fed.kind == Control::None) return;
        auto p =
            std::find_if(s.pressing.begin(), s.pressing.end(), [&](const auto& e) { return e.first == fed; });
        if (p == s.pressing.end()) {
            s.pressing.push_back({fed, 1});
            feed(fed, true, step);
        } else {
            ++p->second;
        }
        return;
    }
    if (held == s.held.end()) return; // it ended a capture, or was down before the map
    const Control fed = held->fed;
    s.held.erase(held);
    auto p =
        std::find_if(s.pressing.begin(), s.pressing.end(), [&](const auto& e) { return e.first == fed; });
    if (p == s.pressing.end() || --p->second > 0) return;
    s.pressing.erase(p);
    feed(fed, false, step);
}

} // namespace

void control_map_set(ControlMap map) { st().map = std::move(map); }
void control_map_in_play(bool on) { st().in_play = on; }

void control_key(int scancode, int own, bool down, long long step) {
    press({Control::Scancode, scancode}, own >= 0 ? Control{Control::Key, own} : Control{}, down, step);
}

void control_mouse(int button, bool down, long long step) {
    press({Control::Mouse, button}, {Control::Mouse, button}, down, step);
}

void control_pad_button(int button, bool down, long long step) {
    press({Control::PadButton, button}, {Control::PadButton, button}, down, step);
}

void control_pad_axis(int axis, int value, long long step) {
    State& s = st();
    if (axis != pad_lefttrigger && axis != pad_righttrigger) {
        InputEvent e;
        e.step = step, e.kind = InputEvent::PadAxis, e.a = axis, e.value = value;
        app_feed(e);
        return;
    }
    const int t = trigger_index(axis);
    const Control physical{Control::PadTrigger, axis};
    const bool was = s.trigger_down[t];
    const bool now = was ? value >= kTriggerLetGo : value > kTriggerPress;
    s.trigger_down[t] = now;
    if (s.trigger_swallowed[t]) {
        s.trigger_swallowed[t] = now;
        return;
    }
    if (now && !was && wanted_by_capture(physical, step)) {
        s.trigger_swallowed[t] = true;
        return;
    }
    const bool digital = bound_to(physical) || std::any_of(s.held.begin(), s.held.end(), [&](const Held& h) {
                             return h.physical == physical;
                         });
    if (digital) {
        if (now != was) press(physical, physical, now, step);
        return;
    }
    // Left alone, a trigger feeds its travel as it is, or nothing while idle (letting go of what it
    // fed before).
    const int fed = idle_now(physical) ? 0 : value;
    if (fed == s.trigger_raw[t]) return;
    s.trigger_raw[t] = fed;
    InputEvent e;
    e.step = step, e.kind = InputEvent::PadAxis, e.a = axis, e.value = fed;
    app_feed(e);
}

void control_map_reset() {
    State& s = st();
    s.held.clear();
    s.pressing.clear();
    for (int t = 0; t < 2; ++t) s.trigger_down[t] = s.trigger_swallowed[t] = false, s.trigger_raw[t] = 0;
    s.capturing = s.got = false;
}

void control_capture(CaptureSide side) {
    State& s = st();
    s.capturing = true;
    s.side = side;
    s.got = false;
}
void control_capture_cancel() { st().capturing = st().got = false; }

bool control_rebind_event(const InputEvent& e) {
    Control c;
    switch (e.kind) {
    case InputEvent::RebindKey:
        c = {Control::Scancode, e.a};
        break;
    case InputEvent::RebindMouse:
        c = {Control::Mouse, e.a};
        break;
    case InputEvent::RebindPad:
        c = {Control::PadButton, e.a};
        break;
    case InputEvent::RebindTrigger:
        c = {Control::PadTrigger, e.a};
        break;
    default:
        return false;
    }
    // A press of the other side, or with nothing waiting (a script's), is nobody's.
    if (waited_for(c)) {
        State& s = st();
        s.capturing = false;
        s.got = true;
        s.captured = c;
    }
    return true;
}
bool control_capturing() { return st().capturing; }
bool control_captured(Control& out) {
    if (!st().got) return false;
    st().got = false;
    out = st().captured;
    return true;
}

Control key_place(int k) {
    int sc = -1;
    if (k >= 'A' && k <= 'Z') sc = SDL_SCANCODE_A + (k - 'A');
    if (k >= '1' && k <= '9') sc = SDL_SCANCODE_1 + (k - '1');
    if (k == '0') sc = SDL_SCANCODE_0;
    if (k == vk_left) sc = SDL_SCANCODE_LEFT;
    if (k == vk_right) sc = SDL_SCANCODE_RIGHT;
    if (k == vk_up) sc = SDL_SCANCODE_UP;
    if (k == vk_down) sc = SDL_SCANCODE_DOWN;
    if (k == vk_escape) sc = SDL_SCANCODE_ESCAPE;
    if (k == vk_space) sc = SDL_SCANCODE_SPACE;
    if (k == vk_enter) sc = SDL_SCANCODE_RETURN;
    return sc < 0 ? Control{} : Control{Control::Scancode, sc};
}

std::string control_name(const Control& c) {
    switch (c.kind) {
    case Control::Scancode: {
        const auto sc = SDL_Scancode(c.code);
        std::string name;
        if (SDL_WasInit(SDL_INIT_VIDEO))
            if (SDL_Keycode k = SDL_GetKeyFromScancode(sc)) name = SDL_GetKeyName(k);
        // Only the printable ASCII the game's fonts hold; a layout's other letters fall back to the
        // key's place.
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char ch) { return ch >= 32 && ch < 127; }))
            name = SDL_GetScancodeName(sc);
        if (name == "Return") name = "Enter";
        return name.empty() ? "key " + std::to_string(c.code) : name;
    }
    case Control::Key:
        return key_name(c.code);
    case Control::Mouse:
        return c.code == mb_left ? "Left mouse" : c.code == mb_right ? "Right mouse" : "Middle mouse";
    case Control::PadButton:
        return pad_button_name(c.code);
    case Control::PadTrigger:
        return pad_axis_name(c.code);
    default:
        return "-";
    }
}

std::string control_text(const Control& c) {
    switch (c.kind) {
    case Control::Scancode:
        return std::to_string(c.code);
    case Control::Mouse:
        return c.code == mb_left ? "mouse_left" : c.code == mb_right ? "mouse_right" : "mouse_middle";
    case Control::PadButton:
    case Control::PadTrigger:
        return control_name(c);
    default:
        return "none";
    }
}

bool control_from_text(const std::string& text, CaptureSide side, Control& out) {
    if (text == "none") return out = Control{}, true;
    if (side == CaptureSide::Keyboard) {
        for (int b : {mb_left, mb_right, mb_middle})
            if (text == control_text({Control::Mouse, b})) return out = {Control::Mouse, b}, true;
        int sc = 0;
        if (parse_whole(text, sc, int(SDL_SCANCODE_A), int(SDL_NUM_SCANCODES) - 1) != Parsed::Ok)
            return false;
        if (!*SDL_GetScancodeName(SDL_Scancode(sc))) return false; // a number no key has
        return out = {Control::Scancode, sc}, true;
    }
    if (const int b = pad_button_from_name(text); b >= 0) return out = {Control::PadButton, b}, true;
    if (text == "lefttrigger" || text == "righttrigger")
        return out = {Control::PadTrigger, pad_axis_from_name(text)}, true;
    return false;
}

} // namespace rt

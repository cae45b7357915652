// Keyboard, mouse and controller state, latched once per step: events between steps set the raw
// state, and input_begin_step turns it into held / pressed / released answers for the whole step.
#include "input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

// A stick or trigger must move this far (of its full travel) before the controller counts as the
// device in use: resting sticks drift a little.
constexpr double kPadWakeUp = 0.3;

const char* const kPadButtonNames[kPadButtons] = {"a",
                                                  "b",
                                                  "x",
                                                  "y",
                                                  "back",
                                                  "guide",
                                                  "start",
                                                  "leftstick",
                                                  "rightstick",
                                                  "leftshoulder",
                                                  "rightshoulder",
                                                  "dpup",
                                                  "dpdown",
                                                  "dpleft",
                                                  "dpright"};
const char* const kPadAxisNames[kPadAxes] = {"leftx",  "lefty",       "rightx",
                                             "righty", "lefttrigger", "righttrigger"};

struct Input {
    // Keys: the keyboard's own state and the controller's stand-ins; a key is down while either is.
    std::array<bool, kKeyCount> kb{}, vkey{};
    std::array<bool, kKeyCount> raw{}, held{}, pressed{}, released{}, cleared{};
    std::array<bool, kKeyCount> went_down{}, went_up{}; // edges seen since the last step
    std::array<bool, 6> mreal{}, mvirt{};
    std::array<bool, 6> mraw{}, mheld{}, mpressed{}, mcleared{}, mdown{};
    double mx = 0, my = 0; // the mouse, in view coordinates
    double px = 0, py = 0; // the pointer the controller places
    PointerDevice device = PointerDevice::Mouse;
    bool pad_last = false;  // the controller was used after the keyboard and the mouse
    bool keys_edged = true; // the last latch saw a press or release (it must be cleared next time)
    // The keys the next latch must visit: those that went down or up or were cleared since the last
    // one, and those it saw pressed or released. Every other key's answers stay as they are.
    bool all_keys = true; // the first latch, or the one after a reset, visits every key
    std::array<bool, kKeyCount> listed{};
    std::array<std::uint8_t, kKeyCount> touched{};
    static_assert(kKeyCount <= 256, "a key's index is kept in a byte");
    std::size_t touched_n = 0;
    std::array<bool, kPadButtons> praw{}, pheld{}, ppressed{}, pdown{};
    std::array<int, kPadAxes> axis{};
    bool focus_lost_seen = false, focus_gained_seen = false; // since the last latch
    bool focus_lost = false, focus_gained = false;           // latched
};

Input& in() {
    static Input s;
    return s;
}

std::function<void()>& translator() {
    static std::function<void()> f;
    return f;
}

bool key_ok(int k) { return k >= 0 && k < kKeyCount; }
bool button_ok(int b) { return b >= 1 && b <= 5; }
bool pad_button_ok(int b) { return b >= 0 && b < kPadButtons; }

// Notes a key for the next latch to visit.
void touch_key(std::size_t k) {
    Input& s = in();
    if (s.listed[k]) return;
    s.listed[k] = true;
    s.touched[s.touched_n++] = std::uint8_t(k);
}

// Brings a key's combined state up to date with its two sources, noting the edge.
void update_key(std::size_t k) {
    Input& s = in();
    bool now = s.kb[k] || s.vkey[k];
    if (now == s.raw[k]) return;
    (now ? s.went_down : s.went_up)[k] = true;
    s.raw[k] = now;
    touch_key(k);
}

// Latches one key; a key pressed and released between two steps still counts as pressed in the
// next one.
void latch_key(Input& s, std::size_t k) {
    s.pressed[k] = s.went_down[k];
    s.released[k] = s.went_up[k] && !s.cleared[k];
    if (s.went_down[k]) s.cleared[k] = false;
    s.held[k] = s.raw[k] && !s.cleared[k];
    s.went_down[k] = s.went_up[k] = false;
}

void update_button(std::size_t b) {
    Input& s = in();
    bool now = s.mreal[b] || s.mvirt[b];
    if (now == s.mraw[b]) return;
    if (now) s.mdown[b] = true;
    s.mraw[b] = now;
}

void latch_pad() {
    Input& s = in();
    for (std::size_t b = 0; b < kPadButtons; ++b) {
        s.ppressed[b] = s.pdown[b];
        s.pheld[b] = s.praw[b] || s.pdown[b];
        s.pdown[b] = false;
    }
    s.focus_lost = s.focus_lost_seen;
    s.focus_gained = s.focus_gained_seen;
    s.focus_lost_seen = s.focus_gained_seen = false;
}

} // namespace

int pad_button_from_name(const std::string& n) {
    for (int b = 0; b < kPadButtons; ++b)
        if (n == kPadButtonNames[b]) return b;
    return -1;
}
int pad_axis_from_name(const std::string& n) {
    for (int a = 0; a < kPadAxes; ++a)
        if (n == kPadAxisNames[a]) return a;
    return -1;
}
const char* pad_button_name(int b) { return pad_button_ok(b) ? kPadButtonNames[b] : ""; }
const char* pad_axis_name(int a) { return a >= 0 && a < kPadAxes ? kPadAxisNames[a] : ""; }

void input_key_down(int key) {
    if (!key_ok(key)) return;
    in().pad_last = false;
    in().kb[std::size_t(key)] = true;
    update_key(std::size_t(key));
}
void input_key_up(int key) {
    if (!key_ok(key)) return;
    in().kb[std::size_t(key)] = false;
    update_key(std::size_t(key));
}
void input_mouse_move(double x, double y) {
    in().mx = x, in().my = y;
    in().device = PointerDevice::Mouse;
    in().pad_last = false;
}
void input_mouse_down(int b) {
    if (!button_ok(b)) return;
    in().mreal[std::size_t(b)] = true;
    in().device = PointerDevice::Mouse;
    in().pad_last = false;
    update_button(std::size_t(b));
}
void input_mouse_up(int b) {
    if (!button_ok(b)) return;
    in().mreal[std::size_t(b)] = false;
    update_button(std::size_t(b));
}
void input_pad_down(int b) {
    if (!pad_button_ok(b)) return;
    if (!in().praw[std::size_t(b)]) in().pdown[std::size_t(b)] = true;
    in().praw[std::size_t(b)] = true;
    in().device = PointerDevice::Pad;
    in().pad_last = true;
}
void input_pad_up(int b) {
    if (!pad_button_ok(b)) return;
    in().praw[std::size_t(b)] = false;
}
void input_pad_axis(int a, int value) {
    if (a < 0 || a >= kPadAxes) return;
    in().axis[std::size_t(a)] = std::clamp(value, -32768, 32767);
    if (std::fabs(value / 32767.0) > kPadWakeUp) in().device = PointerDevice::Pad, in().pad_last = true;
}
void input_focus(bool gained) { (gained ? in().focus_gained_seen : in().focus_lost_seen) = true; }

void input_begin_step() {
    Input& s = in();
    latch_pad();
    if (translator()) translator()();
    // Most steps nothing happens on the keyboard: then every answer stays as it was. Otherwise only
    // the keys listed can change; those seen pressed or released now are listed for the next latch,
    // which ends the press.
    const bool keys = s.all_keys || s.touched_n > 0;
    std::array<std::uint8_t, kKeyCount> visit;
    std::size_t n = 0;
    if (s.all_keys) {
        for (std::size_t k = 0; k < kKeyCount; ++k) visit[n++] = std::uint8_t(k);
    } else {
        n = s.touched_n;
        std::copy_n(s.touched.begin(), n, visit.begin());
    }
    s.all_keys = false;
    for (std::size_t i = 0; i < s.touched_n; ++i) s.listed[s.touched[i]] = false;
    s.touched_n = 0;
    s.keys_edged = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = visit[i];
        latch_key(s, k);
        if (s.pressed[k] || s.released[k]) {
            s.keys_edged = true;
            touch_key(k);
        }
    }
    for (std::size_t b = 1; b < 6; ++b) {
        s.mpressed[b] = s.mdown[b];
        if (s.mdown[b]) s.mcleared[b] = false;
        s.mheld[b] = (s.mraw[b] || s.mdown[b]) && !s.mcleared[b];
        s.mdown[b] = false;
    }
    // Any key / any button.
    if (keys) {
        s.held[vk_anykey] = std::any_of(s.held.begin() + 2, s.held.end(), [](bool v) { return v; });
        s.pressed[vk_anykey] = std::any_of(s.pressed.begin() + 2, s.pressed.end(), [](bool v) { return v; });
    }
}

void input_reset() { in() = Input{}; }

bool keyboard_check(int k) { return key_ok(k) && in().held[std::size_t(k)]; }
bool keyboard_check_pressed(int k) { return key_ok(k) && in().pressed[std::size_t(k)]; }
bool keyboard_check_released(int k) { return key_ok(k) && in().released[std::size_t(k)]; }
void keyboard_clear(int k) {
    if (!key_ok(k)) return;
    in().held[std::size_t(k)] = in().pressed[std::size_t(k)] = in().released[std::size_t(k)] = false;
    in().cleared[std::size_t(k)] = true;
    touch_key(std::size_t(k));
}

static bool any_button(const std::array<bool, 6>& a) { return a[1] || a[2] || a[3]; }
bool mouse_check_button(int b) {
    if (b == mb_any) return any_button(in().mheld);
    if (b == mb_none) return !any_button(in().mheld);
    return button_ok(b) && in().mheld[std::size_t(b)];
}
bool mouse_check_button_pressed(int b) {
    if (b == mb_any) return any_button(in().mpressed);
    return button_ok(b) && in().mpressed[std::size_t(b)];
}
void mouse_clear(int b) {
    auto clear = [](std::size_t i) {
        in().mheld[i] = in().mpressed[i] = false;
        in().mcleared[i] = true;
    };
    if (b == mb_any) {
        for (std::size_t i = 1; i <= 3; ++i) clear(i);
    } else if (button_ok(b)) {
        clear(std::size_t(b));
    }
}
double input_mouse_x() { return in().device == PointerDevice::Pad ? in().px : in().mx; }
double input_mouse_y() { return in().device == PointerDevice::Pad ? in().py : in().my; }

int input_pressed_keys(int* out, int max) {
    int n = 0;
    if (!in().keys_edged) return 0; // nothing was pressed in this step's latch
    for (int k = 2; k < kKeyCount && n < max; ++k)
        if (in().pressed[std::size_t(k)]) out[n++] = k;
    return n;
}

bool pad_check(int b) { return pad_button_ok(b) && in().pheld[std::size_t(b)]; }
bool pad_check_pressed(int b) { return pad_button_ok(b) && in().ppressed[std::size_t(b)]; }
double pad_axis_value(int a) {
    if (a < 0 || a >= kPadAxes) return 0;
    return std::clamp(in().axis[std::size_t(a)] / 32767.0, -1.0, 1.0);
}
bool input_focus_lost() { return in().focus_lost; }
bool input_focus_gained() { return in().focus_gained; }

PointerDevice input_pointer_device() { return in().device; }
bool input_pad_used_last() { return in().pad_last; }

void input_set_pad_translator(std::function<void()> fn) { translator() = std::move(fn); }
void input_virtual_key(int key, bool down) {
    if (!key_ok(key)) return;
    in().vkey[std::size_t(key)] = down;
    update_key(std::size_t(key));
}
void input_virtual_button(int b, bool down) {
    if (!button_ok(b)) return;
    in().mvirt[std::size_t(b)] = down;
    update_button(std::size_t(b));
}
void input_set_pad_pointer(double x, double y) { in().px = x, in().py = y; }
void input_place_pointer(double x, double y) {
    in().px = x, in().py = y;
    in().device = PointerDevice::Pad;
}

} // namespace rt

// Keyboard and mouse state, latched once per step: events between steps set the raw state, and
// input_begin_step turns it into held / pressed / released answers for the whole step.
#include "input.h"

#include <algorithm>
#include <array>

namespace rt {
namespace {

struct Input {
    std::array<bool, kKeyCount> raw{}, held{}, pressed{}, released{}, cleared{};
    std::array<bool, kKeyCount> went_down{}, went_up{}; // edges seen since the last step
    std::array<bool, 6> mraw{}, mheld{}, mpressed{}, mreleased{}, mcleared{}, mdown{}, mup{};
    double mx = 0, my = 0;
    bool keys_changed = true; // a key went down or up, or was cleared, since the last latch
    bool keys_edged = true;   // the last latch saw a press or release (it must be cleared next time)
};

Input& in() {
    static Input s;
    return s;
}

bool key_ok(int k) { return k >= 0 && k < kKeyCount; }
bool button_ok(int b) { return b >= 1 && b <= 5; }

} // namespace

void input_key_down(int key) {
    if (!key_ok(key)) return;
    if (!in().raw[std::size_t(key)]) in().went_down[std::size_t(key)] = true;
    in().raw[std::size_t(key)] = true;
    in().keys_changed = true;
}
void input_key_up(int key) {
    if (!key_ok(key)) return;
    if (in().raw[std::size_t(key)]) in().went_up[std::size_t(key)] = true;
    in().raw[std::size_t(key)] = false;
    in().keys_changed = true;
}
void input_mouse_move(double x, double y) { in().mx = x, in().my = y; }
void input_mouse_down(int b) {
    if (!button_ok(b)) return;
    if (!in().mraw[std::size_t(b)]) in().mdown[std::size_t(b)] = true;
    in().mraw[std::size_t(b)] = true;
}
void input_mouse_up(int b) {
    if (!button_ok(b)) return;
    if (in().mraw[std::size_t(b)]) in().mup[std::size_t(b)] = true;
    in().mraw[std::size_t(b)] = false;
}

void input_begin_step() {
    Input& s = in();
    // Most steps nothing happens on the keyboard: then every answer stays as it was.
    const bool keys = s.keys_changed || s.keys_edged;
    s.keys_changed = false;
    s.keys_edged = false;
    for (std::size_t k = 0; keys && k < kKeyCount; ++k) {
        // A key pressed and released between two steps still counts as pressed in the next one.
        s.pressed[k] = s.went_down[k];
        s.released[k] = s.went_up[k] && !s.cleared[k];
        if (s.went_down[k]) s.cleared[k] = false;
        s.held[k] = s.raw[k] && !s.cleared[k];
        s.keys_edged |= s.pressed[k] || s.released[k];
        s.went_down[k] = s.went_up[k] = false;
    }
    for (std::size_t b = 1; b < 6; ++b) {
        s.mpressed[b] = s.mdown[b];
        s.mreleased[b] = s.mup[b] && !s.mcleared[b];
        if (s.mdown[b]) s.mcleared[b] = false;
        s.mheld[b] = (s.mraw[b] || s.mdown[b]) && !s.mcleared[b];
        s.mdown[b] = s.mup[b] = false;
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
    in().keys_changed = true;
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
bool mouse_check_button_released(int b) {
    if (b == mb_any) return any_button(in().mreleased);
    return button_ok(b) && in().mreleased[std::size_t(b)];
}
void mouse_clear(int b) {
    auto clear = [](std::size_t i) {
        in().mheld[i] = in().mpressed[i] = in().mreleased[i] = false;
        in().mcleared[i] = true;
    };
    if (b == mb_any) {
        for (std::size_t i = 1; i <= 3; ++i) clear(i);
    } else if (button_ok(b)) {
        clear(std::size_t(b));
    }
}
double input_mouse_x() { return in().mx; }
double input_mouse_y() { return in().my; }

int input_pressed_keys(int* out, int max) {
    int n = 0;
    if (!in().keys_edged) return 0; // nothing was pressed in this step's latch
    for (int k = 2; k < kKeyCount && n < max; ++k)
        if (in().pressed[std::size_t(k)]) out[n++] = k;
    return n;
}

} // namespace rt

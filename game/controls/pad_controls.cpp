// Controller input becomes the keys, mouse buttons and pointer the game already understands, at
// each step's input latch: the farmer and the buttons need no controller code of their own, and a
// recording of the controller replays through the same path.
#include "game/controls/pad_controls.h"

#include <cmath>

#include "base/maths.h"
#include "base/rounded_maths.h"
#include "game/assets.h"
#include "game/menus/navigation.h"
#include "game/menus/options_screen.h"
#include "game/menus/overlay.h"
#include "game/player/par_player.h"
#include "input/input.h"
#include "world/world.h"

namespace {

constexpr double kTriggerDown = 0.5;

enum class Mode { None, Farm, Menu };

struct PadState {
    Mode mode = Mode::None;
    double aim = 0;   // degrees; a centred right stick keeps it
    NavRepeat repeat; // the menu direction held
    // Controls held when the mode changed: ignored until let go, so the press that resumed the game
    // does not also jump, and the trigger held into the pause does not fire on leaving it.
    bool consumed[rt::kPadButtons] = {};
    bool consumed_trigger[2] = {};
};

PadState& st() {
    static PadState s;
    return s;
}

bool held(int b) { return rt::pad_check(b) && !st().consumed[b]; }
bool pressed(int b) { return rt::pad_check_pressed(b) && !st().consumed[b]; }
bool trigger(int which) {
    const int axis = which == 0 ? rt::pad_lefttrigger : rt::pad_righttrigger;
    return rt::pad_axis_value(axis) > kTriggerDown && !st().consumed_trigger[which];
}

void enter_mode(Mode m) {
    PadState& s = st();
    if (s.mode == m) return;
    s.mode = m;
    for (int b = 0; b < rt::kPadButtons; ++b) s.consumed[b] = rt::pad_check(b);
    s.consumed_trigger[0] = rt::pad_axis_value(rt::pad_lefttrigger) > kTriggerDown;
    s.consumed_trigger[1] = rt::pad_axis_value(rt::pad_righttrigger) > kTriggerDown;
    s.repeat = NavRepeat{};
}

void let_go_of_consumed() {
    PadState& s = st();
    for (int b = 0; b < rt::kPadButtons; ++b) s.consumed[b] &= rt::pad_check(b);
    s.consumed_trigger[0] &= rt::pad_axis_value(rt::pad_lefttrigger) > kTriggerDown;
    s.consumed_trigger[1] &= rt::pad_axis_value(rt::pad_righttrigger) > kTriggerDown;
}

// What the controller asks of the game this step, in the game's own keys and buttons.
struct Wanted {
    bool left = false, right = false, up = false, down = false;
    bool jump = false, escape = false;
    int slot = 0; // weapon key to tap, 0 for none
    bool fire = false, use = false, click = false;
};

void apply(const Wanted& w) {
    rt::input_virtual_key(rt::vk_left, w.left);
    rt::input_virtual_key(rt::vk_right, w.right);
    rt::input_virtual_key(rt::vk_up, w.up);
    rt::input_virtual_key(rt::vk_down, w.down);
    rt::input_virtual_key(rt::vk_space, w.jump);
    rt::input_virtual_key(rt::vk_escape, w.escape);
    for (int k = 1; k <= 4; ++k) rt::input_virtual_key('0' + k, w.slot == k);
    rt::input_virtual_button(rt::mb_left, w.fire || w.click);
    rt::input_virtual_button(rt::mb_right, w.use);
}

// The next weapon slot the farmer owns, going `by` (+1 or -1) from the one in hand.
int next_slot(const par_player& p, int by) {
    int from = int(rt::req(p.gunEquipped, 0) ? p.gunEquippedLast : p.gunEquipped);
    if (from < 1 || from > 4) from = 1;
    for (int i = 1; i <= 4; ++i) {
        int k = (from - 1 + by * i + 8) % 4 + 1;
        if (rt::instance_exists(p.gunID[std::size_t(k)])) return k;
    }
    return 0;
}

void farm(Wanted& w, const par_player* p) {
    // Walking: eight directions, as the keys give them (the farmer's speed does not follow the stick).
    const double lx = rt::pad_axis_value(rt::pad_leftx), ly = rt::pad_axis_value(rt::pad_lefty);
    const double mag = rt::rounded::hypot(lx, ly);
    if (mag > kPadDeadZone) {
        const double c = 0.3826834323650898; // cos 67.5 degrees: between a straight and a diagonal sector
        const double dx = lx / mag, dy = ly / mag;
        w.left = dx < -c;
        w.right = dx > c;
        w.up = dy < -c;
        w.down = dy > c;
    }
    w.left |= held(rt::pad_dpleft), w.right |= held(rt::pad_dpright);
    w.up |= held(rt::pad_dpup), w.down |= held(rt::pad_dpdown);
    w.jump = held(rt::pad_a);
    w.fire = trigger(1);
    w.use = trigger(0);
    w.escape = pressed(rt::pad_start);
    const double rx = rt::pad_axis_value(rt::pad_rightx), ry = rt::pad_axis_value(rt::pad_righty);
    if (rt::rounded::hypot(rx, ry) > kPadDeadZone) st().aim = rt::point_direction(0, 0, rx, ry);
    if (!p) return;
    // The keyboard's previous and next weapon come in as Page Up and Page Down (game/controls/
    // bindings.h), seen here as the last latch left them.
    if (pressed(rt::pad_leftshoulder) || rt::keyboard_check_pressed(rt::vk_pageup))
        w.slot = next_slot(*p, -1);
    if (pressed(rt::pad_rightshoulder) || rt::keyboard_check_pressed(rt::vk_pagedown))
        w.slot = next_slot(*p, +1);
    if (rt::input_pointer_device() == rt::PointerDevice::Pad)
        rt::input_set_pad_pointer(p->x + rt::lengthdir_x(kPadAimDistance, st().aim) - rt::view_x(),
                                  p->y + rt::lengthdir_y(kPadAimDistance, st().aim) - rt::view_y());
}

void menu(Wanted& w) {
    PadState& s = st();
    w.click = pressed(rt::pad_a) || nav_take_click();
    // b leaves the screen as Escape does, but never quits the game from the main menu.
    w.escape = pressed(rt::pad_b) && (rt::room() != room_menu || overlay_modal());
    if (rt::room() == room_farm) w.escape |= pressed(rt::pad_start);
    if (overlay_current() == Overlay::Options) {
        if (pressed(rt::pad_leftshoulder)) options_screen_turn(-1);
        if (pressed(rt::pad_rightshoulder)) options_screen_turn(+1);
    }
    const double lx = rt::pad_axis_value(rt::pad_leftx), ly = rt::pad_axis_value(rt::pad_lefty);
    int dir = -1;
    if (held(rt::pad_dpup) || ly < -0.5)
        dir = int(NavDir::Up);
    else if (held(rt::pad_dpdown) || ly > 0.5)
        dir = int(NavDir::Down);
    else if (held(rt::pad_dpleft) || lx < -0.5)
        dir = int(NavDir::Left);
    else if (held(rt::pad_dpright) || lx > 0.5)
        dir = int(NavDir::Right);
    nav_pad_latch(s.repeat.next(dir));
}

void translate() {
    const bool playing = rt::room() == room_farm && !rt::world_paused();
    enter_mode(playing ? Mode::Farm : Mode::Menu);
    let_go_of_consumed();
    Wanted w;
    if (playing)
        farm(w, rt::first<par_player>());
    else
        menu(w);
    apply(w);
}

} // namespace

void pad_controls_install() {
    st() = PadState{};
    rt::input_set_pad_translator(translate);
}

void pad_controls_remove() {
    rt::input_set_pad_translator(nullptr);
    apply(Wanted{});
}

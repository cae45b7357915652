// Controller input becomes the keys, mouse buttons and pointer the game already understands, at
// each step's input latch: the farmer and the buttons need no controller code of their own, and a
// recording of the controller replays through the same path.
#include "game/controls/pad_controls.h"

#include <cmath>
#include <limits>

#include "base/maths.h"
#include "game/assets.h"
#include "game/menus/buttons.h"
#include "game/player/par_player.h"
#include "input/input.h"
#include "world/world.h"

namespace {

// A held direction repeats on menus after this many steps, then every kRepeatEvery.
constexpr int kRepeatAfter = 24;
constexpr int kRepeatEvery = 8;
constexpr double kTriggerDown = 0.5;

enum class Mode { None, Farm, Menu };

struct PadState {
    Mode mode = Mode::None;
    double aim = 0;           // degrees; a centred right stick keeps it
    int selected = rt::noone; // the button the pointer sits on
    int room = -1;            // where the selection was made
    int held_dir = -1;        // menu direction held (0 up, 1 down, 2 left, 3 right), -1 none
    int held_steps = 0;       // steps it has been held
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
    s.held_dir = -1;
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
    const double mag = std::hypot(lx, ly);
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
    if (std::hypot(rx, ry) > kPadDeadZone) st().aim = rt::point_direction(0, 0, rx, ry);
    if (!p) return;
    if (pressed(rt::pad_leftshoulder)) w.slot = next_slot(*p, -1);
    if (pressed(rt::pad_rightshoulder)) w.slot = next_slot(*p, +1);
    if (rt::input_pointer_device() == rt::PointerDevice::Pad)
        rt::input_set_pad_pointer(p->x + rt::lengthdir_x(kPadAimDistance, st().aim) - rt::view_x(),
                                  p->y + rt::lengthdir_y(kPadAimDistance, st().aim) - rt::view_y());
}

// Buttons a press can reach: the captioned ones and plus/minus with a script (not the read-outs).
bool pressable(rt::Instance& i) {
    if (!(i.is<obj_button>() || i.is<obj_button_plus>() || i.is<obj_button_minus>())) return false;
    return static_cast<ButtonBase&>(i).buttonScript != nullptr;
}

bool centre(rt::Instance& i, double& x, double& y) {
    rt::Box b;
    if (!rt::instance_bbox(i, b)) return false;
    x = (b.l + b.r) / 2, y = (b.t + b.b) / 2;
    return true;
}

// The first button of the screen, in the order the screen made them (the menu's START GAME, the
// pause screen's Resume).
int first_button() {
    int found = rt::noone;
    rt::with(rt::all, [&](rt::Instance& i) {
        if (found == rt::noone && pressable(i)) found = i.id;
    });
    return found;
}

// The button nearest to (x, y) in direction (dx, dy), favouring the ones straight ahead.
int nearest_button(double x, double y, double dx, double dy, int skip) {
    int best = rt::noone;
    double best_cost = std::numeric_limits<double>::max();
    rt::with(rt::all, [&](rt::Instance& i) {
        double bx = 0, by = 0;
        if (i.id == skip || !pressable(i) || !centre(i, bx, by)) return;
        const double ox = bx - x, oy = by - y;
        const double along = ox * dx + oy * dy, across = std::fabs(ox * dy - oy * dx);
        if (along <= 1) return;
        const double cost = along + 2 * across;
        if (cost < best_cost) best_cost = cost, best = i.id;
    });
    return best;
}

// The direction to move the selection this step: a fresh press, or a held one repeating.
int menu_direction() {
    PadState& s = st();
    const double lx = rt::pad_axis_value(rt::pad_leftx), ly = rt::pad_axis_value(rt::pad_lefty);
    int dir = -1;
    if (held(rt::pad_dpup) || ly < -0.5)
        dir = 0;
    else if (held(rt::pad_dpdown) || ly > 0.5)
        dir = 1;
    else if (held(rt::pad_dpleft) || lx < -0.5)
        dir = 2;
    else if (held(rt::pad_dpright) || lx > 0.5)
        dir = 3;
    if (dir != s.held_dir) {
        s.held_dir = dir;
        s.held_steps = 0;
        return dir;
    }
    if (dir < 0) return -1;
    ++s.held_steps;
    const int after = s.held_steps - kRepeatAfter;
    return after >= 0 && after % kRepeatEvery == 0 ? dir : -1;
}

void menu(Wanted& w) {
    PadState& s = st();
    if (s.room != rt::room()) s.room = rt::room(), s.selected = rt::noone;
    const int dir = menu_direction();
    w.click = pressed(rt::pad_a);
    // b leaves the screen as Escape does, but never quits the game from the main menu.
    w.escape = pressed(rt::pad_b) && rt::room() != room_menu;
    if (rt::room() == room_farm) w.escape |= pressed(rt::pad_start);
    if (rt::input_pointer_device() != rt::PointerDevice::Pad) return;
    rt::Instance* cur = rt::find(s.selected);
    if (!cur || !pressable(*cur)) {
        s.selected = first_button();
        cur = rt::find(s.selected);
    }
    if (cur && dir >= 0) {
        static const double dirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        double x = 0, y = 0;
        centre(*cur, x, y);
        int next = nearest_button(x, y, dirs[dir][0], dirs[dir][1], cur->id);
        if (next != rt::noone) s.selected = next, cur = rt::find(next);
    }
    double x = 0, y = 0;
    if (cur && centre(*cur, x, y)) rt::input_set_pad_pointer(x - rt::view_x(), y - rt::view_y());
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

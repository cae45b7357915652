// The selection on screens walked by keyboard or controller, the pointer placed on it, and the
// highlight of the button under the pointer.
#include "game/menus/navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/draw.h"
#include "game/assets.h"
#include "game/menus/buttons.h"
#include "game/menus/overlay.h"
#include "game/presentation/sound.h"
#include "game/settings/assists.h"
#include "input/input.h"

namespace {

constexpr rt::Colour kEdge = 0x36f2fb; // #fbf236, the palette's yellow

struct Nav {
    int selected = rt::noone; // the target the keys and the controller move from
    int under = rt::noone;    // the target under the pointer this step
    int room = -1;            // the room the selection belongs to
    bool click = false;       // a keyboard press waiting for the next latch
    NavRepeat keys;
    // A direction key held when the screen came (from walking the farm, say) moves nothing until
    // it is let go.
    int held_over = -1;
    bool was_active = false;
    int step_room = -1; // the room of the last step walked
};

Nav& st() {
    static Nav n;
    return n;
}

bool pressable(rt::Instance& i) {
    if (!(i.is<obj_button>() || i.is<obj_button_plus>() || i.is<obj_button_minus>())) return false;
    return static_cast<ButtonBase&>(i).buttonScript != nullptr;
}

bool inside(const rt::Box& b, double x, double y) { return x >= b.l && x < b.r && y >= b.t && y < b.b; }

const NavTarget* find_target(const std::vector<NavTarget>& ts, int key) {
    for (const NavTarget& t : ts)
        if (t.key == key) return &t;
    return nullptr;
}

void place_pointer(const NavTarget& t) {
    rt::input_place_pointer((t.box.l + t.box.r) / 2 - rt::view_x(), (t.box.t + t.box.b) / 2 - rt::view_y());
}

// The nearest target that way: by the gap between the two boxes along the way and twice the gap
// across it, so the next row is found before a button beside this one, and a button offset a
// little (the volume rows' minus) before one straight ahead but far.
int nearest(const std::vector<NavTarget>& ts, const NavTarget& from, double dx, double dy) {
    const rt::Box& f = from.box;
    const double x = (f.l + f.r) / 2, y = (f.t + f.b) / 2;
    int best = rt::noone;
    double best_cost = std::numeric_limits<double>::max(), best_centre = best_cost;
    for (const NavTarget& t : ts) {
        if (t.key == from.key) continue;
        const rt::Box& b = t.box;
        const double ox = (b.l + b.r) / 2 - x, oy = (b.t + b.b) / 2 - y;
        if (ox * dx + oy * dy <= 1) continue;
        const double gap_along = std::max(0.0, dy > 0   ? b.t - f.b
                                               : dy < 0 ? f.t - b.b
                                               : dx > 0 ? b.l - f.r
                                                        : f.l - b.r);
        const double gap_across =
            dy != 0 ? std::max({0.0, b.l - f.r, f.l - b.r}) : std::max({0.0, b.t - f.b, f.t - b.b});
        const double cost = gap_along + 2 * gap_across, centre = std::hypot(ox, oy);
        if (cost < best_cost || (cost == best_cost && centre < best_centre))
            best_cost = cost, best_centre = centre, best = t.key;
    }
    return best;
}

// The selection as it stands, made valid: the first target when the one selected has gone.
const NavTarget* current(const std::vector<NavTarget>& ts) {
    Nav& n = st();
    if (n.room != rt::room()) n.room = rt::room(), n.selected = rt::noone;
    const NavTarget* t = find_target(ts, n.selected);
    if (!t && !ts.empty()) t = &ts.front(), n.selected = t->key;
    return t;
}

// The keys of each direction, in the order they are asked.
constexpr int kDirKeys[4][2] = {
    {rt::vk_up, 'W'}, {rt::vk_down, 'S'}, {rt::vk_left, 'A'}, {rt::vk_right, 'D'}};

int key_direction() {
    for (int d = 0; d < 4; ++d)
        if (rt::keyboard_check(kDirKeys[d][0]) || rt::keyboard_check(kDirKeys[d][1])) return d;
    return -1;
}

bool pressed_now(int dir) {
    return rt::keyboard_check_pressed(kDirKeys[dir][0]) || rt::keyboard_check_pressed(kDirKeys[dir][1]);
}

} // namespace

int NavRepeat::next(int dir) {
    if (dir != held) {
        held = dir;
        steps = 0;
        return dir;
    }
    if (dir < 0) return -1;
    ++steps;
    const int after = steps - kRepeatAfter;
    return after >= 0 && after % kRepeatEvery == 0 ? dir : -1;
}

bool nav_active() { return rt::room() != room_farm || rt::world_paused(); }

std::vector<NavTarget> nav_targets() {
    std::vector<NavTarget> out;
    if (!nav_active()) return out;
    if (!overlay_modal()) {
        rt::with(rt::all, [&](rt::Instance& i) {
            NavTarget t;
            if (pressable(i) && rt::instance_bbox(i, t.box)) t.key = i.id, out.push_back(t);
        });
    }
    for (const Widget& w : overlay_widgets())
        if (w.press) out.push_back({w.key, w.box()});
    return out;
}

void nav_move(NavDir dir) {
    Nav& n = st();
    const std::vector<NavTarget> ts = nav_targets();
    const bool had = find_target(ts, n.selected) && n.room == rt::room();
    const NavTarget* t = current(ts);
    if (!t) return;
    // The first press only shows where the selection is; the next ones move it.
    if (had || rt::input_pointer_device() == rt::PointerDevice::Pad) {
        static const double dirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        const int next = nearest(ts, *t, dirs[int(dir)][0], dirs[int(dir)][1]);
        if (const NavTarget* to = find_target(ts, next)) t = to, n.selected = to->key;
    }
    place_pointer(*t);
}

void nav_press() {
    const std::vector<NavTarget> ts = nav_targets();
    // A press with the pointer on a target presses that one; otherwise the selection's.
    const NavTarget* t = find_target(ts, nav_under_pointer());
    if (!t) t = current(ts);
    if (!t) return;
    st().selected = t->key;
    place_pointer(*t);
    st().click = true;
}

bool nav_take_click() {
    const bool c = st().click;
    st().click = false;
    return c;
}

void nav_pad_latch(int dir) {
    if (rt::input_pointer_device() != rt::PointerDevice::Pad) return;
    if (dir >= 0) return nav_move(NavDir(dir));
    const std::vector<NavTarget> ts = nav_targets();
    if (const NavTarget* t = current(ts)) place_pointer(*t);
}

void nav_step() {
    Nav& n = st();
    if (!nav_active()) {
        n.under = rt::noone;
        n.keys = NavRepeat{};
        n.was_active = false;
        return;
    }
    const bool new_room = n.step_room != rt::room();
    n.step_room = rt::room();
    int dir = key_direction();
    if (new_room || !n.was_active) n.held_over = dir >= 0 && !pressed_now(dir) ? dir : -1;
    n.was_active = true;
    if (dir != n.held_over) n.held_over = -1;
    if (n.held_over >= 0) dir = -1;
    if (const int move = n.keys.next(dir); move >= 0) nav_move(NavDir(move));
    if (rt::keyboard_check_pressed(rt::vk_enter) || rt::keyboard_check_pressed(rt::vk_space)) nav_press();
    const int before = n.under;
    n.under = rt::noone;
    const double mx = rt::mouse_x(), my = rt::mouse_y();
    for (const NavTarget& t : nav_targets())
        if (inside(t.box, mx, my)) n.under = t.key;
    if (n.under != rt::noone) n.selected = n.under, n.room = rt::room();
    // A new target under the pointer ticks; a room entered with the pointer resting on one does not.
    if (n.under != before && n.under != rt::noone && !new_room && assist_on(Assist::ButtonHighlight))
        scr_sound(snd_tick);
}

int nav_under_pointer() { return st().under; }

bool nav_highlighted(int key) {
    return key != rt::noone && key == st().under && assist_on(Assist::ButtonHighlight);
}

void nav_draw_highlight(const rt::Box& b) {
    const rt::DrawState before = rt::draw_state();
    rt::draw_set_alpha(1);
    rt::draw_set_colour(kEdge);
    rt::draw_rectangle(b.l - 2, b.t - 2, b.r + 1, b.b + 1, true);
    rt::draw_rectangle(b.l - 1, b.t - 1, b.r, b.b, true);
    rt::draw_state() = before;
}

int nav_selected() { return st().selected; }

void nav_select(int key) {
    st().selected = key;
    if (rt::input_pointer_device() != rt::PointerDevice::Pad) return;
    const std::vector<NavTarget> ts = nav_targets();
    if (const NavTarget* t = current(ts)) place_pointer(*t);
}

void nav_reset() { st() = Nav{}; }

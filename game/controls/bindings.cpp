// The actions, their default controls and the bindings in force.
#include "game/controls/bindings.h"

#include <algorithm>

#include "base/core.h"
#include "input/input.h"

namespace {

using rt::Control;

Control key(int code) { return {Control::Key, code}; }
Control mouse(int b) { return {Control::Mouse, b}; }
Control pad(int b) { return {Control::PadButton, b}; }
Control trigger(int axis) { return {Control::PadTrigger, axis}; }

// The keyboard's previous and next weapon have no key of their own in the game: they come in as
// Page Up and Page Down, which the controller's translation turns into a weapon key as it does the
// shoulders (game/controls/pad_controls.cpp).
const ActionInfo& info(std::size_t i) {
    // Rows are looked up by the action's number, so their order must match Action. After the name
    // and label come the keyboard default, the pad default, and the control each side feeds to the
    // game once rebound. The weapon slots have no pad default yet still feed a digit key, so a pad
    // button bound to one acts as that key.
    static const ActionInfo table[kActionCount] = {
        {"walk_up", "Walk up", rt::key_place('W'), pad(rt::pad_dpup), key('W'), pad(rt::pad_dpup)},
        {"walk_down", "Walk down", rt::key_place('S'), pad(rt::pad_dpdown), key('S'), pad(rt::pad_dpdown)},
        {"walk_left", "Walk left", rt::key_place('A'), pad(rt::pad_dpleft), key('A'), pad(rt::pad_dpleft)},
        {"walk_right", "Walk right", rt::key_place('D'), pad(rt::pad_dpright), key('D'),
         pad(rt::pad_dpright)},
        {"fire", "Fire", mouse(rt::mb_left), trigger(rt::pad_righttrigger), mouse(rt::mb_left),
         trigger(rt::pad_righttrigger)},
        {"use", "Pick up / throw", mouse(rt::mb_right), trigger(rt::pad_lefttrigger), mouse(rt::mb_right),
         trigger(rt::pad_lefttrigger)},
        {"jump", "Jump", rt::key_place(rt::vk_space), pad(rt::pad_a), key(rt::vk_space), pad(rt::pad_a)},
        {"slot_1", "Weapon slot 1", rt::key_place('1'), {}, key('1'), key('1')},
        {"slot_2", "Weapon slot 2", rt::key_place('2'), {}, key('2'), key('2')},
        {"slot_3", "Weapon slot 3", rt::key_place('3'), {}, key('3'), key('3')},
        {"slot_4", "Weapon slot 4", rt::key_place('4'), {}, key('4'), key('4')},
        {"previous_weapon",
         "Previous weapon",
         {},
         pad(rt::pad_leftshoulder),
         key(rt::vk_pageup),
         pad(rt::pad_leftshoulder)},
        {"next_weapon",
         "Next weapon",
         {},
         pad(rt::pad_rightshoulder),
         key(rt::vk_pagedown),
         pad(rt::pad_rightshoulder)},
        {"pause", "Pause", rt::key_place(rt::vk_escape), pad(rt::pad_start), key(rt::vk_escape),
         pad(rt::pad_start)},
    };
    return table[i];
}

// Starts from the defaults on first use. Changes should go through bindings_set_all, since writing
// here alone leaves the input layer on its old map.
Bindings& now() {
    static Bindings b = bindings_default();
    return b;
}

// Returns a reference into b, so writing through it changes that set of bindings.
std::array<Control, kActionCount>& side_of(Bindings& b, rt::CaptureSide side) {
    return side == rt::CaptureSide::Keyboard ? b.keys : b.pad;
}

} // namespace

const ActionInfo& action_info(Action a) { return info(std::size_t(a)); }

Bindings bindings_default() {
    Bindings b;
    for (std::size_t i = 0; i < kActionCount; ++i) b.keys[i] = info(i).keys, b.pad[i] = info(i).pad;
    return b;
}

const Bindings& bindings_now() { return now(); }

void bindings_set_all(const Bindings& b) {
    now() = b;
    rt::control_map_set(bindings_map(b));
}

Control binding(Action a, rt::CaptureSide side) { return side_of(now(), side)[std::size_t(a)]; }

// Edits a copy and installs it whole at the end. If another action on the same side holds c, the
// two trade controls: giving Jump the W key leaves Walk up on Space and returns Walk up's index.
// The result is -1 when nobody held c. An empty control skips the search, so several actions may
// be unbound at once.
int bindings_bind(Action a, rt::CaptureSide side, Control c) {
    Bindings b = now();
    auto& controls = side_of(b, side);
    int swapped = -1;
    if (c.kind != Control::None)
        for (std::size_t i = 0; i < kActionCount; ++i)
            if (i != std::size_t(a) && controls[i] == c) {
                // Must run before a's own entry is overwritten below; if a had no control, the
                // other action ends up with none.
                controls[i] = controls[std::size_t(a)];
                swapped = int(i);
            }
    controls[std::size_t(a)] = c;
    bindings_set_all(b);
    return swapped;
}

// The glyphs follow SDL's button order, then the left and right triggers.
int control_glyph(const Control& c) {
    if (c.kind == Control::PadButton) return c.code;
    if (c.kind == Control::PadTrigger) return rt::kPadButtons + (c.code == rt::pad_lefttrigger ? 0 : 1);
    // Keys, mouse buttons and empty bindings have no pad glyph.
    return -1;
}

// Lists only departures from the defaults. With Jump moved from Space to F, bound gains F feeding
// Space, and idle gains Space so that it stops jumping.
rt::ControlMap bindings_map(const Bindings& b) {
    rt::ControlMap map;
    for (rt::CaptureSide side : {rt::CaptureSide::Keyboard, rt::CaptureSide::Pad}) {
        const bool keys = side == rt::CaptureSide::Keyboard;
        const auto& controls = keys ? b.keys : b.pad;
        for (std::size_t i = 0; i < kActionCount; ++i) {
            const Control def = keys ? info(i).keys : info(i).pad;
            const Control fed = keys ? info(i).keys_fed : info(i).pad_fed;
            if (controls[i] == def) continue; // it feeds its default as it is
            if (controls[i].kind != Control::None) map.bound.push_back({controls[i], fed});
            // Escape is never made idle, even when Pause is moved to another key.
            if (def.kind != Control::None && def != rt::key_place(rt::vk_escape)) map.idle.push_back(def);
        }
    }
    // A default taken up by another action is that action's now, not idle.
    std::erase_if(map.idle, [&](const Control& c) {
        // Runs after both sides are gathered, because a later action may claim an earlier default.
        // With W and S swapped, both are first listed as idle, then removed here since each is
        // bound.
        return std::any_of(map.bound.begin(), map.bound.end(), [&](const auto& p) { return p.first == c; });
    });
    return map;
}

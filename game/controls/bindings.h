// The player's controls: every action of the farm bound to a key (or mouse button) and to a
// controller button (or trigger). The binding is applied where the physical control comes in
// (platform/control_map.h): the game, scripts and recordings only see each action's default control.
#pragma once

#include <array>
#include <cstddef>

#include "platform/control_map.h"

enum class Action {
    WalkUp,
    WalkDown,
    WalkLeft,
    WalkRight,
    Fire,
    Use, // pick up, plant, throw, sell, buy
    Jump,
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    PreviousWeapon,
    NextWeapon,
    Pause,
};
inline constexpr std::size_t kActionCount = 14;

struct ActionInfo {
    const char* key;               // its part of the settings keys: bind_key_KEY, bind_pad_KEY
    const char* label;             // its name on the Options screen
    rt::Control keys;              // the default key or mouse button (none for some)
    rt::Control pad;               // the default controller button or trigger (none for some)
    rt::Control keys_fed, pad_fed; // what the game knows the action by, from each side
};
const ActionInfo& action_info(Action a);

struct Bindings {
    std::array<rt::Control, kActionCount> keys{}, pad{};
    bool operator==(const Bindings&) const = default;
};
Bindings bindings_default();

// The bindings in force, and setting them (the control map follows at once).
const Bindings& bindings_now();
void bindings_set_all(const Bindings& b);
rt::Control binding(Action a, rt::CaptureSide side);
// Binds `a` on `side` to `c`. An action holding `c` on that side already takes `a`'s old control
// instead (a clash swaps the two); its index is returned, or -1 when there was none.
int bindings_bind(Action a, rt::CaptureSide side, rt::Control c);
// The frame of spr_pad_glyph that shows a controller's button or trigger; -1 for other controls.
int control_glyph(const rt::Control& c);

// The map the bindings make: each control bound away from its default stands for its action's
// default, and a default left by its action feeds nothing while the farm is played (but Escape,
// which always leaves a screen).
rt::ControlMap bindings_map(const Bindings& b);

// The player's own controls: where a physical key, mouse button, controller button or trigger comes
// in, it is fed (and recorded) as the control the game knows for that action, so the game, scripts
// and recordings only ever see the default keys, and a recording replays the same under any
// bindings. The map itself (which control stands for which) is the game's to give.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rt {

struct InputEvent;

// A control of the player's hands, or what one is fed as.
struct Control {
    enum Kind : unsigned char {
        None,
        Scancode,   // a key by where it sits (SDL's scancode): what the player presses
        Key,        // a key code of the game (vk_space, 'W'): what a key is fed as
        Mouse,      // mb_left, mb_right, mb_middle
        PadButton,  // pad_a ... pad_dpright
        PadTrigger, // pad_lefttrigger or pad_righttrigger, pressed or not
    };
    Kind kind = None;
    int code = 0;
    bool operator==(const Control&) const = default;
};

struct ControlMap {
    // A physical control and what it is fed as.
    std::vector<std::pair<Control, Control>> bound;
    // Physical controls that feed nothing while the game is played (the defaults of actions bound
    // elsewhere); on menus they keep their own meaning.
    std::vector<Control> idle;
};
void control_map_set(ControlMap map);
// While the game is played, idle controls feed nothing; elsewhere they pass as themselves.
void control_map_in_play(bool on);

// Physical input as the window and the controllers report it, for the step about to run. A key's
// `own` is the key code it is fed as when nothing maps it (-1 for a key the game does not use).
void control_key(int scancode, int own, bool down, long long step);
void control_mouse(int button, bool down, long long step);
void control_pad_button(int button, bool down, long long step);
void control_pad_axis(int axis, int value, long long step);
// Lets go of everything held through the map (a fresh start).
void control_map_reset();

// Waiting for the player to press a new control: the next press on that side (a key or a mouse
// button; a controller button or trigger) is kept for control_captured() and fed nothing to the
// game. It is fed (and recorded) as a rebinding press (InputEvent::RebindKey and the like), which
// control_rebind_event hands to the waiting screen, so a replay completes the same rebinding.
enum class CaptureSide { Keyboard, Pad };
void control_capture(CaptureSide side);
void control_capture_cancel();
bool control_capturing();
// The control pressed since control_capture, once (then waiting has ended).
bool control_captured(Control& out);
// A rebinding press (from the player's hands, a script or a recording): taken by the waiting on its
// side, if any, else by nobody. False for every other event, which the game's input takes.
bool control_rebind_event(const InputEvent& e);

// The key that sits where a key code of the game goes by default (the scancode of 'W', of vk_space):
// the control of the keyboard that feeds it untouched. Kind None for a code no key feeds.
Control key_place(int key_code);

// A control's name as the player knows it: the key's name (as the keyboard's layout labels it when
// a window is open, else as on a US keyboard), "Left mouse", SDL's controller names ("a",
// "righttrigger"); "-" for none.
std::string control_name(const Control& c);
// The settings file's text of a control and back: a scancode's number, "mouse_left", SDL's
// controller names, "none". Reading checks the kind against the side.
std::string control_text(const Control& c);
bool control_from_text(const std::string& text, CaptureSide side, Control& out);

} // namespace rt

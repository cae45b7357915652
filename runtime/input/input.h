// Keyboard, mouse and game controller, sampled once per step so every instance and event of a step
// sees the same.
#pragma once

#include <functional>
#include <string>

#include "base/core.h"

namespace rt {

// Game controller buttons and axes, numbered as SDL's GameController API numbers them.
enum PadButton {
    pad_a,
    pad_b,
    pad_x,
    pad_y,
    pad_back,
    pad_guide,
    pad_start,
    pad_leftstick,
    pad_rightstick,
    pad_leftshoulder,
    pad_rightshoulder,
    pad_dpup,
    pad_dpdown,
    pad_dpleft,
    pad_dpright,
    kPadButtons
};
enum PadAxis { pad_leftx, pad_lefty, pad_rightx, pad_righty, pad_lefttrigger, pad_righttrigger, kPadAxes };
// SDL's names for them (the script names): "a", "dpup", "lefttrigger"...; -1 / empty when unknown.
int pad_button_from_name(const std::string& name);
int pad_axis_from_name(const std::string& name);
const char* pad_button_name(int b);
const char* pad_axis_name(int a);

// Feeding input (from SDL events or from an input script), between steps.
void input_key_down(int key);
void input_key_up(int key);
void input_mouse_move(double room_x, double room_y);
void input_mouse_down(int button);
void input_mouse_up(int button);
void input_pad_down(int button);
void input_pad_up(int button);
void input_pad_axis(int axis, int value); // -32768 .. 32767, as SDL reports it
void input_focus(bool gained);            // the window lost or regained the player's attention
// Called by the loop at the start of each step: latches pressed and released states.
void input_begin_step();
void input_reset();

bool keyboard_check(int key);
bool keyboard_check_pressed(int key);
bool keyboard_check_released(int key);
void keyboard_clear(int key);
bool mouse_check_button(int b);
bool mouse_check_button_pressed(int b);
void mouse_clear(int b);
double input_mouse_x();
double input_mouse_y();
// Keys pressed this step, in key-code order (for key press events).
int input_pressed_keys(int* out, int max);

bool pad_check(int button);
bool pad_check_pressed(int button);
double pad_axis_value(int axis); // -1 .. 1 (triggers 0 .. 1)
// The focus changes latched this step.
bool input_focus_lost();
bool input_focus_gained();

// Which device moved or pressed last: it drives the aim and the pointer. A stick counts only once
// pushed past a small dead zone, so a resting stick never takes the pointer from the mouse.
enum class PointerDevice { Mouse, Pad };
PointerDevice input_pointer_device();
// Whether the controller was used after the keyboard and mouse (a button, or a stick or trigger
// pushed past the dead zone): what prompts name.
bool input_pad_used_last();

// The game's controller translation runs at every latch, after the controller's own state is
// latched and before keys and buttons are: it holds keys and buttons on the controller's behalf
// (merged with the real ones, a key is held while either source holds it) and places the pointer
// the controller drives.
void input_set_pad_translator(std::function<void()> fn);
void input_virtual_key(int key, bool down);
void input_virtual_button(int button, bool down);
void input_set_pad_pointer(double room_x, double room_y);
// The game places the pointer (a menu walked with keys): it stays there, as the controller's does,
// until the mouse moves.
void input_place_pointer(double room_x, double room_y);

} // namespace rt

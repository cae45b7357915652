// Keyboard and mouse, sampled once per step so every instance and event of a step sees the same.
#pragma once

#include "core.h"

namespace rt {

// Feeding input (from SDL events or from an input script), between steps.
void input_key_down(int key);
void input_key_up(int key);
void input_mouse_move(double room_x, double room_y);
void input_mouse_down(int button);
void input_mouse_up(int button);
// Called by the loop at the start of each step: latches pressed and released states.
void input_begin_step();
void input_reset();

bool keyboard_check(int key);
bool keyboard_check_pressed(int key);
bool keyboard_check_released(int key);
void keyboard_clear(int key);
bool mouse_check_button(int b);
bool mouse_check_button_pressed(int b);
bool mouse_check_button_released(int b);
void mouse_clear(int b);
double input_mouse_x();
double input_mouse_y();
// Keys pressed this step, in key-code order (for key press events).
int input_pressed_keys(int* out, int max);

} // namespace rt

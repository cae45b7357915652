// Walking a screen's buttons without the mouse: the keyboard (arrows or W A S D, Enter or Space)
// and the controller (d-pad or left stick, a) move a selection between the buttons of the menus,
// the letter, the end screens, the pause screen and the Options screen, and the pointer sits on the
// one selected, so a press is a click there and reaches the button as the mouse's does.
#pragma once

#include <vector>

#include "world/world.h"

struct NavTarget {
    int key = rt::noone; // a button instance's id, or an overlay widget's key
    rt::Box box{};       // where it is, in room coordinates
};
enum class NavDir { Up, Down, Left, Right };

// Whether there is a selection to walk: not while the farm is being played.
bool nav_active();
// What can be selected now: the open overlay's widgets when one covers the screen, else the
// screen's buttons (those with a script) and the overlay's own buttons, in the order they were made.
std::vector<NavTarget> nav_targets();

// The selection moves to the nearest target that way (favouring the ones straight ahead); with
// none selected yet, the first target is selected. The pointer is put on it.
void nav_move(NavDir dir);
// A click at the selection at the next input latch (the keyboard's press; the controller's a is
// the controller's own click).
void nav_press();
bool nav_take_click();
// The controller in a menu: a held direction (or -1), called at every input latch.
void nav_pad_latch(int dir);
// Every step the screen can be walked, from the game controller: the keyboard's directions and
// presses, then the target under the pointer (a new one ticks, with the highlight assist on).
void nav_step();

// The target under the pointer this step, rt::noone for none.
int nav_under_pointer();
// Whether `key` is drawn with the highlight edge now (the highlight assist, the target under the
// pointer); and the edge itself, around a box.
bool nav_highlighted(int key);
void nav_draw_highlight(const rt::Box& box);
// The selection, and choosing one (rt::noone: the first target); when keys or the controller
// placed the pointer, it moves there too. An overlay opening selects its first widget, and the
// screen under it gets its selection back when it closes.
int nav_selected();
void nav_select(int key);
// Forgets the selection (a new screen).
void nav_reset();

// A held direction's repeat: the first step it is held, then after kRepeatAfter steps every
// kRepeatEvery. Returns the direction to move this step, or -1.
struct NavRepeat {
    static constexpr int kRepeatAfter = 24;
    static constexpr int kRepeatEvery = 8;
    int held = -1;
    int steps = 0;
    int next(int dir);
};

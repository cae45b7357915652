// The Options screen, over the menu or the pause screen: the volumes (as percentages), the display
// (full screen, scale mode, screen shake), the controls (every action for the keyboard and for the
// controller) and the assists, each on or off, with "Designed look" turning them all off.
#pragma once

#include <vector>

#include "game/menus/overlay.h"

enum class OptionsTab { Sound, Display, Controls, Assists };

// Opening shows the first section.
void options_screen_open();
OptionsTab options_screen_tab();
void options_screen_show(OptionsTab tab);
// The next or previous section (the controller's shoulders).
void options_screen_turn(int by);
// Every step it is open, before its widgets are made: a control being waited for.
void options_screen_step();
// Escape on the screen: true when the screen used it (to stop waiting for a control); otherwise
// Escape closes the screen.
bool options_screen_escape();
// The screen closed (waiting for a control ends with it).
void options_screen_closed();
// Its widgets for what it shows now, and what lies under them.
void options_screen_widgets(std::vector<Widget>& out);
void options_screen_draw_backdrop();

// The volume shown as the screen shows it: "75%".
std::string volume_percent(double volume);

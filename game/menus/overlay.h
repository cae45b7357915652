// Screens drawn over a room by the game controller, outside the world's instances, so they take no
// instance ids and nothing of the rules can see them: the Options button on the menu and the pause
// screen, the Options screen, and the question before a run is quit. Their buttons ("widgets") are
// made anew every step from what they show, then clicked, walked and drawn like the room's buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "world/world.h"

enum class WidgetLook {
    Plank, // the menu's button: spr_button and its caption; x, y is its top centre
    Plus,  // the menu's plus and minus, top centre
    Minus,
    Row,  // a line of the Options screen: a label, and a value at the right; x, y top-left
    Tab,  // a section's tab; `lit` when open
    Cell, // a binding: a key's name or a controller glyph; `lit` while it waits for the new one
};

struct Widget {
    int key = 0; // unique within the overlay's widgets of a step, and stable from step to step
    WidgetLook look = WidgetLook::Plank;
    double x = 0, y = 0, w = 0, h = 0;
    std::string text;  // caption (rows: the label)
    std::string value; // rows: the value shown at the right
    int mark = -1;     // rows: spr_mark's frame beside the value (0 tick, 1 cross), -1 none
    int glyph = -1;    // cells: spr_pad_glyph's frame, -1 to show `text`
    bool lit = false;  // tabs: the open one; cells: waiting for the new control
    bool dim = false;  // shown but of no use now (greyed)
    std::function<void()> press;
    rt::Box box() const;
};

// A plank button at (x, y), its top centre.
Widget plank_widget(int key, double x, double y, const std::string& text, std::function<void()> press);

enum class Overlay { None, Options, QuitQuestion };
// Opens one over the current screen (the Options screen over the menu or the pause screen);
// closing goes back to that screen. Leaving the room closes it.
void overlay_open(Overlay which);
void overlay_close();
Overlay overlay_current();
// An overlay covers the screen: it takes every click and key, and the screen's buttons wait.
bool overlay_modal();

// Run by the game controller at the start of every step: Escape (or the controller's b) on an
// overlay, clicks on its widgets, then the widgets made for what it shows now.
void overlay_begin_step();
// At Draw End, under the cursor.
void overlay_draw();
const std::vector<Widget>& overlay_widgets();

// The menu button's look without an instance: spr_button with its caption centred 6 px below y.
void draw_plank(double x, double y, const std::string& text, bool dim = false);

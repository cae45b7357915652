// The overlay layer: which screen lies over the room, its widgets for this step, their clicks and
// their drawing in the look of the menu's own buttons.
#include "game/menus/overlay.h"

#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/pause.h"
#include "game/menus/buttons.h"
#include "game/menus/navigation.h"
#include "game/menus/options_screen.h"
#include "game/presentation/sound.h"
#include "input/input.h"

namespace {

// The two Options buttons: below the menu's volume rows, and last on the pause screen.
constexpr double kMenuOptionsY = 460;
constexpr double kPauseOptionsY = 392;
constexpr int kOptionsButtonKey = -100;
constexpr int kQuitKey = -101, kStayKey = -102;

// These values hold blue in the high byte and red in the low one, so #45283c is written 0x3c2845.
// Copying a web colour in unchanged would swap its red and blue.
constexpr rt::Colour kRowFill = 0x3c2845; // #45283c, the darkest wood
constexpr rt::Colour kRowEdge = 0x3b568f; // #8f563b
constexpr rt::Colour kTabOpen = 0x313966; // #663931
constexpr rt::Colour kDimText = 0x877e84; // #847e87, metal base
constexpr rt::Colour kWaiting = 0x36f2fb; // #fbf236

struct State {
    Overlay open = Overlay::None;
    int room = -1;              // where it was opened
    int under_open = rt::noone; // the selection on the screen under it, given back on closing
    // build() replaces the whole list, so a reference to a widget or its press does not survive a
    // call that opens or closes an overlay.
    std::vector<Widget> widgets;
};

State& st() {
    static State s;
    return s;
}

// All three must hold: a paused farm without an obj_pause instance gets no Options button.
bool pause_screen_showing() {
    return rt::room() == room_farm && rt::world_paused() && rt::first<obj_pause>();
}

// Refills the list from the current state. An open overlay comes first, so the Options button
// underneath is gone while one is up; with nothing open, rooms other than the menu and the paused
// farm end with an empty list.
void build() {
    State& s = st();
    s.widgets.clear();
    if (s.open == Overlay::Options) {
        options_screen_widgets(s.widgets);
    } else if (s.open == Overlay::QuitQuestion) {
        s.widgets.push_back(plank_widget(kQuitKey, 400, 296, "Quit to menu", [] {
            // Closing first means the overlay state is already None when pause_quit_now() runs.
            overlay_close();
            pause_quit_now();
        }));
        s.widgets.push_back(plank_widget(kStayKey, 560, 296, "Keep playing", overlay_close));
    } else if (rt::room() == room_menu || pause_screen_showing()) {
        const bool menu = rt::room() == room_menu;
        s.widgets.push_back(plank_widget(kOptionsButtonKey, 480, menu ? kMenuOptionsY : kPauseOptionsY,
                                         menu ? "OPTIONS" : "Options",
                                         [] { overlay_open(Overlay::Options); }));
    }
}

// The black copy one pixel lower is the shadow, so it has to be drawn first. Alignment comes from
// the caller; the font and colour stay changed afterwards.
void draw_caption_at(double x, double y, const std::string& text, rt::Colour colour) {
    rt::draw_set_font(fnt_button);
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(x, y + 1, text);
    rt::draw_set_colour(colour);
    rt::draw_text(x, y, text);
}

// The box's right and bottom edges are exclusive, while the rectangle call takes its last pixel,
// hence the - 1. Alpha is left at 1 for whatever is drawn next.
void draw_box(const rt::Box& b, rt::Colour fill, rt::Colour edge) {
    rt::draw_set_alpha(0.9);
    rt::draw_set_colour(fill);
    rt::draw_rectangle(b.l, b.t, b.r - 1, b.b - 1, false);
    rt::draw_set_alpha(1);
    rt::draw_set_colour(edge);
    rt::draw_rectangle(b.l, b.t, b.r - 1, b.b - 1, true);
}

void draw_widget(const Widget& w) {
    const rt::Box b = w.box();
    const rt::Colour text = w.dim ? kDimText : rt::c_lime;
    rt::draw_set_valign(rt::fa_middle);
    switch (w.look) {
    case WidgetLook::Plank:
        draw_plank(w.x, w.y, w.text, w.dim);
        break;
    case WidgetLook::Plus:
    case WidgetLook::Minus:
        rt::draw_sprite_raw(w.look == WidgetLook::Plus ? spr_button_plus : spr_button_minus, 0, w.x, w.y, 1,
                            1, 0, rt::c_white, 1);
        break;
    case WidgetLook::Row:
        draw_box(b, kRowFill, kRowEdge);
        rt::draw_set_halign(rt::fa_left);
        draw_caption_at(b.l + 8, (b.t + b.b) / 2, w.text, text);
        rt::draw_set_halign(rt::fa_right);
        // A row with a mark ends its value 28 px from the right edge instead of 8, leaving room
        // for the mark at 14 px.
        draw_caption_at(b.r - (w.mark >= 0 ? 28 : 8), (b.t + b.b) / 2, w.value, text);
        if (w.mark >= 0)
            rt::draw_sprite_raw(spr_mark, w.mark, b.r - 14, (b.t + b.b) / 2, 1, 1, 0, rt::c_white, 1);
        break;
    case WidgetLook::Tab:
        draw_box(b, w.lit ? kTabOpen : kRowFill, w.lit ? rt::c_lime : kRowEdge);
        rt::draw_set_halign(rt::fa_center);
        draw_caption_at((b.l + b.r) / 2, (b.t + b.b) / 2, w.text, text);
        break;
    case WidgetLook::Cell:
        draw_box(b, kRowFill, w.lit ? kWaiting : kRowEdge);
        rt::draw_set_halign(rt::fa_center);
        // While the cell waits for a new control its text replaces the glyph, in the waiting
        // colour.
        if (w.glyph >= 0 && !w.lit)
            rt::draw_sprite_raw(spr_pad_glyph, w.glyph, (b.l + b.r) / 2, (b.t + b.b) / 2, 1, 1, 0,
                                rt::c_white, 1);
        else
            draw_caption_at((b.l + b.r) / 2, (b.t + b.b) / 2, w.text, w.lit ? kWaiting : text);
        break;
    }
    if (nav_highlighted(w.key)) nav_draw_highlight(b);
}

} // namespace

// Planks, plus and minus hang from their top centre with fixed sizes and ignore w and h; the other
// looks use them from the top left. The quit question's planks at x 400 and 560 span 320 to 480
// and 480 to 640, and the exclusive right edge gives x = 480 to the second alone.
rt::Box Widget::box() const {
    switch (look) {
    case WidgetLook::Plank:
        return {x - 80, y, x + 80, y + 36};
    case WidgetLook::Plus:
    case WidgetLook::Minus:
        return {x - 18, y, x + 18, y + 36};
    default:
        return {x, y, x + w, y + h};
    }
}

Widget plank_widget(int key, double x, double y, const std::string& text, std::function<void()> press) {
    Widget w;
    w.key = key, w.x = x, w.y = y, w.text = text, w.press = std::move(press);
    return w;
}

void overlay_open(Overlay which) {
    State& s = st();
    // Saved only when nothing was open, so going from one overlay straight to another keeps the
    // selection of the screen underneath.
    if (s.open == Overlay::None) s.under_open = nav_selected();
    s.open = which;
    s.room = rt::room();
    if (which == Overlay::Options) options_screen_open();
    build();
    nav_select(rt::noone);
}

void overlay_close() {
    State& s = st();
    if (s.open == Overlay::Options) options_screen_closed();
    // Read before the state is reset, so a close with nothing open leaves the selection alone.
    // After a room change it is not restored either, since it belonged to the old room.
    const bool was_open = s.open != Overlay::None;
    s.open = Overlay::None;
    build();
    if (was_open && s.room == rt::room()) nav_select(s.under_open);
}

Overlay overlay_current() { return st().open; }
bool overlay_modal() { return st().open != Overlay::None; }

void overlay_begin_step() {
    State& s = st();
    // Leaving the room, or the pause ending under it, closes what lay over the screen.
    if (s.open != Overlay::None && (s.room != rt::room() || (rt::room() == room_farm && !rt::world_paused())))
        overlay_close();
    if (s.open == Overlay::Options) options_screen_step();
    // Built before the input is read, so clicks are tested against what the state shows in this
    // step.
    build();
    if (s.open != Overlay::None && rt::keyboard_check_pressed(rt::vk_escape)) {
        // Cleared before it is acted on, so that later readers in the step do not take the same
        // press as theirs.
        rt::keyboard_clear(rt::vk_escape);
        if (!(s.open == Overlay::Options && options_screen_escape())) overlay_close();
    }
    if (rt::mouse_check_button_pressed(rt::mb_left)) {
        const double mx = rt::mouse_x(), my = rt::mouse_y();
        // A copy, not a reference: press() may open or close an overlay, which rebuilds the list
        // and would destroy the function while it runs.
        std::function<void()> press;
        // There is no break, so where boxes overlap the last widget wins, which is also the one
        // drawn on top. Widgets without a press are passed over.
        for (const Widget& w : s.widgets) {
            const rt::Box b = w.box();
            if (w.press && mx >= b.l && mx < b.r && my >= b.t && my < b.b) press = w.press;
        }
        // An overlay takes every click; over the screen's own buttons, only the clicks on its widgets.
        if (press || s.open != Overlay::None) rt::mouse_clear(rt::mb_left);
        if (press) {
            press();
            scr_sound(snd_bonk);
        }
    }
    // Escape or a press may have changed the state, so the list is made again for drawing.
    build();
}

void overlay_draw() {
    State& s = st();
    if (s.widgets.empty() && s.open == Overlay::None) return;
    // The widgets change font, colour, alpha and alignment freely; the whole state is put back at
    // the end.
    const rt::DrawState before = rt::draw_state();
    if (s.open == Overlay::Options) options_screen_draw_backdrop();
    if (s.open == Overlay::QuitQuestion) {
        rt::draw_set_alpha(0.85);
        rt::draw_set_colour(rt::c_black);
        rt::draw_rectangle(300, 196, 660, 352, false);
        rt::draw_set_alpha(1);
        rt::draw_set_halign(rt::fa_center);
        rt::draw_set_valign(rt::fa_top);
        draw_caption_at(480, 218, "Quit to menu?", rt::c_lime);
        draw_caption_at(480, 248, "This run ends here.", rt::c_white);
    }
    for (const Widget& w : s.widgets) draw_widget(w);
    rt::draw_state() = before;
}

const std::vector<Widget>& overlay_widgets() { return st().widgets; }

// Draws the sprite at the current alpha and sets its own alignment, replacing the middle alignment
// draw_widget() chose. The alignment is not restored here.
void draw_plank(double x, double y, const std::string& text, bool dim) {
    rt::draw_sprite_raw(spr_button, 0, x, y, 1, 1, 0, rt::c_white, rt::draw_get_alpha());
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    if (dim)
        draw_caption_at(x, y + 6, text, kDimText);
    else
        draw_caption(x, y + 6, text);
}

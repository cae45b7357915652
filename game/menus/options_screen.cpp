// The Options screen's sections and what each widget does.
#include "game/menus/options_screen.h"

#include <cmath>

#include "draw/draw.h"
#include "game/assets.h"
#include "game/controls/bindings.h"
#include "game/flow/globals.h"
#include "game/menus/buttons.h"
#include "game/presentation/sound.h"
#include "game/settings/assists.h"
#include "input/input.h"
#include "platform/window.h"

namespace {

// Widget keys: tabs, the section's own widgets, then Back.
constexpr int kTabKey = -200, kSectionKey = -300, kBackKey = -299;

// The panel and the rows of the sections.
constexpr double kTabsY = 72, kContentY = 116, kBackY = 450;
// Rows run from 330 to 630, centred on 480, the middle of the 960 px backdrop.
constexpr double kRowX = 330, kRowW = 300;
// The columns cover 130 to 470 and 490 to 830, so the pair is centred on 480 with a 20 px gap.
constexpr double kAssistColumnX[2] = {130, 490}, kAssistW = 340, kAssistStep = 32;

// The controls' table: rows of an action, its key and its controller button.
constexpr double kControlsY = 124, kControlsStep = 22, kKeyCellX = 420, kKeyCellW = 180, kPadCellX = 640,
                 kPadCellW = 140;
// How long the screen waits for a new control before giving up (five seconds).
constexpr int kCaptureSteps = 300;

// The screen's only lasting state; the widgets are rebuilt from it. The fields side and steps_left
// have a meaning only while capturing is 0 or more.
struct State {
    OptionsTab tab = OptionsTab::Sound;
    int capturing = -1; // the action waiting for its new control, -1 for none
    rt::CaptureSide side = rt::CaptureSide::Keyboard;
    int steps_left = 0;
};

State& st() {
    static State s;
    return s;
}

const char* tab_name(OptionsTab t) {
    switch (t) {
    case OptionsTab::Sound:
        return "Sound";
    case OptionsTab::Display:
        return "Display";
    case OptionsTab::Controls:
        return "Controls";
    default:
        return "Assists";
    }
}

// This order is both the tabs' order from left to right and the order options_screen_turn steps
// through. A new tab also needs a case in tab_name, whose default is "Assists", and in
// options_screen_widgets.
constexpr OptionsTab kTabs[] = {OptionsTab::Sound, OptionsTab::Display, OptionsTab::Controls,
                                OptionsTab::Assists};
constexpr int kTabCount = int(sizeof kTabs / sizeof kTabs[0]);

// A null press makes the row a read-out that nav_targets passes over. Rows that are not on/off
// switches pass -1 as mark.
Widget row(int key, double x, double y, double w, double h, const std::string& label,
           const std::string& value, int mark, std::function<void()> press) {
    Widget r;
    r.key = key, r.look = WidgetLook::Row, r.x = x, r.y = y, r.w = w, r.h = h;
    r.text = label, r.value = value, r.mark = mark, r.press = std::move(press);
    return r;
}

// The state is read when the row is built, so a change shows once the widgets are built again.
Widget on_off_row(int key, double x, double y, double w, const std::string& label, bool on,
                  std::function<void()> press) {
    return row(key, x, y, w, 26, label, on ? "On" : "Off", on ? 0 : 1, std::move(press));
}

Widget sign(int key, WidgetLook look, double x, double y, rt::Script script) {
    Widget s;
    s.key = key, s.look = look, s.x = x, s.y = y;
    // The volume scripts have a button script's signature and need an Instance, so they get a
    // temporary one. It is gone when the press returns, so a script used here must not keep a
    // reference to it.
    s.press = [script] {
        rt::Instance none;
        script(none);
    };
    return s;
}

void sound_section(std::vector<Widget>& out) {
    struct Volume {
        const char* label;
        double value;
        rt::Script down, up;
    } volumes[] = {{"Music volume", global.volumeMusic, scr_vol_music_down, scr_vol_music_up},
                   {"Effects volume", global.volumeSFX, scr_vol_sound_down, scr_vol_sound_up}};
    double y = kContentY + 24;
    // Keys count down through all three widgets of a volume: music takes -300 to -302 and effects
    // -303 to -305.
    int key = kSectionKey;
    for (const Volume& v : volumes) {
        out.push_back(sign(key--, WidgetLook::Minus, kRowX - 28, y, v.down));
        out.push_back(row(key--, kRowX, y, kRowW, 36, v.label, volume_percent(v.value), -1, nullptr));
        out.push_back(sign(key--, WidgetLook::Plus, kRowX + kRowW + 28, y, v.up));
        y += 56;
    }
}

void display_section(std::vector<Widget>& out) {
    double y = kContentY + 24;
    out.push_back(on_off_row(kSectionKey, kRowX, y, kRowW, "Full screen", rt::window_get_fullscreen(),
                             rt::window_toggle_fullscreen));
    const bool integer = rt::window_get_scale_mode() == rt::ScaleMode::Integer;
    // The y += 40 among the arguments moves down before the row is made: full screen is at 140,
    // the scale at 180 and the first display assist at 220.
    out.push_back(
        row(kSectionKey - 1, kRowX, y += 40, kRowW, 26, "Scale", integer ? "Integer" : "Sharp", -1, [] {
            // Reads the mode again at the press, so the switch starts from the mode in force then
            // and not from the one when the row was built.
            const bool was = rt::window_get_scale_mode() == rt::ScaleMode::Integer;
            rt::window_set_scale_mode(was ? rt::ScaleMode::Sharp : rt::ScaleMode::Integer);
        }));
    int key = kSectionKey - 2;
    for (std::size_t i = 0; i < kAssistCount; ++i) {
        const Assist a = Assist(i);
        // Display assists are listed here and the others by assists_section, so each appears in
        // just one section.
        if (!assist_info(a).display) continue;
        out.push_back(on_off_row(key--, kRowX, y += 40, kRowW, assist_info(a).label, assist_on(a),
                                 [a] { assist_set(a, !assist_on(a)); }));
    }
}

void stop_waiting() {
    // The engine's capture is cancelled only if this screen has one waiting, so callers need not
    // check first.
    if (st().capturing >= 0) rt::control_capture_cancel();
    st().capturing = -1;
}

Widget cell(int key, double x, double w, double y, Action a, rt::CaptureSide side) {
    Widget c;
    c.key = key, c.look = WidgetLook::Cell, c.x = x, c.y = y, c.w = w, c.h = kControlsStep - 2;
    const rt::Control now = binding(a, side);
    // Both tests are needed, because each action has a keyboard cell and a controller cell.
    c.lit = st().capturing == int(a) && st().side == side;
    c.text = c.lit ? (side == rt::CaptureSide::Keyboard ? "Press a key" : "Press a button")
                   : rt::control_name(now);
    c.glyph = control_glyph(now);
    c.press = [a, side] {
        // Ends any earlier wait first, so that only one cell waits at a time. The action and side
        // are captured by value because the press runs after this function has returned.
        stop_waiting();
        State& s = st();
        s.capturing = int(a), s.side = side, s.steps_left = kCaptureSteps;
        rt::control_capture(side);
    };
    return c;
}

void controls_section(std::vector<Widget>& out) {
    // Action i takes keys -300 - 2i and -301 - 2i, so action 3 has -306 and -307. The reset
    // button's -350 stays distinct for up to 25 actions.
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const double y = kControlsY + kControlsStep * double(i);
        out.push_back(
            cell(kSectionKey - 2 * int(i), kKeyCellX, kKeyCellW, y, Action(i), rt::CaptureSide::Keyboard));
        out.push_back(
            cell(kSectionKey - 2 * int(i) - 1, kPadCellX, kPadCellW, y, Action(i), rt::CaptureSide::Pad));
    }
    out.push_back(plank_widget(kSectionKey - 50, 570, kBackY, "Reset to defaults", [] {
        // Without this, a control caught after the reset would still be bound over the defaults.
        stop_waiting();
        bindings_set_all(bindings_default());
    }));
}

// Under the table: what the screen waits for, or what the table leaves out.
void controls_draw() {
    rt::draw_set_font(fnt_button);
    rt::draw_set_valign(rt::fa_middle);
    rt::draw_set_halign(rt::fa_left);
    for (std::size_t i = 0; i < kActionCount; ++i)
        draw_caption(150, kControlsY + kControlsStep * double(i) + 10, action_info(Action(i)).label);
    // draw_caption uses the alignment in force, so this switches from the left-aligned labels to
    // the centred headings and hint.
    rt::draw_set_halign(rt::fa_center);
    draw_caption(kKeyCellX + kKeyCellW / 2, kControlsY - 12, "Keyboard and mouse");
    draw_caption(kPadCellX + kPadCellW / 2, kControlsY - 12, "Controller");
    const State& s = st();
    // For Pause, Escape and the controller's back can themselves be bound, so its hints offer no
    // way to cancel.
    const bool pause = s.capturing == int(Action::Pause);
    const char* hint =
        s.capturing < 0 ? "The left stick walks and the right stick aims; the arrows walk too."
        : s.side == rt::CaptureSide::Keyboard
            ? (pause ? "Press the new key or mouse button."
                     : "Press the new key or mouse button; Escape cancels.")
            : (pause ? "Press the new button or trigger." : "Press the new button or trigger; back cancels.");
    draw_caption(480, kControlsY + kControlsStep * double(kActionCount) + 8, hint);
}

void assists_section(std::vector<Widget>& out) {
    int n = 0;
    for (std::size_t i = 0; i < kAssistCount; ++i) {
        const Assist a = Assist(i);
        if (assist_info(a).display) continue; // it is the Display section's
        // Seven rows fill a column: n = 9 gives column 1, row 2, so x = 490 and y = 116 + 64 =
        // 180. The two columns have room for 14 assists, n = 0 to 13.
        const double x = kAssistColumnX[n / 7], y = kContentY + kAssistStep * (n % 7);
        out.push_back(on_off_row(kSectionKey - n, x, y, kAssistW, assist_info(a).label, assist_on(a),
                                 [a] { assist_set(a, !assist_on(a)); }));
        ++n;
    }
    const double y = kContentY + kAssistStep * 7 + 14;
    Widget designed = plank_widget(kSectionKey - 50, 390, y, "Designed look", assists_designed_look);
    Widget defaults = plank_widget(kSectionKey - 51, 570, y, "Default assists", [] {
        // assists_set_all takes a whole set, so the display assists' present values are put into
        // the defaults to keep this button from changing them.
        AssistSet s = assists_default();
        for (std::size_t i = 0; i < kAssistCount; ++i)
            if (assist_info(Assist(i)).display) s[i] = assist_on(Assist(i)); // the Display section's own
        assists_set_all(s);
    });
    out.push_back(designed);
    out.push_back(defaults);
}

} // namespace

// Rounds instead of truncating, since 0.29 * 100 comes out just below 29 in a double and would
// show as 28%.
std::string volume_percent(double volume) { return std::to_string(int(std::lround(volume * 100))) + "%"; }

void options_screen_open() {
    // Has to precede the reset, which sets capturing to -1 and would hide a running capture from
    // stop_waiting.
    stop_waiting();
    st() = State{};
}
OptionsTab options_screen_tab() { return st().tab; }
void options_screen_show(OptionsTab tab) { st().tab = tab; }

void options_screen_turn(int by) {
    stop_waiting();
    int at = 0;
    for (int i = 0; i < kTabCount; ++i)
        if (kTabs[i] == st().tab) at = i;
    // The remainder keeps the sign of by in C++, so kTabCount is added before the last one: from
    // tab 0, by = -1 gives (0 - 1 + 4) % 4 = 3, the last tab.
    st().tab = kTabs[(at + by % kTabCount + kTabCount) % kTabCount];
}

void options_screen_step() {
    State& s = st();
    if (s.capturing < 0) return;
    rt::Control c;
    if (rt::control_captured(c)) {
        const Action a = Action(s.capturing);
        // Escape (or the controller's back) gives up, unless it is the one wanted: for Pause.
        const rt::Control cancel = s.side == rt::CaptureSide::Keyboard
                                       ? rt::key_place(rt::vk_escape)
                                       : rt::Control{rt::Control::PadButton, rt::pad_back};
        if (!(c == cancel && a != Action::Pause)) bindings_bind(a, s.side, c);
        s.capturing = -1;
    } else if (--s.steps_left <= 0 || !rt::control_capturing()) {
        stop_waiting();
    }
}

bool options_screen_escape() {
    // False means nothing was waiting and leaves Escape to the caller; true means the key was
    // spent on ending the wait.
    if (st().capturing < 0) return false;
    stop_waiting();
    return true;
}

// Otherwise the engine could go on capturing input for a screen that is no longer open.
void options_screen_closed() { stop_waiting(); }

void options_screen_widgets(std::vector<Widget>& out) {
    // Four tabs and three gaps take 590 px, so x0 is 480 - 295 = 185 and the tabs start at 185,
    // 335, 485 and 635.
    const double w = 140, gap = 10, x0 = 480 - (kTabCount * w + (kTabCount - 1) * gap) / 2;
    for (int i = 0; i < kTabCount; ++i) {
        Widget t;
        t.key = kTabKey - i, t.look = WidgetLook::Tab, t.x = x0 + i * (w + gap), t.y = kTabsY, t.w = w,
        t.h = 28;
        t.text = tab_name(kTabs[i]);
        t.lit = kTabs[i] == st().tab;
        const OptionsTab tab = kTabs[i];
        t.press = [tab] {
            // The waiting cell disappears with its section, so the wait ends too.
            stop_waiting();
            st().tab = tab;
        };
        out.push_back(t);
    }
    switch (st().tab) {
    case OptionsTab::Sound:
        sound_section(out);
        break;
    case OptionsTab::Display:
        display_section(out);
        break;
    case OptionsTab::Controls:
        controls_section(out);
        break;
    case OptionsTab::Assists:
        assists_section(out);
        break;
    }
    // Back moves left to 390 on the Controls tab to pair with the reset button at 570, evenly
    // about 480.
    out.push_back(
        plank_widget(kBackKey, st().tab == OptionsTab::Controls ? 390 : 480, kBackY, "Back", overlay_close));
}

void options_screen_draw_backdrop() {
    rt::draw_set_alpha(0.7);
    rt::draw_set_colour(rt::c_black);
    rt::draw_rectangle(0, 0, 960, 512, false);
    // The panel is blended over the first layer, so about 0.3 * 0.2 = 6 % of the picture shows
    // through it.
    rt::draw_set_alpha(0.8);
    rt::draw_rectangle(90, 20, 870, 492, false);
    // Full opacity has to return before the title, which does not set the alpha itself.
    rt::draw_set_alpha(1);
    draw_screen_title(480, 24, "OPTIONS");
    if (st().tab == OptionsTab::Controls) controls_draw();
}

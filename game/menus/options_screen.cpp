// The Options screen's sections and what each widget does.
#include "game/menus/options_screen.h"

#include <cmath>

#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/menus/buttons.h"
#include "game/presentation/sound.h"
#include "game/settings/assists.h"
#include "platform/window.h"

namespace {

// Widget keys: tabs, the section's own widgets, then Back.
constexpr int kTabKey = -200, kSectionKey = -300, kBackKey = -299;

// The panel and the rows of the sections.
constexpr double kTabsY = 72, kContentY = 116, kBackY = 440;
constexpr double kRowX = 330, kRowW = 300;
constexpr double kAssistColumnX[2] = {130, 490}, kAssistW = 340, kAssistStep = 32;

struct State {
    OptionsTab tab = OptionsTab::Sound;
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

constexpr OptionsTab kTabs[] = {OptionsTab::Sound, OptionsTab::Display, OptionsTab::Assists};
constexpr int kTabCount = int(sizeof kTabs / sizeof kTabs[0]);

Widget row(int key, double x, double y, double w, double h, const std::string& label,
           const std::string& value, int mark, std::function<void()> press) {
    Widget r;
    r.key = key, r.look = WidgetLook::Row, r.x = x, r.y = y, r.w = w, r.h = h;
    r.text = label, r.value = value, r.mark = mark, r.press = std::move(press);
    return r;
}

Widget on_off_row(int key, double x, double y, double w, const std::string& label, bool on,
                  std::function<void()> press) {
    return row(key, x, y, w, 26, label, on ? "On" : "Off", on ? 0 : 1, std::move(press));
}

Widget sign(int key, WidgetLook look, double x, double y, rt::Script script) {
    Widget s;
    s.key = key, s.look = look, s.x = x, s.y = y;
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
    out.push_back(
        row(kSectionKey - 1, kRowX, y += 40, kRowW, 26, "Scale", integer ? "Integer" : "Sharp", -1, [] {
            const bool was = rt::window_get_scale_mode() == rt::ScaleMode::Integer;
            rt::window_set_scale_mode(was ? rt::ScaleMode::Sharp : rt::ScaleMode::Integer);
        }));
    int key = kSectionKey - 2;
    for (std::size_t i = 0; i < kAssistCount; ++i) {
        const Assist a = Assist(i);
        if (!assist_info(a).display) continue;
        out.push_back(on_off_row(key--, kRowX, y += 40, kRowW, assist_info(a).label, assist_on(a),
                                 [a] { assist_set(a, !assist_on(a)); }));
    }
}

void assists_section(std::vector<Widget>& out) {
    int n = 0;
    for (std::size_t i = 0; i < kAssistCount; ++i) {
        const Assist a = Assist(i);
        if (assist_info(a).display) continue; // it is the Display section's
        const double x = kAssistColumnX[n / 7], y = kContentY + kAssistStep * (n % 7);
        out.push_back(on_off_row(kSectionKey - n, x, y, kAssistW, assist_info(a).label, assist_on(a),
                                 [a] { assist_set(a, !assist_on(a)); }));
        ++n;
    }
    const double y = kContentY + kAssistStep * 7 + 14;
    Widget designed = plank_widget(kSectionKey - 50, 390, y, "Designed look", assists_designed_look);
    Widget defaults = plank_widget(kSectionKey - 51, 570, y, "Default assists", [] {
        AssistSet s = assists_default();
        for (std::size_t i = 0; i < kAssistCount; ++i)
            if (assist_info(Assist(i)).display) s[i] = assist_on(Assist(i)); // the Display section's own
        assists_set_all(s);
    });
    out.push_back(designed);
    out.push_back(defaults);
}

} // namespace

std::string volume_percent(double volume) { return std::to_string(int(std::lround(volume * 100))) + "%"; }

void options_screen_open() { st() = State{}; }
OptionsTab options_screen_tab() { return st().tab; }
void options_screen_show(OptionsTab tab) { st().tab = tab; }

void options_screen_turn(int by) {
    int at = 0;
    for (int i = 0; i < kTabCount; ++i)
        if (kTabs[i] == st().tab) at = i;
    st().tab = kTabs[(at + by % kTabCount + kTabCount) % kTabCount];
}

void options_screen_step() {}

bool options_screen_escape() { return false; }

void options_screen_widgets(std::vector<Widget>& out) {
    const double w = 140, gap = 10, x0 = 480 - (kTabCount * w + (kTabCount - 1) * gap) / 2;
    for (int i = 0; i < kTabCount; ++i) {
        Widget t;
        t.key = kTabKey - i, t.look = WidgetLook::Tab, t.x = x0 + i * (w + gap), t.y = kTabsY, t.w = w,
        t.h = 28;
        t.text = tab_name(kTabs[i]);
        t.lit = kTabs[i] == st().tab;
        const OptionsTab tab = kTabs[i];
        t.press = [tab] { st().tab = tab; };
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
        break;
    case OptionsTab::Assists:
        assists_section(out);
        break;
    }
    out.push_back(plank_widget(kBackKey, 480, kBackY, "Back", overlay_close));
}

void options_screen_draw_backdrop() {
    rt::draw_set_alpha(0.7);
    rt::draw_set_colour(rt::c_black);
    rt::draw_rectangle(0, 0, 960, 512, false);
    rt::draw_set_alpha(0.8);
    rt::draw_rectangle(90, 20, 870, 492, false);
    rt::draw_set_alpha(1);
    draw_screen_title(480, 24, "OPTIONS");
}

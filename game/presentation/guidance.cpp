// The first day's prompts, the dusk and dawn lines, the arrows toward plants being eaten and the
// pause screen's list of the controls.
#include "game/presentation/guidance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/maths.h"
#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/controls/bindings.h"
#include "game/enemies/enemy_kinds.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"
#include "game/flow/best_results.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "game/settings/assists.h"
#include "input/input.h"
#include "world/world.h"

namespace {

constexpr int kDuskSteps = 180;          // "Night falls" stays three seconds
constexpr int kDawnSteps = 300;          // the night's line, five
constexpr int kWarnSteps = 90;           // an arrow stays a second and a half after the plant's last hit
constexpr int kFadeSteps = 20;           // banners fade in and out
constexpr int kMostArrows = 3;           // more would be clutter
constexpr double kPlateH = 16;           // a prompt's plate, one line of Spleen 6x12 with room round it
constexpr rt::Colour kPlate = 0x342022;  // #222034, the sprites' outline
constexpr rt::Colour kInk = 0xfcdbcb;    // #cbdbfc, ice
constexpr rt::Colour kKeyCap = 0xb7ad9b; // #9badb7, metal light

struct Guidance {
    // The first day's actions done in this game.
    bool took_seed = false, planted = false, took_water = false, picked = false, sold = false;
    // The night so far, for the line at dawn.
    double was_day = -1;
    int kills = 0, lost = 0;
    double cash = 0;
    int dusk_left = 0, dawn_left = 0;
    std::string dawn_text;
    std::vector<std::pair<int, int>> warned; // plants being eaten, and the steps their arrow has left
};

Guidance& st() {
    static Guidance g;
    return g;
}

// A line's width in the font in force (no wrapping).
double text_width(const std::string& text) { return rt::string_width_ext(text, -1, 1e9); }

rt::CaptureSide side_in_use() {
    return rt::input_pad_used_last() ? rt::CaptureSide::Pad : rt::CaptureSide::Keyboard;
}

double fade(int left, int total) {
    return std::clamp(std::min(left, total - left) / double(kFadeSteps), 0.0, 1.0);
}

// A control as a prompt shows it: the controller's glyph, or the key's name on a light cap.
// Returns its width; draws it with its left edge at x, centred on y, when `draw`.
double draw_control(const rt::Control& c, double x, double y, bool draw) {
    if (const int glyph = control_glyph(c); glyph >= 0) {
        if (draw)
            rt::draw_sprite_raw(spr_pad_glyph, glyph, x + 8, y, 1, 1, 0, rt::c_white, rt::draw_get_alpha());
        return 16;
    }
    const std::string name = rt::control_name(c);
    if (c.kind == rt::Control::None) {
        if (draw) rt::draw_text(x, y, name); // "-": none bound
        return text_width(name);
    }
    const double w = text_width(name) + 6;
    if (draw) {
        rt::draw_set_colour(kKeyCap);
        rt::draw_rectangle(x, y - 6, x + w - 1, y + 6, false);
        rt::draw_set_colour(kPlate);
        rt::draw_set_halign(rt::fa_left);
        rt::draw_text(x + 3, y, name);
    }
    return w;
}

// A prompt: the control of `action` on the device in use, then the words, on a dark plate whose
// `halign` edge (or centre) is at x, its middle at y.
void draw_prompt(double x, double y, int halign, Action action, const std::string& words) {
    rt::draw_set_font(fnt_crate_name);
    rt::draw_set_valign(rt::fa_middle);
    const rt::Control c = binding(action, side_in_use());
    const bool bound = c.kind != rt::Control::None; // an action bound to nothing shows its words alone
    const double cw = bound ? draw_control(c, 0, 0, false) : 0;
    const double w = 4 + cw + (cw > 0 ? 4 : 0) + text_width(words) + 4;
    const double l = std::round(halign == rt::fa_left ? x : halign == rt::fa_right ? x - w : x - w / 2);
    const double t = std::round(y - kPlateH / 2);
    rt::draw_set_alpha(0.85);
    rt::draw_set_colour(kPlate);
    rt::draw_roundrect(l, t, l + w - 1, t + kPlateH - 1, false);
    rt::draw_set_alpha(1);
    if (bound) draw_control(c, l + 4, t + kPlateH / 2, true);
    rt::draw_set_colour(kInk);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_text(l + 4 + cw + (cw > 0 ? 4 : 0), t + kPlateH / 2, words);
}

// A line across the middle of the yard in the button font, on a dark band.
void draw_banner(double y, const std::string& text, double alpha) {
    rt::draw_set_font(fnt_button);
    const double w = text_width(text) + 24;
    rt::draw_set_alpha(0.75 * alpha);
    rt::draw_set_colour(kPlate);
    rt::draw_rectangle(480 - w / 2, y - 14, 480 + w / 2, y + 14, false);
    rt::draw_set_alpha(alpha);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_middle);
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(480, y + 1, text);
    rt::draw_set_colour(kInk);
    rt::draw_text(480, y, text);
    rt::draw_set_alpha(1);
}

bool tutorial_showing(const obj_levelcontroller& lc) {
    return assist_on(Assist::FirstDayPrompts) && !best_results().tutorialDone && rt::req(lc.dayNumber, 1) &&
           rt::truthy(lc.isDay);
}

void draw_tutorial(const par_player& p) {
    const Guidance& g = st();
    const int held = int(p.heldItem);
    if (!g.took_seed && held == 0)
        if (auto* bin = rt::first<obj_seedbox>())
            draw_prompt(bin->x + 26, bin->y - 14, rt::fa_left, Action::Use, "take a seed");
    if (!g.planted && held == 1) {
        // Over the cell the seed would go in.
        const double cx = plant_cell(rt::mouse_x()) * 32 + 16, cy = plant_cell(rt::mouse_y()) * 32;
        draw_prompt(cx, cy - 10, rt::fa_center, Action::Use, "plant");
    }
    if (!g.took_water && held == 0 && rt::instance_exists(obj_plant::type))
        if (auto* barrel = rt::first<obj_waterbarrel>())
            draw_prompt(barrel->x - 20, barrel->y - 14, rt::fa_right, Action::Use, "water");
    if (!g.picked && held == 0) {
        const obj_plant* ripe = nullptr;
        rt::with<obj_plant>([&](obj_plant& pl) {
            if (!ripe && rt::req(pl.containedItem, 3)) ripe = &pl;
        });
        if (ripe) draw_prompt(ripe->x, ripe->y - 62, rt::fa_center, Action::Use, "pick");
    }
    if (!g.sold && held == 3)
        if (auto* box = rt::first<obj_sellbox>())
            draw_prompt(box->x - 28, box->y - 16, rt::fa_right, Action::Use, "sell");
}

// An arrow at the screen's edge nearest to the plant, pointing at it, pulsing.
void draw_warning(const rt::Instance& plant, long long clock) {
    const double x = plant.x, y = plant.y - 16, inset = 18;
    const double to_edge[4] = {x, 960 - x, y, 512 - y}; // left, right, top, bottom
    const int edge = int(std::min_element(to_edge, to_edge + 4) - to_edge);
    // Along the top, clear of the money and the day.
    const double ax = edge == 0   ? inset
                      : edge == 1 ? 960 - inset
                                  : std::clamp(x, edge == 2 ? 240 : inset, edge == 2 ? 730 : 960 - inset);
    const double ay = edge == 2 ? inset : edge == 3 ? 512 - inset : std::clamp(y, inset, 512 - inset);
    const double pulse = 0.65 + 0.35 * std::sin(double(clock) * 2 * std::numbers::pi / 30);
    rt::draw_sprite_raw(spr_warning_arrow, 0, ax, ay, 1, 1, rt::point_direction(ax, ay, x, y), rt::c_white,
                        pulse);
}

} // namespace

void guidance_sale(double amount) {
    st().sold = true;
    st().cash += amount;
}
void guidance_kill(double amount) {
    ++st().kills;
    st().cash += amount;
}
void guidance_planted() { st().planted = true; }
void guidance_plant_lost() { ++st().lost; }

void guidance_step() {
    Guidance& g = st();
    auto* lc = rt::first<obj_levelcontroller>();
    if (auto* p = rt::first<par_player>()) {
        const int held = int(p->heldItem);
        g.took_seed |= held == 1, g.took_water |= held == 2, g.picked |= held == 3;
    }
    if (g.took_seed && g.planted && g.took_water && g.picked && g.sold) best_results_tutorial_done();
    if (g.dusk_left > 0) --g.dusk_left;
    if (g.dawn_left > 0) --g.dawn_left;
    if (lc) {
        const double day = rt::truthy(lc->isDay) ? 1 : 0;
        if (g.was_day == 1 && day == 0) {
            g.dusk_left = kDuskSteps;
            g.kills = g.lost = 0, g.cash = 0;
        } else if (g.was_day == 0 && day == 1) {
            g.dawn_left = kDawnSteps;
            g.dawn_text = dawn_summary_text(lc->dayNumber - 1, g.kills, g.lost, g.cash);
        }
        g.was_day = day;
    }
    // A plant being eaten: a plant hunter's target, hit just now.
    for (auto& [plant, left] : g.warned) --left;
    rt::with<obj_enemy_peon_planthunter>([&](obj_enemy_peon_planthunter& e) {
        auto* pl = rt::find(e.target);
        if (!pl || !pl->is<obj_plant>() || !(static_cast<obj_plant*>(pl)->invulnerable > 0)) return;
        auto w =
            std::find_if(g.warned.begin(), g.warned.end(), [&](const auto& v) { return v.first == pl->id; });
        if (w == g.warned.end())
            g.warned.push_back({pl->id, kWarnSteps});
        else
            w->second = kWarnSteps;
    });
    std::erase_if(g.warned, [](const auto& v) { return v.second <= 0 || !rt::find(v.first); });
}

void guidance_draw() {
    const Guidance& g = st();
    auto* lc = rt::first<obj_levelcontroller>();
    auto* p = rt::first<par_player>();
    const rt::DrawState before = rt::draw_state();
    if (lc && p && tutorial_showing(*lc)) draw_tutorial(*p);
    if (assist_on(Assist::NightWarnings)) {
        if (g.dusk_left > 0)
            draw_banner(150, "Night falls: aliens hunt your plants", fade(g.dusk_left, kDuskSteps));
        int shown = 0;
        for (const auto& [plant, left] : g.warned)
            if (const rt::Instance* pl = rt::find(plant); pl && shown++ < kMostArrows)
                draw_warning(*pl, left);
    }
    if (assist_on(Assist::DawnSummary) && g.dawn_left > 0)
        draw_banner(150, g.dawn_text, fade(g.dawn_left, kDawnSteps));
    rt::draw_state() = before;
}

void guidance_reset() { st() = Guidance{}; }

std::string dawn_summary_text(double night, int kills, int plants_lost, double cash) {
    std::string s = "Night " + rt::string(night) + " survived: " + std::to_string(kills) +
                    (kills == 1 ? " alien, " : " aliens, ");
    s += plants_lost == 0 ? std::string("no plants lost")
                          : std::to_string(plants_lost) + (plants_lost == 1 ? " plant lost" : " plants lost");
    s += ", +$";
    s += rt::string(cash);
    return s;
}

void draw_controls_list(double x, double y, double w) {
    const rt::CaptureSide side = side_in_use();
    const bool pad = side == rt::CaptureSide::Pad;
    // The sticks walk and aim whatever the bindings; the mouse aims.
    const rt::Control stick{rt::Control::PadButton, rt::pad_leftstick},
        aim{rt::Control::PadButton, rt::pad_rightstick};
    struct Line {
        const char* what;
        std::vector<Action> actions;
        rt::Control fixed{}; // shown before the actions' controls
        const char* words = nullptr;
    } lines[] = {
        {"Walk",
         {Action::WalkUp, Action::WalkLeft, Action::WalkDown, Action::WalkRight},
         pad ? stick : rt::Control{}},
        {"Aim", {}, pad ? aim : rt::Control{}, pad ? nullptr : "the mouse"},
        {"Fire", {Action::Fire}},
        {"Pick up, throw", {Action::Use}},
        {"Jump", {Action::Jump}},
        {"Weapons", {Action::Slot1, Action::Slot2, Action::Slot3, Action::Slot4}},
        {"Previous, next", {Action::PreviousWeapon, Action::NextWeapon}},
        {"Pause", {Action::Pause}},
    };
    constexpr double kLine = 22;
    const double h = 34 + kLine * std::size(lines);
    const rt::DrawState before = rt::draw_state();
    rt::draw_set_alpha(0.6);
    rt::draw_set_colour(rt::c_black);
    rt::draw_rectangle(x, y, x + w, y + h, false);
    rt::draw_set_alpha(1);
    rt::draw_set_font(fnt_button);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_middle);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_text(x + w / 2, y + 16, side == rt::CaptureSide::Pad ? "Controller" : "Controls");
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const double ly = y + 40 + kLine * double(i);
        rt::draw_set_font(fnt_crate_name);
        rt::draw_set_halign(rt::fa_left);
        rt::draw_set_colour(kInk);
        rt::draw_text(x + 10, ly, lines[i].what);
        double cx = x + 104;
        if (lines[i].fixed.kind != rt::Control::None) cx += draw_control(lines[i].fixed, cx, ly, true) + 7;
        if (lines[i].words) rt::draw_text(cx, ly, lines[i].words);
        for (Action a : lines[i].actions) {
            rt::draw_set_colour(kInk);
            cx += draw_control(binding(a, side), cx, ly, true) + 3;
        }
    }
    rt::draw_state() = before;
}

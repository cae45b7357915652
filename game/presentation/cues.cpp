// Pop-ups, shakes and flashes: each cue a small record that ages one step at a time.
#include "game/presentation/cues.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/maths.h"
#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"
#include "game/player/par_player.h"
#include "game/presentation/guidance.h"
#include "game/presentation/sound.h"
#include "game/settings/assists.h"
#include "world/world.h"

namespace {

constexpr int kPopupSteps = 70;    // a pop-up rises for a little over a second
constexpr double kPopupRise = 0.5; // pixels a step
constexpr int kPriceShakeSteps = 20;
constexpr double kFlashSteps = 24;        // the red edge of a hit fades in 0.4 s
constexpr double kShakeSteps = 18;        // a shake settles in 0.3 s
constexpr double kLowHealth = 2;          // the hearts stay shown from here down (as the rules do below 3)
constexpr double kPickReach = 75;         // as the farmer's pick-up reaches
constexpr rt::Colour kFlash = 0x3232ac;   // #ac3232
constexpr rt::Colour kCash = 0x36f2fb;    // #fbf236
constexpr rt::Colour kOutline = 0x342022; // #222034, the sprites' outline

struct Popup {
    double x, y;
    std::string text;
    int age = 0;
};
struct Refusal {
    int crate;
    int age = 0;
};

struct Cues {
    long long clock = 0;
    std::vector<Popup> popups;
    std::vector<Refusal> refusals;
    double flash = 0; // the hit's red edge, 1 fading to 0
    double shake = 0; // 1 fading to 0
    long long picked_at = -1;
    int pickable = rt::noone;
};

Cues& st() {
    static Cues c;
    return c;
}

std::string cash_text(double amount) {
    std::string s("+$"); // appended: GCC 12 at -O3 warns falsely on "+$" + text
    s += rt::string(amount);
    return s;
}

void popup(double x, double y, double amount) {
    if (assist_on(Assist::CashPopups) && amount > 0) st().popups.push_back({x, y, cash_text(amount)});
}

void shake(double by) {
    if (assist_on(Assist::ScreenShake)) st().shake = std::max(st().shake, by);
}

// A red edge round the screen, strongest at the rim, in four bands.
void draw_edge(double alpha) {
    rt::draw_set_colour(kFlash);
    for (int band = 0; band < 4; ++band) {
        rt::draw_set_alpha(alpha * (1 - band / 4.0));
        const double in = band * 6, out = in + 5;
        rt::draw_rectangle(0, in, 959, out, false);
        rt::draw_rectangle(0, 511 - out, 959, 511 - in, false);
        rt::draw_rectangle(in, out + 1, out, 511 - out - 1, false);
        rt::draw_rectangle(959 - out, out + 1, 959 - in, 511 - out - 1, false);
    }
    rt::draw_set_alpha(1);
}

} // namespace

void cue_sale(double x, double y, double amount) {
    popup(x, y - 36, amount);
    guidance_sale(amount);
}

void cue_kill(double x, double y, double amount) {
    popup(x, y - 64, amount);
    shake(0.5);
    guidance_kill(amount);
}

void cue_planted() { guidance_planted(); }
void cue_plant_lost() { guidance_plant_lost(); }

void cue_player_hurt() {
    if (assist_on(Assist::HurtFlash)) st().flash = 1;
    shake(1);
}

void cue_refused(int crate) {
    if (!assist_on(Assist::PriceCues)) return;
    st().refusals.push_back({crate});
    scr_sound(snd_dullclick);
}

void cues_step() {
    Cues& c = st();
    ++c.clock;
    guidance_step();
    for (Popup& p : c.popups) ++p.age, p.y -= kPopupRise;
    std::erase_if(c.popups, [](const Popup& p) { return p.age >= kPopupSteps; });
    for (Refusal& r : c.refusals) ++r.age;
    std::erase_if(c.refusals, [](const Refusal& r) { return r.age >= kPriceShakeSteps; });
    c.flash = std::max(0.0, c.flash - 1 / kFlashSteps);
    c.shake = std::max(0.0, c.shake - 1 / kShakeSteps);
}

// As the farmer's own pick-up decides: a fruit lying under the pointer comes first, then the
// pick-up-able thing under it, within reach and with empty hands, and a plant only when ripe.
int cue_pickable_plant() {
    Cues& c = st();
    if (c.picked_at == c.clock) return c.pickable;
    c.picked_at = c.clock;
    c.pickable = rt::noone;
    auto* p = rt::first<par_player>();
    if (!p || !rt::req(p->heldItem, 0)) return c.pickable;
    const double mx = rt::mouse_x(), my = rt::mouse_y();
    if (auto* fruit = rt::instance_position(mx, my, obj_item_fruit::type))
        if (rt::point_distance(p->x, p->y, fruit->x, fruit->y) < kPickReach) return c.pickable;
    auto* under = rt::instance_position(mx, my, par_pickuppable::type);
    auto* plant = under ? under->as<obj_plant>() : nullptr;
    if (plant && rt::req(plant->containedItem, 3) &&
        rt::point_distance(p->x, p->y, plant->x, plant->y) < kPickReach)
        c.pickable = plant->id;
    return c.pickable;
}

void cues_draw_popups() {
    if (st().popups.empty()) return;
    const rt::DrawState before = rt::draw_state();
    rt::draw_set_font(fnt_button);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_bottom);
    // Yellow inside a dark outline, so it reads on the yard, the grass and the night alike.
    for (const Popup& p : st().popups) {
        const double fade = std::min(1.0, (kPopupSteps - p.age) / 20.0), x = std::round(p.x),
                     y = std::round(p.y);
        rt::draw_set_alpha(fade);
        rt::draw_set_colour(kOutline);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}})
            rt::draw_text(x + dx, y + dy, p.text);
        rt::draw_set_colour(kCash);
        rt::draw_text(x, y, p.text);
    }
    rt::draw_state() = before;
}

void cues_draw_screen() {
    auto* p = rt::first<par_player>();
    const rt::DrawState before = rt::draw_state();
    if (p && assist_on(Assist::HealthBar)) {
        // Under the day: the hearts as the farmer's own, right-aligned with the day's text.
        const int n = int(p->hpMax);
        double hx = 220 - 5 - 11 * (n - 1);
        for (int i = 0; i < n; ++i, hx += 11)
            rt::draw_sprite_raw(p->hp <= i ? spr_heartempty : spr_heartfull, 0, hx, 44, 1, 1, 0, rt::c_white,
                                1);
    }
    guidance_draw();
    rt::draw_state() = before;
}

void cues_draw_flash() {
    if (!assist_on(Assist::HurtFlash)) return;
    auto* p = rt::first<par_player>();
    double alpha = 0.45 * st().flash;
    // Low health: a slow pulse, once every second and a half.
    if (p && p->hp > 0 && p->hp <= kLowHealth)
        alpha = std::max(alpha, 0.2 + 0.12 * std::sin(double(st().clock) * 2 * std::numbers::pi / 90));
    if (alpha <= 0) return;
    const rt::DrawState before = rt::draw_state();
    draw_edge(alpha);
    rt::draw_state() = before;
}

int cue_shake_x() {
    const double s = st().shake;
    return s > 0 ? int(std::lround(4 * s * s * std::sin(double(st().clock) * 2.1))) : 0;
}

int cue_shake_y() {
    const double s = st().shake;
    return s > 0 ? int(std::lround(3 * s * s * std::cos(double(st().clock) * 1.7 + 0.5))) : 0;
}

double cue_price_shake(int crate) {
    for (const Refusal& r : st().refusals)
        if (r.crate == crate) return 3 * (1 - r.age / double(kPriceShakeSteps)) * std::sin(r.age * 1.6);
    return 0;
}

long long cue_clock() { return st().clock; }

void cues_reset() {
    st() = Cues{};
    guidance_reset();
}

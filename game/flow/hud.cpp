// The money and day line and the clock of the farm.
#include "game/flow/hud.h"

#include <algorithm>
#include <cstdlib>

#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/settings/assists.h"
#include "world/draw_self.h"
#include "world/world.h"

// Each HUD text is drawn three times: a white light edge (by day only), a black shadow and the
// green text on top.
void draw_passes(double x, double y, const std::string& text, bool day) {
    if (day) {
        rt::draw_set_colour(-1);
        rt::draw_text(x, y + 1, text);
    }
    rt::draw_set_colour(0);
    rt::draw_text(x, y + 2, text);
    rt::draw_set_colour(32768);
    rt::draw_text(x, y + 4, text);
}

namespace {

constexpr rt::Colour kRingDark = 0x342022; // #222034, the sprites' outline

} // namespace

// The readable HUD (an assist): the same green text in a ring of white one pixel wide, itself in a
// dark ring, so it stands out of the sand by day and the tint by night alike.
void draw_passes_readable(double x, double y, const std::string& text) {
    const double gy = y + 4;
    rt::draw_set_colour(kRingDark);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (std::max(std::abs(dx), std::abs(dy)) == 2 && std::abs(dx) + std::abs(dy) < 4)
                rt::draw_text(x + dx, gy + dy, text);
    rt::draw_set_colour(rt::c_white);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) rt::draw_text(x + dx, gy + dy, text);
    rt::draw_set_colour(32768);
    rt::draw_text(x, gy, text);
}

// Appended, not prepended: GCC 12 at -O3 warns falsely of an overlapping copy in "$" + text.
std::string hud_money_text(double money) {
    std::string s("$");
    s += rt::string_format(money, 4, 2);
    return s;
}
std::string hud_day_text(double dayNumber) { return "Day " + rt::string(dayNumber); }
double clock_hand_angle(double timeTillNextPhase) { return 360 * (timeTillNextPhase / sec(180)) + 180; }

void obj_clock::create() { drawScript = scr_draw_clock; }

void scr_draw_stats(rt::Instance&) {
    auto* lc = rt::first<obj_levelcontroller>();
    if (!lc) return;
    bool day = lc->isDay > 0.5;
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_font(fnt_money);
    // The texts are made only when they can be seen; the passes still leave the draw colour as ever.
    const bool shown = rt::draw_output();
    const bool readable = assist_on(Assist::ReadableHud);
    const std::string money = shown ? hud_money_text(lc->money) : std::string();
    const std::string dayText = shown ? hud_day_text(lc->dayNumber) : std::string();
    if (readable)
        draw_passes_readable(750, -5, money);
    else
        draw_passes(750, -5, money, day);
    rt::draw_set_halign(rt::fa_right);
    if (readable)
        draw_passes_readable(220, -5, dayText);
    else
        draw_passes(220, -5, dayText, day);
    rt::draw_set_valign(rt::fa_middle);
    rt::draw_set_font(-1);
    rt::draw_set_halign(rt::fa_left);
}

void scr_draw_clock(rt::Instance& self) {
    rt::draw_self(self);
    if (auto* lc = rt::first<obj_levelcontroller>())
        rt::draw_sprite_ext(self, spr_clockhand, -1, self.x, self.y, 1, 1,
                            clock_hand_angle(lc->timeTillNextPhase), rt::c_white, 1);
}

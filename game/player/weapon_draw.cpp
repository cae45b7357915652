// Ammunition displays: the clip as a stack of cartridges beside the farmer, on the side away from
// the gun, with the reserve as text; an empty clip shows a reload bar or the out-of-ammunition tag.
#include "game/player/weapon_draw.h"

#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/player/par_player.h"
#include "game/player/weapons.h"
#include "world/draw_self.h"
#include "world/world.h"

namespace {

struct Display {
    int cartridge;   // sprite of one shot in the clip
    int perRow;      // cartridges per row
    double top;      // stack top above the farmer's feet
    rt::Colour text; // colour of the reserve text
};

void draw_ammo(rt::Instance& self, const Display& d) {
    auto& w = static_cast<par_playerweapon&>(self);
    auto* found = rt::find(w.owner);
    auto* o = found ? found->as<par_player>() : nullptr;
    if (!o) return;
    const auto t = std::size_t(w.myGunType >= 1 && w.myGunType <= 4 ? int(w.myGunType) : 1);
    const double s = o->gunScale;
    rt::draw_set_colour(rt::c_black);
    double yy = o->y - d.top;
    const double x0 = o->x - 26 * s;
    double xx = x0;
    const double dx = -5 * s;
    int i = 0;
    // A clip below zero (the double shotgun firing its last single shell) counts as empty too.
    if (w.shotsRemaining <= 0) {
        rt::draw_set_font(fnt_ammocounter);
        rt::draw_set_halign(rt::fa_left);
        if (o->ammo[t] <= 0) {
            rt::draw_sprite(w, spr_outofammo, -1, x0 - 20 * s, yy + 6);
        } else {
            rt::draw_sprite(w, spr_reloading, -1, x0 - 20 * s, yy + 6);
            const double bx = x0 - 20 * s - 23, by = yy + 16;
            rt::draw_set_colour(rt::c_red);
            rt::draw_rectangle(bx, by, bx + 46, by + 8, false);
            rt::draw_set_colour(rt::c_black);
            rt::draw_rectangle(bx, by, bx + 46 * w.reloadTimer / w.reloadTimerbase, by + 8, false);
        }
        return;
    }
    for (int n = 0; n < int(w.shotsRemaining); ++n) {
        rt::draw_sprite(w, d.cartridge, -1, xx, yy);
        xx += dx;
        if (++i == d.perRow) {
            yy += 10;
            xx = x0;
            i = 0;
        }
    }
    rt::draw_set_font(fnt_ammocounter);
    rt::draw_set_halign(rt::fa_left);
    const double off = s > 0 ? -35 : 0;
    rt::draw_set_colour(d.text);
    if (rt::draw_output())
        rt::draw_text(x0 + off, yy + 6, rt::string(o->ammo[t]) + "/" + rt::string(o->ammoMax[t]));
}

} // namespace

void scr_wep_drawscript_test(rt::Instance& self) { draw_ammo(self, {spr_ammo_dummy, 5, 16, rt::c_black}); }
void scr_wep_drawscript_revolver(rt::Instance& self) {
    draw_ammo(self, {spr_ammo_dummy, 3, 16, rt::c_white});
}
void scr_wep_drawscript_beagle(rt::Instance& self) { draw_ammo(self, {spr_ammo_dummy, 5, 16, rt::c_white}); }
void scr_wep_drawscript_shotgun(rt::Instance& self) {
    draw_ammo(self, {spr_shotgunammo, 4, 16, rt::c_white});
}
void scr_wep_drawscript_auto(rt::Instance& self) { draw_ammo(self, {spr_ammo_dummy, 10, 16, rt::c_white}); }
void scr_wep_drawscript_minigun(rt::Instance& self) {
    draw_ammo(self, {spr_ammo_dummy, 25, 50, rt::c_white});
}

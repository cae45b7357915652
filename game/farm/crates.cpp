// Shop crates: their offers, the slide down into the yard and their drawing.
#include "game/farm/crates.h"

#include <cmath>

#include "base/strings.h"
#include "draw/draw.h"
#include "game/flow/levelcontroller.h"
#include "game/flow/startup.h"
#include "game/player/par_player.h"
#include "game/presentation/cues.h"
#include "game/settings/assists.h"
#include "world/draw_self.h"
#include "world/world.h"

namespace {

constexpr rt::Colour kPriceDimmed = 0x877e84; // #847e87, the palette's metal grey

} // namespace

void crate_base::create() {
    par_container::create();
    hasShadow = 0;
    containedItem = 0;
    containedItemSprite = rt::noone;
    holsterOnPickup = 0;
    weaponType = rt::noone;
    showSprite = rt::noone;
    showCost = 0;
    showName = "";
    drawScript = scr_draw_crate;
}

void crate_base::step() {
    par_container::step();
    if (y < kCrateLandingY) y += 1;
}

void crate_base::visit(rt::VarSink& v) {
    par_container::visit(v);
    v("weaponType", weaponType);
    v("showSprite", showSprite);
    v("showCost", showCost);
    v("showName", showName);
}

void obj_crate::create() {
    crate_base::create();
    alarm[0] = 1; // the creator sets weaponType after Create
}

void obj_crate::alarm_event(int n) {
    if (n != 0) return;
    // The offer is the tier after the one the farmer owns. Without a farmer (dead, or not there
    // yet), an unknown type or a tier past the catalogue, the crate shows nothing and asks again
    // next step.
    auto* p = rt::first<par_player>();
    auto* data = rt::first<obj_data>();
    const int lvl =
        p && weaponType >= 1 && weaponType <= 4 ? int(p->gunLevel[std::size_t(weaponType)]) + 1 : -1;
    if (!p || !data || lvl < 0 || lvl > 2) {
        alarm[0] = 1;
        return;
    }
    const auto t = std::size_t(weaponType), l = std::size_t(lvl);
    showSprite = data->wepSprite[t][l];
    showCost = data->wepCost[t][l];
    showName = data->wepName[t][l];
    priced = true;
}

void obj_crate::visit(rt::VarSink& v) {
    crate_base::visit(v);
    v("priced", priced);
}

void obj_healthbox::create() {
    crate_base::create();
    showSprite = spr_health_icon;
    showCost = 50;
    showName = "Health";
}

void obj_ammobox::create() {
    crate_base::create();
    showSprite = spr_ammo_icon;
    showCost = 25;
    showName = "AMMO";
}

void scr_draw_crate(rt::Instance& self) {
    auto& c = static_cast<crate_base&>(self);
    rt::draw_set_valign(rt::fa_bottom);
    if (rt::truthy(c.selected)) {
        c.image_blend = rt::c_lime;
        rt::draw_set_halign(rt::fa_center);
        rt::draw_set_font(fnt_crate_name);
        rt::draw_set_colour(rt::c_lime);
        if (rt::draw_output()) rt::draw_text(c.x, c.y - 46, rt::string(c.showName));
    } else {
        c.image_blend = rt::c_white;
    }
    c.selected = 0;
    // The shadow marks the landing line, so a falling crate shows where it will stop.
    rt::draw_sprite(c, spr_shadow, -1, c.x, kCrateLandingY);
    rt::draw_sprite_ext(c, spr_crate, -1, c.x, c.y - c.z, c.image_xscale, c.image_yscale, c.image_angle,
                        c.image_blend, 1);
    if (c.showSprite != rt::noone) {
        rt::draw_sprite(c, c.showSprite, -1, c.x, c.y - 16);
        rt::draw_set_halign(rt::fa_center);
        rt::draw_set_font(fnt_crate_cost);
        // With the price cues, a price that cannot be paid is greyed, and shakes when refused.
        const bool cues = assist_on(Assist::PriceCues);
        const auto* lc = cues ? rt::first<obj_levelcontroller>() : nullptr;
        rt::draw_set_colour(lc && lc->money < c.showCost ? kPriceDimmed : rt::c_lime);
        if (rt::draw_output()) {
            std::string cost("$"); // appended: GCC 12 at -O3 warns falsely on "$" + text
            cost += rt::string(c.showCost);
            rt::draw_text(c.x + (cues ? std::round(cue_price_shake(c.id)) : 0), c.y - 32, cost);
        }
    }
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_valign(rt::fa_middle);
}

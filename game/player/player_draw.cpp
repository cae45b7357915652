// The farmer's figure with shadow, hurt flicker, hearts, planting preview, gun and carried item;
// and the weapon slot bar.
#include "game/player/player_draw.h"

#include "base/maths.h"
#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/farm/plants.h"
#include "game/flow/startup.h"
#include "game/player/par_player.h"
#include "game/settings/assists.h"
#include "world/draw_self.h"
#include "world/world.h"

// Paints the farmer from back to front on each draw and, separately, the slot bar. The ground
// layer comes first, then the hearts, then body and gun in an order set by whether the pointer is
// above the feet. The drawing also writes state: facing, image_blend and showHealth are stored on
// the farmer, and scr_draw_gun reads image_blend, so the hurt colour must be chosen before the gun
// is drawn.
void scr_draw_player(rt::Instance& self) {
    auto& p = static_cast<par_player&>(self);
    p.facing = rt::mouse_x() < p.x ? -1 : 1;
    const bool fromBehind = rt::mouse_y() < p.y; // the gun then goes behind the figure
    const int figure = fromBehind ? p.backSprite : p.frontSprite;

    // Planting preview: the cell under the pointer, green when a seed can go there.
    if (rt::req(p.heldItem, 1)) {
        // Snaps the pointer to its 32-pixel cell: x 100 gives 3 whole cells, so the square runs
        // from 96 to 128.
        const double cx = rt::div_whole(rt::mouse_x(), 32) * 32;
        const double cy = rt::div_whole(rt::mouse_y(), 32) * 32;
        const bool plantable = scr_check_plantable(p);
        rt::draw_set_colour(plantable ? rt::c_green : rt::c_red);
        rt::draw_rectangle(cx, cy, cx + 32, cy + 32, true);
        rt::draw_set_alpha(0.5);
        rt::draw_rectangle(cx, cy, cx + 32, cy + 32, false);
        // Alpha is shared drawing state; left at 0.5 it would make later shapes translucent too.
        rt::draw_set_alpha(1);
        // With the planting marks, a tick or a cross says it as well as the colour does.
        if (assist_on(Assist::PlantingMarks))
            rt::draw_sprite_raw(spr_mark, plantable ? 0 : 1, cx + 16, cy + 16, 1, 1, 0, rt::c_white, 1);
    }

    rt::draw_sprite(p, spr_shadow, -1, p.x, p.y);

    double jx = 0, jy = 0, ja = 0;
    if (p.invulnerable > 0) {
        p.image_blend = rt::choose({rt::c_red, rt::c_orange, rt::c_yellow, rt::c_fuchsia});
        jx = rt::random(0.25);
        jy = rt::random(0.25);
        ja = rt::random_range(-5, 5);
        // Refilled on every draw while the hurt state lasts, so the hearts' countdown starts from
        // 120 only once it ends.
        p.showHealth = 120;
    } else {
        // Without this reset the last flicker colour would stay on both body and gun.
        p.image_blend = rt::c_white;
    }

    // Hearts: three to the first row, the rest on the row below.
    if (p.showHealth > 0) {
        double hx = p.x - 12, hy = p.y - 70 - p.z;
        for (int i = 0; i < int(p.hpMax); ++i) {
            // A started point counts as a full heart: hp 2.5 fills hearts 0, 1 and 2 and leaves 3
            // to 5 empty.
            rt::draw_sprite(p, p.hp <= i ? spr_heartempty : spr_heartfull, -1, hx, hy);
            hx += 11;
            if (i == 2) {
                hx = p.x - 12;
                hy += 11;
            }
        }
    }

    if (fromBehind) scr_draw_gun(p);
    rt::draw_sprite_ext(p, figure, p.spriteFrame, p.x, p.y - p.z, p.facing + jx, p.image_yscale + jy,
                        p.image_angle + ja, p.image_blend, p.image_alpha);
    if (!fromBehind) scr_draw_gun(p);
}

void scr_draw_gun(rt::Instance& self) {
    auto& p = static_cast<par_player&>(self);
    if (p.gunSprite != rt::noone)
        rt::draw_sprite_ext(p, p.gunSprite, -1, p.gunPosX, p.gunPosY, 1, p.gunScale,
                            p.mouseDir + p.gunDrawTilt, p.image_blend, 1);
    if (!rt::req(p.heldItem, 0) && p.heldItemSprite != rt::noone)
        rt::draw_sprite_ext(p, p.heldItemSprite, -1, p.x, p.y - 50 - p.z, 1, 1, 1, rt::c_white, 1);
}

void scr_draw_equipped(rt::Instance& self) {
    auto* p = rt::first<par_player>();
    if (!p) return;
    auto* data = rt::first<obj_data>();
    double xx = 200;
    const double yy = rt::room_height() - 8;
    rt::draw_set_colour(rt::c_green);
    rt::draw_set_alpha(0.75);
    rt::draw_roundrect(xx - 20, yy - 30, xx + 114, yy + 4, false);
    rt::draw_set_alpha(1);
    rt::draw_set_font(fnt_crate_name);
    for (int t = 1; t <= 4; ++t) {
        rt::draw_sprite(self, spr_crate, -1, xx, yy);
        const int tier = int(p->gunLevel[std::size_t(t)]);
        if (tier >= 0) {
            // Without obj_data, or with a tier above 2, the slot keeps its number but shows no
            // weapon picture.
            if (data && tier <= 2)
                rt::draw_sprite(self, data->wepSprite[std::size_t(t)][std::size_t(tier)], -1, xx, yy - 16);
            rt::draw_set_colour(rt::c_teal);
            rt::draw_circle(xx - 13, yy - 20, 6, false);
            // While carrying, gunEquipped is 0 and matches no slot, so no number turns white.
            rt::draw_set_colour(rt::req(p->gunEquipped, t) ? rt::c_white : rt::c_lime);
            if (rt::draw_output()) rt::draw_text(xx - 16, yy - 20, rt::string(t));
        }
        // Advances for unowned slots too, so a type keeps its place: slot 1 at 200, slot 4 at 296.
        xx += 32;
    }
}

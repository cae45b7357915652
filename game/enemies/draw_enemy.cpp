// The alien drawer: shadow, body facing the target and tinted by health, hurt jitter, gun.
#include "base/maths.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/enemies/par_enemy.h"
#include "world/draw_self.h"

void scr_draw_enemy(rt::Instance& self) {
    auto& e = static_cast<par_enemy&>(self);
    const rt::Instance* t = e.target_instance();
    e.facing = (t && t->x < e.x) ? -1 : 1;
    rt::draw_sprite(e, spr_shadow, -1, e.x, e.y);
    double jx = 0, jy = 0, ja = 0;
    if (e.invulnerable > 0) {
        jx = rt::random(0.25);
        jy = rt::random(0.25);
        ja = rt::random_range(-5, 5);
    }
    // A zero hpMax would divide by zero; such an alien is drawn at full colour.
    const double health = e.hpMax != 0 ? e.hp / e.hpMax : 1;
    e.image_blend = rt::merge_color(16711935, rt::c_white, health);
    rt::draw_sprite_ext(e, e.sprite_index, -1, e.x, e.y - e.z, e.facing + jx, e.image_yscale + jy,
                        e.image_angle + ja, e.image_blend, e.image_alpha);
    if (e.gunSprite != rt::noone)
        rt::draw_sprite_ext(e, e.gunSprite, -1, e.gunPosX, e.gunPosY, 1, e.gunScale, e.mouseDir,
                            e.image_blend, e.image_alpha);
}

// World-object physics: speed reset and plant slow-down, displacement by intent plus push, the gun
// and muzzle pose, then bounds, jump arc, intent clearing and decays; and the default drawer.
#include "game/world/par_gameobject.h"

#include <cstdint>
#include <vector>

#include "base/compat.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/farm/plants.h"
#include "game/flow/globals.h"
#include "world/draw_self.h"
#include "world/world.h"

void par_gameobject::create() {
    hp = 3;
    z = 0;
    jump = 0;
    jumpDecay = 0.2;
    isJumping = 0;
    drawScript = nullptr;
    hasShadow = 1;
    invulnerable = 0;
    tilt = 0;
    gunDrawRecoil = 0;
    gunDrawTilt = 0;
    keepInBounds = 1;
    isMobile = 1;
    moveX = 0;
    moveY = 0;
    diagonal = 0;
    pushX = 0;
    pushY = 0;
    pushFriction = 0.9;
    moveSpeedBase = 1;
    moveSpeed = moveSpeedBase;
    mouseDir = 0;
    gunSprite = rt::noone;
    gunHeight = 12;
    gunDist = 16;
    gunMuzzleWidth = 20;
    gunMuzzleHeight = -6;
    gunScale = 1;
    gunPosX = x;
    gunPosY = y;
    shotOriginX = x;
    shotOriginY = y;
}

namespace {

// A muzzle's offset from the gun's pivot, as a length and a turn; a game holds only a few guns, each
// either way up, so the offsets met are kept rather than measured again every step.
struct MuzzleTurn {
    double width, height, dist, dir;
};

const MuzzleTurn& muzzle_turn(double width, double height) {
    static std::vector<MuzzleTurn> known;
    for (const MuzzleTurn& m : known)
        if (rt::bit_cast<std::uint64_t>(m.width) == rt::bit_cast<std::uint64_t>(width) &&
            rt::bit_cast<std::uint64_t>(m.height) == rt::bit_cast<std::uint64_t>(height))
            return m;
    if (known.size() >= 32) known.clear(); // offsets that keep changing: measure afresh
    known.push_back(
        {width, height, rt::point_distance(0, 0, width, height), rt::point_direction(0, 0, width, height)});
    return known.back();
}

} // namespace

void par_gameobject::begin_step() {
    if (!rt::truthy(isMobile)) return;
    moveSpeed = moveSpeedBase;
    if (rt::place_meeting(*this, x, y, obj_plant::type)) moveSpeed = 1;
}

void par_gameobject::step() {
    if (rt::truthy(isMobile)) {
        const double vx = moveX + pushX;
        const double vy = moveY + pushY;
        if (vx == 0 && vy == 0) {
            // Standing still moves by a zero length, which comes out as +0: no trigonometry for it.
            x += 0.0, y += 0.0;
        } else {
            double d = rt::point_distance(0, 0, vx, vy);
            if (rt::truthy(diagonal)) d *= 0.72;
            const double a = rt::point_direction(0, 0, vx, vy);
            x += rt::lengthdir_x(d, a);
            y += rt::lengthdir_y(d, a);
        }
    }
    if (gunSprite != rt::noone) {
        const double dist = gunDist + gunDrawRecoil;
        const double dir = mouseDir;
        gunPosX = x + rt::lengthdir_x(dist, dir);
        gunPosY = y - gunHeight + rt::lengthdir_y(dist, dir) - z;
        // Straight up and straight down keep the unmirrored gun.
        gunScale = (mouseDir > 90 && mouseDir < 270) ? -1 : 1;
        const double h = gunMuzzleHeight * gunScale;
        const MuzzleTurn& m = muzzle_turn(gunMuzzleWidth, h);
        const double md = m.dist;
        const double mdir = mouseDir + m.dir;
        shotOriginX = gunPosX + rt::lengthdir_x(md, mdir);
        shotOriginY = gunPosY + rt::lengthdir_y(md, mdir);
    }
}

void par_gameobject::end_step() {
    if (rt::truthy(isMobile)) {
        if (rt::truthy(keepInBounds)) {
            x = rt::clamp(x, 32, rt::room_width() - 32);
            y = rt::clamp(y, 116, rt::room_height() - 36);
        }
        z += jump;
        if (rt::rne(z, 0)) {
            isJumping = 1;
            jump -= jumpDecay;
            z = rt::clamp(z, 0, 999);
        } else {
            // Landed: a residue within the tolerance is snapped so z never reads as below ground.
            z = 0;
            isJumping = 0;
            jump = 0;
        }
        moveX = 0;
        moveY = 0;
        pushX *= pushFriction;
        pushY *= pushFriction;
        diagonal = 0;
        invulnerable = timer(invulnerable);
    }
    gunDrawRecoil *= 0.9;
    gunDrawTilt *= 0.9;
    tilt *= 0.9;
}

void par_gameobject::visit(rt::VarSink& v) {
    v("hp", hp);
    v("z", z);
    v("jump", jump);
    v("jumpDecay", jumpDecay);
    v("isJumping", isJumping);
    v("drawScript", drawScript ? 1.0 : double(rt::noone)); // 1 when a script is set
    v("hasShadow", hasShadow);
    v("invulnerable", invulnerable);
    v("tilt", tilt);
    v("gunDrawRecoil", gunDrawRecoil);
    v("gunDrawTilt", gunDrawTilt);
    v("keepInBounds", keepInBounds);
    v("isMobile", isMobile);
    v("moveX", moveX);
    v("moveY", moveY);
    v("diagonal", diagonal);
    v("pushX", pushX);
    v("pushY", pushY);
    v("pushFriction", pushFriction);
    v("moveSpeedBase", moveSpeedBase);
    v("moveSpeed", moveSpeed);
    v("mouseDir", mouseDir);
    v("gunSprite", gunSprite);
    v("gunHeight", gunHeight);
    v("gunDist", gunDist);
    v("gunMuzzleWidth", gunMuzzleWidth);
    v("gunMuzzleHeight", gunMuzzleHeight);
    v("gunScale", gunScale);
    v("gunPosX", gunPosX);
    v("gunPosY", gunPosY);
    v("shotOriginX", shotOriginX);
    v("shotOriginY", shotOriginY);
}

void scr_draw_gameobject(rt::Instance& self) {
    auto& o = static_cast<par_gameobject&>(self);
    if (rt::truthy(o.hasShadow)) rt::draw_sprite(o, spr_shadow, -1, o.x, o.y);
    rt::draw_sprite_ext(o, o.sprite_index, -1, o.x, o.y - o.z, o.image_xscale, o.image_yscale, o.image_angle,
                        o.image_blend, o.image_alpha);
    if (o.gunSprite != rt::noone)
        rt::draw_sprite_ext(o, o.gunSprite, -1, o.gunPosX, o.gunPosY, 1, o.gunScale, o.mouseDir, rt::c_white,
                            1);
}

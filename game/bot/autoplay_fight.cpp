// The bot at night: reads the aliens and their bolts, picks a target and a gun, aims where the
// bullet will meet the alien, keeps its distance, and fetches ammunition or health when short.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/maths.h"
#include "base/rounded_maths.h"
#include "game/bot/autoplay.h"
#include "game/bot/farm_plan.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/par_enemy.h"
#include "game/farm/crates.h"
#include "game/farm/plants.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

rt::Instance* aim_target(const par_enemy& e) {
    if (e.target >= rt::kFirstInstanceId) return rt::find(e.target);
    return e.target >= 0 ? rt::first(e.target) : nullptr;
}

// Speed of the bullets of the gun in a slot (for leading the target).
double bullet_speed(const par_player& p, int t) {
    int lvl = int(p.gunLevel[std::size_t(t)]);
    if ((t == 2 && lvl == 2) || (t == 4 && lvl >= 1)) return 30;
    return t == 3 ? 12 : 15;
}

// How much a gun is worth against a target at distance d (0: unusable).
double gun_score(const par_player& p, int t, double d) {
    if (!rt::instance_exists(p.gunID[std::size_t(t)])) return 0;
    if (t != 1 && p.ammo[std::size_t(t)] <= 0) return 0;
    int lvl = int(p.gunLevel[std::size_t(t)]);
    switch (t) {
    case 1:
        return 0.1;
    case 2:
        return lvl == 0 ? 1 : lvl == 1 ? 2 : 4;
    case 3:
        return d < 110 ? 2.5 : 0.4;
    case 4:
        return lvl == 0 ? (d < 150 ? 2.6 : 1.6) : lvl == 1 ? 3 : 5;
    }
    return 0;
}

// Distances the farmer keeps from its target with each kind of gun.
void band_for(const par_player& p, int t, double& lo, double& hi) {
    int lvl = int(p.gunLevel[std::size_t(t)]);
    lo = 140, hi = 230;
    if (t == 1) lo = 40, hi = 70;
    if (t == 3) lo = 55, hi = 95;
    if (t == 4 && lvl == 0) lo = 90, hi = 150;
    if (t == 2 && lvl == 2) lo = 150, hi = 280;
}

// Whether a bullet from (x0, y0) toward (x1, y1), and a little past it, keeps clear of the plants
// and of the strip above the crates that swallows shots.
// The plants' boxes (a little grown) as they stand this step; many lines are tested per step.
const std::vector<rt::Box>& plant_boxes() {
    static std::vector<rt::Box> beds;
    static long long built_at = -1;
    long long now = rt::world_stats().step;
    if (now != built_at) {
        built_at = now;
        beds.clear();
        rt::with<obj_plant>([&](obj_plant& pl) {
            rt::Box b;
            if (rt::instance_bbox(pl, b)) beds.push_back({b.l - 4, b.t - 4, b.r + 4, b.b + 4});
        });
    }
    return beds;
}

// Whether the sample at distance t along the line lies in the area: the same sum and compare as the
// walk along the line would make, so the answer is the same to the last bit.
struct Sampler {
    double x0, y0, ux, uy;
    double x(double t) const { return x0 + ux * t; }
    double y(double t) const { return y0 + uy * t; }
};

// A sample number from a real, held within -1 .. last + 1 (a real outside, or not a number, is
// clamped rather than converted).
int sample_index(double v, int last) {
    if (!(v > -1)) return -1;
    if (!(v < last + 1)) return last + 1;
    return int(v);
}

// Narrows k0 .. k1 to the samples (every 5 px from 0 to `last`) that can fall in the open span
// (lo, hi) of one axis: the stretch of t worked out directly, one sample wider on each side for
// rounding.
void sample_span(double p0, double u, double lo, double hi, int last, int& k0, int& k1) {
    if (u == 0) {
        if (!(p0 > lo && p0 < hi)) k0 = 1, k1 = 0;
        return;
    }
    double ta = (lo - p0) / u, tb = (hi - p0) / u;
    if (ta > tb) std::swap(ta, tb);
    k0 = std::max(k0, sample_index(std::floor(ta / 5) - 1, last));
    k1 = std::min(k1, sample_index(std::ceil(tb / 5) + 1, last));
}

// Whether any sample in the box (l, t, r, b), open on every side, exists.
bool samples_hit(const Sampler& s, int last, double l, double t, double r, double b) {
    int k0 = 0, k1 = last;
    sample_span(s.x0, s.ux, l, r, last, k0, k1);
    sample_span(s.y0, s.uy, t, b, last, k0, k1);
    for (int k = std::max(k0, 0); k <= std::min(k1, last); ++k) {
        double x = s.x(5.0 * k), y = s.y(5.0 * k);
        if (x > l && x < r && y > t && y < b) return true;
    }
    return false;
}

// The line is sampled every 5 px up to `past` beyond (x1, y1); it is clear when no sample lies in a
// plant's box or in the strip above the crates (y < 78, 286 < x < 738).
bool clear_line(double x0, double y0, double x1, double y1, double past) {
    double len = std::max(rt::point_distance(x0, y0, x1, y1), 1.0);
    double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    double end = len + past;
    // Only boxes the sampled stretch can reach need the sample by sample test.
    double ex = x0 + ux * end, ey = y0 + uy * end;
    double lx = std::min(x0, ex), hx = std::max(x0, ex), ly = std::min(y0, ey), hy = std::max(y0, ey);
    const Sampler s{x0, y0, ux, uy};
    int last = int(end / 5);      // end is at least 1
    if (5.0 * last > end) --last; // the walk stops at the last multiple of 5 not past the end
    if (ly < 78 && lx < 738 && hx > 286 && samples_hit(s, last, 286, -1e300, 738, 78)) return false;
    for (const rt::Box& b : plant_boxes())
        if (b.l < hx && lx < b.r && b.t < hy && ly < b.b && samples_hit(s, last, b.l, b.t, b.r, b.b))
            return false;
    return true;
}

// The sixteen directions the fight looks for a standing spot in, a sixteenth of a turn apart.
struct Compass {
    double cos[16], sin[16];
};
const Compass& sixteen_ways() {
    static const Compass c = [] {
        Compass t{};
        for (int a = 0; a < 16; ++a) rt::rounded::sincos(a * kPi / 8, t.sin[a], t.cos[a]);
        return t;
    }();
    return c;
}

// Walking distance along the walkway, the corridor and the open field.
double walk_length(double x0, double y0, double x1, double y1) {
    bool lane0 = y0 <= farm::kLaneMaxY + 20, lane1 = y1 <= farm::kLaneMaxY + 20;
    if (lane0 == lane1) return rt::point_distance(x0, y0, x1, y1);
    double cx = std::clamp((x0 + x1) / 2, farm::kCorridorL, farm::kCorridorR);
    return rt::point_distance(x0, y0, cx, (y0 + y1) / 2) + rt::point_distance(cx, (y0 + y1) / 2, x1, y1);
}

} // namespace

void Autoplay::predict_bolts() {
    // A bolt fired k steps from now leaves the muzzle then and moves with the others afterwards;
    // stored shifted back by k steps it fits the same straight-line prediction.
    rt::with<par_enemy>([&](par_enemy& e) {
        if (e.shotTimer > 20) return;
        rt::Instance* t = aim_target(e);
        if (!t) return;
        if (e.object_index == obj_enemy_hulk_shotgun::type && rt::point_distance(e.x, e.y, t->x, t->y) >= 200)
            return;
        double dir = rt::point_direction(e.x, e.y, t->x, t->y + 30);
        double mx = e.x + rt::lengthdir_x(e.gunDist + 20, dir);
        double my = e.y - e.gunHeight + rt::lengthdir_y(e.gunDist + 20, dir) - e.z;
        double spd = 4, half = 4;
        if (e.object_index == obj_enemy_hulk::type) spd = 2, half = 5;
        if (e.object_index == obj_enemy_hulk_shotgun::type) half = 3;
        if (e.object_index == obj_enemy_mega::type) half = 14;
        const double spreads[5] = {0, -20, -10, 10, 20};
        int count = e.object_index == obj_enemy_hulk_shotgun::type ? 5 : 1;
        for (int i = 0; i < count; ++i) {
            Bolt b;
            b.vx = rt::lengthdir_x(spd, dir + spreads[i]), b.vy = rt::lengthdir_y(spd, dir + spreads[i]);
            double k = e.shotTimer;
            double cx = mx - b.vx * k, cy = my - b.vy * k;
            b.box = {cx - half, cy - half, cx + half, cy + half};
            bolts_.push_back(b);
        }
    });
}

bool Autoplay::buy(Wish& w, const par_player& p, const rt::Instance& crate) {
    if (crate.y < 70) return false;
    if (std::fabs(p.x - crate.x) > 8 || p.y > farm::kLaneMaxY) {
        go(w, p, crate.x, farm::kLaneY);
        return true;
    }
    w.mx = crate.x, w.my = crate.y - 12;
    w.left = false; // no shots up at the crates
    if (cooldown_ == 0) w.right_click = true, cooldown_ = 6;
    steer(w, p, crate.x, farm::kLaneY, 6);
    return true;
}

void Autoplay::fight(Wish& w, const par_player& p, const obj_levelcontroller& lc) {
    // Anything carried goes down first, where it cannot plant itself.
    if (p.heldItem != 0) {
        w.mx = p.x, w.my = p.y + (p.y < 300 ? 110 : -110);
        w.right_click = true;
        steer(w, p, p.x, p.y, 40);
        return;
    }
    par_enemy* tgt = nullptr;
    double best = 1e18;
    rt::with<par_enemy>([&](par_enemy& e) {
        double d = rt::point_distance(p.x, p.y, e.x, e.y);
        double s = d;
        if (e.object_index == obj_enemy_peon_planthunter::type) s *= 0.05; // the harvest first
        if (e.object_index == obj_enemy_hulk_shotgun::type && d < 260) s *= 0.6;
        if (s < best) best = s, tgt = &e;
    });
    const double td = tgt ? rt::point_distance(p.x, p.y, tgt->x, tgt->y) : 200;

    // The gun: the best with ammunition, keeping the one in hand unless another is clearly better.
    int pick = 1;
    double ps = 0;
    for (int t : {1, 2, 3, 4}) {
        double s = gun_score(p, t, td) + (t == gun_ ? 0.4 : 0);
        if (gun_score(p, t, td) > 0 && s > ps) ps = s, pick = t;
    }
    gun_ = pick;

    // Short of ammunition or health: shop with the kill money.
    rt::Instance* shop = nullptr;
    int ranged = 0; // the best gun, ammunition or not
    for (int t : {2, 3, 4})
        if (rt::instance_exists(p.gunID[std::size_t(t)])) ranged = t;
    if (p.hp <= 2 && lc.money >= 50) shop = rt::first(obj_healthbox::type);
    if (!shop && lc.money >= 25 &&
        (pick == 1 || p.ammo[std::size_t(pick)] < p.ammoMax[std::size_t(pick)] * 0.12))
        shop = rt::first(obj_ammobox::type);
    if (shop && shop->object_index == obj_ammobox::type && pick == 1) pick = ranged ? ranged : 2;
    if (int(p.gunEquipped) != pick && !slot_was_) w.slot = pick;

    if (tgt) {
        // Aim: the bullet leaves the muzzle, above the feet by the hand height and the jump, and
        // off the aim line by the muzzle's across offset; turn so that line meets the alien.
        rt::Box eb;
        double tx = tgt->x, ty = tgt->y - 27;
        if (rt::instance_bbox(*tgt, eb)) tx = (eb.l + eb.r) / 2, ty = (eb.t + eb.b) / 2;
        double hx = p.x, hy = p.y - p.gunHeight - p.z;
        double lead = rt::point_distance(hx, hy, tx, ty) / bullet_speed(p, pick);
        tx += (tgt->x - tgt->xprevious) * lead, ty += (tgt->y - tgt->yprevious) * lead;
        double L = std::max(rt::point_distance(hx, hy, tx, ty), 1.0);
        double phi = rt::point_direction(hx, hy, tx, ty);
        double gs = phi > 90 && phi < 270 ? -1 : 1;
        double h = pick == 1 ? 0 : p.gunMuzzleHeight * gs;
        double theta = phi + rt::rounded::asin(std::clamp(h / L, -1.0, 1.0)) * 180 / kPi;
        double ux = rt::lengthdir_x(1, theta), uy = rt::lengthdir_y(1, theta);
        double k = 300;
        if (ux > 1e-6) k = std::min(k, (958 - p.x) / ux);
        if (ux < -1e-6) k = std::min(k, (1 - p.x) / ux);
        if (uy > 1e-6) k = std::min(k, (510 - p.y) / uy);
        if (uy < -1e-6) k = std::min(k, (1 - p.y) / uy);
        k = std::max(k, 20.0);
        w.mx = p.x + ux * k, w.my = p.y + uy * k;
        w.left = td < 520 && (pick == 1 || clear_line(hx, hy, tx, ty, 40));
    }

    if (shop && buy(w, p, *shop)) return;

    // Where to stand: low in the open field (bolts that miss fly away from the beds), at the gun's
    // distance from the target, with a line of fire that passes no plant, away from other aliens.
    double gx = 480, gy = 420;
    // The spot is weighed afresh a few times a second, as a player would look around, and at once
    // when the target changes; in between the farmer keeps walking to the last one.
    const bool replan = !tgt || tgt->id != plan_target_ || step_ - planned_at_ >= kReplanSteps;
    if (tgt && !replan) {
        gx = goal_x_, gy = goal_y_;
    } else if (tgt) {
        plan_target_ = tgt->id, planned_at_ = step_;
        double lo, hi;
        band_for(p, pick, lo, hi);
        rt::Box eb;
        double tx = tgt->x, ty = tgt->y - 27;
        if (rt::instance_bbox(*tgt, eb)) tx = (eb.l + eb.r) / 2, ty = (eb.t + eb.b) / 2;
        // Three rings of sixteen around the target, the walkway every 40 px, and last step's spot.
        std::array<std::pair<double, double>, 16 * 3 + 23 + 1> spots;
        std::size_t ns = 0;
        const Compass& compass = sixteen_ways();
        for (int a = 0; a < 16; ++a)
            for (double r : {lo, (lo + hi) / 2, hi}) {
                double cx = std::clamp(tgt->x + compass.cos[a] * r, 70.0, 890.0);
                bool open = cx > farm::kCorridorL && cx < farm::kCorridorR; // no beds above this part
                double cy = std::clamp(tgt->y + compass.sin[a] * r, open ? 140 : farm::kZoneY + 6, 466.0);
                spots[ns++] = {cx, cy};
            }
        for (double x = 40; x <= 920; x += 40) spots[ns++] = {x, farm::kLaneY};
        spots[ns++] = {goal_x_, goal_y_};
        // The other aliens, each with the distance to keep from it, read once for all the spots.
        struct Other {
            double x, y, keep;
        };
        static std::vector<Other> others;
        others.clear();
        rt::with<par_enemy>([&](par_enemy& e) {
            if (&e != tgt)
                others.push_back({e.x, e.y, e.object_index == obj_enemy_hulk_shotgun::type ? 180.0 : 100.0});
        });
        double bc = 1e18;
        for (std::size_t k = 0; k < ns; ++k) {
            const auto& spot = spots[k];
            const double cx = spot.first, cy = spot.second; // plain copies: lambdas capture them
            const bool lane = cy <= farm::kLaneMaxY;
            // The spot's cost, summed in one fixed order; a blocked line of fire adds 400 after the walk.
            // Rounded sums only grow with what is added, so a spot no cheaper than the best part way
            // through cannot win: its line of fire need not be traced nor the other aliens weighed.
            auto cost = [&](bool blocked) {
                double d = rt::point_distance(cx, cy, tgt->x, tgt->y);
                double c = walk_length(p.x, p.y, cx, cy) / 3;
                if (blocked) c += 400;
                if (d < lo) c += (lo - d) * 2;
                if (d > hi) c += d - hi;
                c += lane ? 40 : (466 - cy) * 0.15;
                c += rt::point_distance(cx, cy, goal_x_, goal_y_) * 0.2;
                if (!(c < bc)) return c;
                for (const Other& e : others) {
                    double de = rt::point_distance(cx, cy, e.x, e.y);
                    if (de < e.keep) c += (e.keep - de) * 2;
                }
                return c;
            };
            double c = cost(false);
            if (!(c < bc)) continue;
            const double z = lane && cx > 280 && cx < 744 ? 10 : 32;
            if (pick != 1 && !clear_line(cx, cy - 20 - z, tx, ty, 40)) {
                c = cost(true);
                if (!(c < bc)) continue;
            }
            bc = c, gx = cx, gy = cy;
        }
    }
    goal_x_ = gx, goal_y_ = gy;
    go(w, p, gx, gy);
}

// The bot by day: plants the beds along the walkway, waters the growing plants, picks ripe fruit and
// throws it onto the sell box, and buys guns and ammunition for the night.
#include <algorithm>
#include <cmath>

#include "base/ds.h"
#include "base/maths.h"
#include "game/bot/autoplay.h"
#include "game/bot/farm_plan.h"
#include "game/farm/crates.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"

namespace {

// Guns in buying order: type and tier.
// Guns in buying order, type and tier: the Uzi first (cheap, fast, plenty of ammunition), then the
// assault rifle, the pistol, the minigun and the Beagle.
constexpr int kPlan[][2] = {{4, 0}, {4, 1}, {2, 1}, {4, 2}, {2, 2}};

bool cell_free(int cx, int cy) { return rt::ds_grid_get(global.plantGrid, cx, cy) < 0.5; }

bool thirsty(obj_plant& pl) {
    return pl.plantGrowth < pl.plantGrowMax - 1 && !rt::place_meeting(pl, pl.x, pl.y, obj_item_water::type);
}

obj_plant* plant_in(int cx, int cy) {
    obj_plant* found = nullptr;
    rt::with<obj_plant>([&](obj_plant& pl) {
        if (int(pl.x) / 32 == cx && int(pl.y) / 32 == cy) found = &pl;
    });
    return found;
}

} // namespace

void Autoplay::day_work(Wish& w, const par_player& p, const obj_levelcontroller& lc) {
    using namespace farm;
    if (cooldown_ > 0) {
        w.mx = sent_mx_, w.my = sent_my_;
        return;
    }
    const bool dusk = lc.timeTillNextPhase < sec(5);
    const double sx = p.x, sy = p.y - p.z; // where a thrown item starts
    auto throw_to = [&](double tx, double ty) {
        w.mx = p.x + (tx - sx) / kThrowReach, w.my = p.y + (ty - sy) / kThrowReach;
        w.right_click = true;
        cooldown_ = 4;
    };
    // Takes from (or buys at) the object whose origin is (ox, oy) by pointing at (mx, my): from
    // the walkway, as soon as the feet are within reach of it.
    auto reach = [&](double ox, double oy, double mx, double my, bool click) {
        const double limit = 70;
        if (p.y <= kLaneMaxY && rt::point_distance(p.x, p.y, ox, oy) < limit) {
            w.mx = mx, w.my = my;
            if (click) w.right_click = true, cooldown_ = 4;
            return;
        }
        double dy = kLaneY - oy, hr = std::sqrt(std::max(limit * limit - dy * dy, 0.0)) - 6;
        go(w, p, std::clamp(p.x, ox - hr, ox + hr), kLaneY);
    };

    if (p.heldItem == 3) { // a fruit: onto the sell box
        if (rt::point_distance(sx, sy, kSellX, kSellY) <= kMaxThrow)
            throw_to(kSellX, kSellY);
        else
            go(w, p, kSellX - kMaxThrow + 20, kLaneY);
        return;
    }
    if (p.heldItem == 1) { // a seed: into the first free bed cell
        for (int c : kColumns)
            for (int row : kRows) {
                if (!cell_free(c, row)) continue;
                double cx = cell_centre(c), cy = cell_centre(row);
                if (p.y <= kLaneMaxY && rt::point_distance(p.x, p.y - 16, cx, cy) < 76) {
                    w.mx = cx, w.my = cy, w.right_click = true, cooldown_ = 4;
                    return;
                }
                double hr = std::sqrt(76.0 * 76 - (cy - kLaneY + 16) * (cy - kLaneY + 16)) - 6;
                go(w, p, std::clamp(p.x, cx - hr, cx + hr), kLaneY);
                return;
            }
        throw_to(p.x, p.y + 100); // the beds are full: put it down
        return;
    }
    if (p.heldItem == 2) { // water: between two thirsty neighbours when there are any
        obj_plant* dry = nullptr;
        double bs = 1e18;
        rt::with<obj_plant>([&](obj_plant& pl) {
            if (!thirsty(pl)) return;
            double s = pl.plantGrowth + rt::point_distance(p.x, p.y, pl.x, pl.y) / 8;
            if (s < bs) bs = s, dry = &pl;
        });
        if (!dry) {
            throw_to(p.x, p.y + 100);
            return;
        }
        double lx = dry->x, ly = dry->y;
        int cx = int(dry->x) / 32, cy = int(dry->y) / 32;
        for (int nx : {cx + 1, cx - 1})
            if (obj_plant* nb = plant_in(nx, cy); nb && thirsty(*nb)) {
                lx = (dry->x + nb->x) / 2;
                break;
            }
        if (rt::point_distance(sx, sy, lx, ly) <= kMaxThrow - 30 && p.y <= kLaneMaxY)
            throw_to(lx, ly);
        else
            go(w, p, std::clamp(p.x, lx - 90, lx + 90), kLaneY);
        return;
    }

    // Empty hands. Shopping: the next gun of the plan, then ammunition when low.
    const double money = lc.money;
    rt::Instance* shop = nullptr;
    for (auto& g : kPlan) {
        if (p.gunLevel[std::size_t(g[0])] >= g[1]) continue;
        rt::with<obj_crate>([&](obj_crate& c) {
            if (c.priced && c.weaponType == g[0] && c.showCost <= money) shop = &c;
        });
        break;
    }
    if (!shop && money >= 25) {
        bool low = false;
        for (int t : {2, 3, 4})
            if (rt::instance_exists(p.gunID[std::size_t(t)]) &&
                p.ammo[std::size_t(t)] <
                    p.ammoMax[std::size_t(t)] * (lc.timeTillNextPhase < sec(30) ? 0.6 : 0.3))
                low = true;
        if (low && p.gunEquipped != 1) shop = rt::first(obj_ammobox::type);
    }
    if (shop && buy(w, p, *shop)) return;

    if (dusk) { // get ready for the night in the open field
        go(w, p, kCorridorX, 330);
        return;
    }

    // A fruit lying about (a short throw): pick it up again.
    obj_item_fruit* loose = nullptr;
    rt::with<obj_item_fruit>([&](obj_item_fruit& f) {
        if (f.z <= 0 && (!loose || rt::point_distance(p.x, p.y, f.x, f.y) <
                                       rt::point_distance(p.x, p.y, loose->x, loose->y)))
            loose = &f;
    });
    if (loose) {
        if (rt::point_distance(p.x, p.y, loose->x, loose->y) < 60) {
            w.mx = loose->x, w.my = loose->y, w.right_click = true, cooldown_ = 4;
            return;
        }
        go(w, p, loose->x, loose->y < kZoneY ? kLaneY : loose->y);
        return;
    }
    // Ripe fruit, nearest first.
    obj_plant* ripe = nullptr;
    rt::with<obj_plant>([&](obj_plant& pl) {
        if (pl.containedItem < 2.5 || pl.fruitGrowth <= 80.5) return;
        if (!ripe || std::fabs(pl.x - p.x) < std::fabs(ripe->x - p.x)) ripe = &pl;
    });
    if (ripe) {
        reach(ripe->x, ripe->y, ripe->x, ripe->y, true);
        return;
    }
    // Water for growing plants, when the barrel is full.
    bool need_water = false;
    rt::with<obj_plant>([&](obj_plant& pl) { need_water |= thirsty(pl); });
    auto* barrel = rt::first<obj_waterbarrel>();
    if (need_water && barrel) {
        // With seeds still to plant, fetch one instead of waiting long for the barrel.
        if (barrel->waterFillLevel > barrel->waterFillMax - 100 || p.x > kCorridorR) {
            reach(barrel->x, barrel->y, kBarrelX, kBarrelY, barrel->waterFillLevel > barrel->waterFillMax);
            return;
        }
    }
    // Seeds for the free bed cells.
    bool free_cell = false;
    for (int c : kColumns)
        for (int row : kRows) free_cell |= cell_free(c, row);
    if (free_cell) {
        if (auto* box = rt::first(obj_seedbox::type)) reach(box->x, box->y, kSeedX, kSeedY, true);
        return;
    }
    go(w, p, kBarrelX, kLaneY);
}

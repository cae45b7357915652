// The built-in player. Each step it reads the world (never writing it), decides what a sensible
// farmer would do, and sends the keys and mouse events for that through the normal input path.
#include "game/bot/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/assets.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/par_enemy.h"
#include "game/farm/crates.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/menus/buttons.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/player/weapons.h"
#include "runtime/ds.h"
#include "runtime/maths.h"
#include "runtime/world.h"

namespace {

// The farm's fixed places.
constexpr double kLaneY = 120;              // the walkway along the top of the beds, clear of plants
constexpr double kSeedX = 112, kSeedY = 90; // where to point at the seed bin
constexpr double kBarrelX = 784, kBarrelY = 88;
constexpr double kSellX = 880, kSellY = 124;
constexpr double kThrowReach = 0.95; // a throw lands at about this fraction of the pointer distance
constexpr int kFirstColumn = 3, kLastColumn = 25;
constexpr int kRows[2] = {4, 5}; // the two bed rows reachable from the walkway

double cell_centre(int c) { return c * 32 + 16; }

bool cell_free(int cx, int cy) { return rt::ds_grid_get(global.plantGrid, cx, cy) < 0.5; }

int plant_count() { return rt::instance_number(obj_plant::type); }

// Pointer position that makes a throw from (px, py) land on (tx, ty).
void throw_pointer(double px, double py, double tx, double ty, double& mx, double& my) {
    mx = px + (tx - px) / kThrowReach;
    my = py + (ty - py) / kThrowReach;
}

template <class T> T* nearest_of(double x, double y, bool (*ok)(T&) = nullptr) {
    T* best = nullptr;
    double bd = 1e18;
    rt::with<T>([&](T& t) {
        if (ok && !ok(t)) return;
        double d = rt::point_distance(x, y, t.x, t.y);
        if (d < bd) bd = d, best = &t;
    });
    return best;
}

bool button_with_text(const std::string& text, double& x, double& y) {
    bool found = false;
    rt::with<obj_button>([&](obj_button& b) {
        if (b.buttonText == text) x = b.x, y = b.y + 18, found = true;
    });
    return found;
}

// A weapon slot worth holding: owned and, for guns, with ammunition left.
bool slot_usable(const par_player& p, int t) {
    if (!rt::instance_exists(p.gunID[std::size_t(t)])) return false;
    return t == 1 || p.ammo[std::size_t(t)] > 0;
}

} // namespace

void Autoplay::walk_to(Wish& w, double tx, double ty, double px, double py) const {
    double dx = tx - px, dy = ty - py;
    if (dx < -2) w.keys[1] = true; // A
    if (dx > 2) w.keys[3] = true;  // D
    if (dy < -2) w.keys[0] = true; // W
    if (dy > 2) w.keys[2] = true;  // S
}

void Autoplay::menus(Wish& w) {
    int r = rt::room();
    double bx = 0, by = 0;
    if (r == room_menu) {
        if (!result_.empty()) {
            w.escape = room_steps_ > 30; // the game is over: leave
            return;
        }
        if (room_steps_ > 30 && button_with_text("START GAME", bx, by))
            w.mx = bx, w.my = by, w.left = room_steps_ % 20 < 2;
    } else if (r == room_intro || r == room_intro1) {
        const char* text = r == room_intro ? "Turn Page Over" : "Head Outside";
        // Give the letter time to slide in and be read for a moment.
        if (room_steps_ > 150 && button_with_text(text, bx, by))
            w.mx = bx, w.my = by, w.left = room_steps_ % 20 < 2;
    } else if (r == room_gameover || r == room_youwin) {
        if (result_.empty()) result_ = r == room_youwin ? "win" : "loss";
        if (room_steps_ > 90 && button_with_text("Back to menu", bx, by))
            w.mx = bx, w.my = by, w.left = room_steps_ % 20 < 2;
    } else if (r == room_credits) {
        w.escape = room_steps_ > 30;
    }
}

void Autoplay::farm(Wish& w) {
    auto* lc = rt::first<obj_levelcontroller>();
    auto* p = rt::first<par_player>();
    if (!lc) return;
    final_day_ = lc->dayNumber;
    final_money_ = lc->money;
    ++farm_steps_;
    if (!p) return;
    const double px = p->x, py = p->y;
    const bool day = lc->isDay > 0.5;
    w.mx = px + 40, w.my = py;

    auto* enemy = nearest_of<par_enemy>(px, py);
    // Plant hunters first while they are on the field: they cost the harvest.
    if (auto* hunter = nearest_of<obj_enemy_peon_planthunter>(px, py);
        hunter && rt::point_distance(px, py, hunter->x, hunter->y) < 420)
        enemy = hunter;
    if (enemy) {
        // Fight: hands free, the best gun with ammunition, aim at the nearest alien's feet, fire, and
        // keep jumping (shots pass under a farmer in the air).
        if (p->heldItem != 0) {
            w.mx = px + 30, w.my = py;
            w.right_click = true;
            return;
        }
        if (p->gunEquipped == 0) {
            w.left = true;
            return;
        }
        int best = 1;
        for (int t : {2, 3, 4})
            if (slot_usable(*p, t)) best = t;
        // Running low mid-fight: fetch ammunition (or health) from the shop with the kill money,
        // shooting on the way. The ammunition box refuses a buyer with the melee weapon in hand.
        double ammo_frac = 1;
        int gun_type = 0;
        for (int t : {2, 3, 4})
            if (rt::instance_exists(p->gunID[std::size_t(t)]))
                ammo_frac = std::min(ammo_frac, p->ammo[std::size_t(t)] / p->ammoMax[std::size_t(t)]), gun_type = t;
        rt::Instance* shop = nullptr;
        if (p->hp <= 2 && lc->money >= 50) shop = rt::first<obj_healthbox>();
        if (!shop && gun_type && ammo_frac < 0.25 && lc->money >= 25) shop = rt::first<obj_ammobox>();
        if (shop && shop->y >= 70) {
            if (shop->object_index == obj_ammobox::type && best == 1) best = gun_type;
            if (int(p->gunEquipped) != best) {
                w.slot = best;
                return;
            }
            if (rt::point_distance(px, py, shop->x, kLaneY) <= 6) {
                w.mx = shop->x, w.my = shop->y - 12;
                w.right_click = true;
                return;
            }
            walk_to(w, shop->x, kLaneY, px, py);
            double lead = rt::point_distance(px, py, enemy->x, enemy->y) / 15;
            w.mx = enemy->x + (enemy->x - enemy->xprevious) * lead;
            w.my = enemy->y + (enemy->y - enemy->yprevious) * lead;
            w.left = true;
            if (p->isJumping < 0.5 && p->jumpTimer <= 0) w.space = true;
            return;
        }
        if (int(p->gunEquipped) != best) w.slot = best;
        // Aim where the alien will be when the bullet gets there.
        double lead = rt::point_distance(px, py, enemy->x, enemy->y) / 15;
        w.mx = enemy->x + (enemy->x - enemy->xprevious) * lead;
        w.my = enemy->y + (enemy->y - enemy->yprevious) * lead;
        w.left = true;
        if (p->isJumping < 0.5 && p->jumpTimer <= 0) w.space = true;
        double d = rt::point_distance(px, py, enemy->x, enemy->y);
        double want_near = best == 1 ? 0 : 170, want_far = best == 1 ? 30 : 260;
        double tx = px, ty = py;
        double ux = (px - enemy->x) / std::max(d, 1.0), uy = (py - enemy->y) / std::max(d, 1.0);
        if (d < want_near)
            tx += ux * 60, ty += uy * 60;
        else if (d > want_far)
            tx -= ux * 60, ty -= uy * 60;
        // Circle a little so straight bolts miss, and stay off the fences.
        double side = (step_ / 120) % 2 ? 1 : -1;
        tx += -uy * 40 * side, ty += ux * 40 * side;
        tx = std::clamp(tx, 90.0, 870.0);
        ty = std::clamp(ty, 170.0, 430.0);
        walk_to(w, tx, ty, px, py);
        return;
    }

    if (!day || cooldown_ > 0) return;
    // Near dusk: put things down and get ready in the middle of the field.
    if (lc->timeTillNextPhase < sec(4)) {
        if (p->heldItem != 0)
            w.right_click = true, w.mx = px, w.my = py + 40;
        else if (p->gunEquipped == 0)
            w.left = true;
        walk_to(w, 480, 300, px, py);
        return;
    }

    auto go_and_click = [&](double sx, double sy, double mx, double my, double reach) {
        w.mx = mx, w.my = my;
        if (rt::point_distance(px, py, sx, sy) > reach)
            walk_to(w, sx, sy, px, py);
        else
            w.right_click = true;
    };

    if (p->heldItem == 3) { // a fruit: to the sell box
        double sx = 836, sy = kLaneY;
        if (rt::point_distance(px, py, sx, sy) > 8) {
            walk_to(w, sx, sy, px, py);
            return;
        }
        throw_pointer(px, py, kSellX, kSellY, w.mx, w.my);
        w.right_click = true;
        return;
    }
    if (p->heldItem == 1) { // a seed: to the first free cell along the walkway
        // Nearest the barrel and the sell box first: those trips come back again and again.
        for (int c = kLastColumn; c >= kFirstColumn; --c)
            for (int row : kRows) {
                if (!cell_free(c, row)) continue;
                go_and_click(cell_centre(c), kLaneY, cell_centre(c), cell_centre(row), 3);
                return;
            }
        w.right_click = true; // nowhere to plant: drop it
        return;
    }
    if (p->heldItem == 2) { // water: on the thirstiest growing plant
        obj_plant* dry = nullptr;
        rt::with<obj_plant>([&](obj_plant& pl) {
            if (pl.plantGrowth >= pl.plantGrowMax) return;
            if (rt::place_meeting(pl, pl.x, pl.y, obj_item_water::type)) return;
            if (!dry || pl.plantGrowth < dry->plantGrowth) dry = &pl;
        });
        if (!dry) {
            w.right_click = true;
            return;
        }
        double sx = dry->x, sy = kLaneY;
        if (rt::point_distance(px, py, sx, sy) > 3) {
            walk_to(w, sx, sy, px, py);
            w.mx = px, w.my = py + 60;
            return;
        }
        // Land the puddle on the line between two cells of the plant's row: it waters both.
        throw_pointer(px, py, dry->x + 16, dry->y, w.mx, w.my);
        w.right_click = true;
        return;
    }

    // Empty hands. Shopping first, when something useful is affordable.
    double money = lc->money;
    rt::Instance* buy = nullptr;
    double hpMax = p->hpMax;
    if (p->hp <= hpMax - 3 && money >= 50) buy = rt::first<obj_healthbox>();
    // Ammunition before anything else when the guns run low: an empty gun loses the night.
    if (!buy && money >= 25) {
        bool low = false;
        for (int t : {2, 3, 4})
            if (rt::instance_exists(p->gunID[std::size_t(t)]) && p->ammo[std::size_t(t)] < p->ammoMax[std::size_t(t)] * 0.5)
                low = true;
        if (low) buy = rt::first<obj_ammobox>();
    }
    if (!buy) {
        obj_crate* pick = nullptr;
        rt::with<obj_crate>([&](obj_crate& c) {
            if (!c.priced || c.y < 70 || c.showCost > money) return;
            // Guns before melee; among guns the stronger type first.
            auto rank = [](int t) { return t == 1 ? 0 : t; };
            if (!pick || rank(c.weaponType) > rank(pick->weaponType)) pick = &c;
        });
        buy = pick;
    }
    if (!buy && money >= 60) {
        bool low = false;
        for (int t : {2, 3, 4})
            if (rt::instance_exists(p->gunID[std::size_t(t)]) &&
                p->ammo[std::size_t(t)] < p->ammoMax[std::size_t(t)] * 0.4)
                low = true;
        if (low) buy = rt::first<obj_ammobox>();
    }
    if (buy && buy->y >= 70) {
        if (buy->object_index == obj_ammobox::type && p->gunEquipped == 1) {
            w.slot = slot_usable(*p, 2) ? 2 : 3;
            return;
        }
        go_and_click(buy->x, kLaneY, buy->x, buy->y - 12, 6);
        if (w.right_click) cooldown_ = 10;
        return;
    }

    // A fruit lying about (a short throw): pick it up again.
    auto* loose = nearest_of<obj_item_fruit>(px, py);
    if (loose && loose->z <= 0) {
        go_and_click(loose->x, std::max(kLaneY, loose->y - 20), loose->x, loose->y, 10);
        if (w.right_click) cooldown_ = 5;
        return;
    }
    // Ripe fruit.
    obj_plant* ripe = nullptr;
    rt::with<obj_plant>([&](obj_plant& pl) {
        if (pl.fruitGrowth > 82 && (!ripe || pl.fruitGrowth > ripe->fruitGrowth)) ripe = &pl;
    });
    if (ripe) {
        go_and_click(ripe->x, kLaneY, ripe->x, ripe->y, 3);
        if (w.right_click) cooldown_ = 5;
        return;
    }
    // Water for growing plants, when the barrel is full.
    auto* barrel = rt::first<obj_waterbarrel>();
    bool thirsty = false;
    rt::with<obj_plant>([&](obj_plant& pl) {
        if (pl.plantGrowth < pl.plantGrowMax && !rt::place_meeting(pl, pl.x, pl.y, obj_item_water::type))
            thirsty = true;
    });
    if (thirsty && barrel && barrel->waterFillLevel > barrel->waterFillMax) {
        go_and_click(kBarrelX, kLaneY, kBarrelX, kBarrelY, 6);
        if (w.right_click) cooldown_ = 5;
        return;
    }
    // More plants, up to a field that grows with the days.
    int target = lc->dayNumber <= 1 ? 16 : 30;
    if (plant_count() < target) {
        go_and_click(kSeedX, kLaneY, kSeedX, kSeedY, 6);
        if (w.right_click) cooldown_ = 5;
        return;
    }
    if (p->gunEquipped == 0) w.left = true;
    walk_to(w, 480, kLaneY + 60, px, py);
}

void Autoplay::apply(const Wish& w, long long step) {
    auto send = [&](rt::InputEvent::Kind k, int a, double x = 0, double y = 0) {
        rt::InputEvent e;
        e.step = step;
        e.kind = k;
        e.a = a;
        e.x = x;
        e.y = y;
        rt::app_feed(e);
    };
    const int keys[4] = {'W', 'A', 'S', 'D'};
    for (int i = 0; i < 4; ++i)
        if (w.keys[i] != pressed_[i]) {
            send(w.keys[i] ? rt::InputEvent::KeyDown : rt::InputEvent::KeyUp, keys[i]);
            pressed_[i] = w.keys[i];
        }
    double mx = std::clamp(std::round(w.mx), 0.0, 959.0), my = std::clamp(std::round(w.my), 0.0, 511.0);
    if (mx != sent_mx_ || my != sent_my_) {
        send(rt::InputEvent::MouseMove, 0, mx, my);
        sent_mx_ = mx, sent_my_ = my;
    }
    if (w.left != pressed_[4]) {
        send(w.left ? rt::InputEvent::MouseDown : rt::InputEvent::MouseUp, rt::mb_left);
        pressed_[4] = w.left;
    }
    // Clicks and taps: down for one step, then up, before the next one.
    auto pulse = [&](bool want, bool& was, rt::InputEvent::Kind down, rt::InputEvent::Kind up, int a) {
        if (was) {
            send(up, a);
            was = false;
        } else if (want) {
            send(down, a);
            was = true;
        }
    };
    pulse(w.right_click, right_was_, rt::InputEvent::MouseDown, rt::InputEvent::MouseUp, rt::mb_right);
    pulse(w.space, space_was_, rt::InputEvent::KeyDown, rt::InputEvent::KeyUp, rt::vk_space);
    pulse(w.escape, escape_was_, rt::InputEvent::KeyDown, rt::InputEvent::KeyUp, rt::vk_escape);
    pulse(w.slot > 0, slot_was_, rt::InputEvent::KeyDown, rt::InputEvent::KeyUp,
          '0' + (w.slot > 0 ? w.slot : last_slot_));
    if (w.slot > 0) last_slot_ = w.slot;
}

void Autoplay::before_step(long long step) {
    step_ = step;
    int r = rt::room();
    if (r != last_room_) last_room_ = r, room_steps_ = 0;
    ++room_steps_;
    if (cooldown_ > 0) --cooldown_;
    Wish w;
    if (r == room_farm)
        farm(w);
    else
        menus(w);
    apply(w, step);
}

std::string Autoplay::summary() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "result=%s day=%g money=%.2f kills=%g fruit_sold=%g purchases=%g steps=%lld",
                  result_.empty() ? "none" : result_.c_str(), final_day_, final_money_, global.statKills,
                  global.statFruitSold, global.statPurchases, step_);
    return buf;
}

void autoplay_install(rt::GameDef& game) {
    static Autoplay bot;
    game.before_step = [](long long step) { bot.before_step(step); };
    game.on_end = [] { std::printf("%s\n", bot.summary().c_str()); };
}

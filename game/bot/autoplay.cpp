// The built-in player. Each step it reads the world (never writing it), decides what a sensible
// farmer would do, and sends the keys and mouse events for that through the normal input path.
#include "game/bot/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/maths.h"
#include "base/number_text.h"
#include "game/assets.h"
#include "game/bot/farm_plan.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/par_enemy.h"
#include "game/farm/plants.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/menus/buttons.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "input/script.h"
#include "platform/app.h"

namespace {

bool button_with_text(const std::string& text, double& x, double& y) {
    bool found = false;
    rt::with<obj_button>([&](obj_button& b) {
        if (b.buttonText == text) x = b.x, y = b.y + 18, found = true;
    });
    return found;
}

bool overlap(const rt::Box& a, const rt::Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }

// End Steps until a jump in progress is back on the ground (0: on the ground now, so this step's
// hit test finds the farmer).
int steps_to_ground(double z, double jump) {
    if (z <= 1e-9) return 0;
    for (int n = 1; n < 200; ++n) {
        z += jump;
        if (z <= 1e-9) return n;
        jump -= 0.2;
    }
    return 200;
}

} // namespace

bool Autoplay::danger_at(const rt::Box& pb, int n, double margin) const {
    rt::Box e{pb.l - margin, pb.t - margin, pb.r + margin, pb.b + margin};
    for (const Bolt& b : bolts_) {
        rt::Box s{b.box.l + b.vx * n, b.box.t + b.vy * n, b.box.r + b.vx * n, b.box.b + b.vy * n};
        if (overlap(e, s)) return true;
    }
    return false;
}

void Autoplay::steer(Wish& w, const par_player& p, double gx, double gy, double plant_cost) {
    rt::Box off{};
    const bool boxed = rt::instance_bbox_at(p, 0, 0, off);
    auto box_at = [&](double x, double y) { return rt::Box{off.l + x, off.t + y, off.r + x, off.b + y}; };
    // The plants' boxes as they stand, gathered once for the ten tests below (each the test
    // place_meeting would make against the plants). Only those within a step's reach of the farmer
    // can meet any of them: the reach is the farthest one step may go, with a pixel to spare.
    static std::vector<rt::Box> plants;
    plants.clear();
    const double reach_x = std::abs(p.moveSpeedBase) + 1 + std::abs(p.pushX) + 1;
    const double reach_y = std::abs(p.moveSpeedBase) + 1 + std::abs(p.pushY) + 1;
    const rt::Box here = box_at(p.x, p.y);
    const rt::Box reach{here.l - reach_x, here.t - reach_y, here.r + reach_x, here.b + reach_y};
    const bool bounded = std::isfinite(reach.l + reach.t + reach.r + reach.b);
    if (boxed)
        rt::with<obj_plant>([&](obj_plant& pl) {
            rt::Box b;
            if (rt::instance_bbox(pl, b) && (!bounded || overlap(reach, b))) plants.push_back(b);
        });
    auto in_plant_at = [&](double x, double y) {
        if (!boxed) return false;
        const rt::Box me = box_at(x, y);
        for (const rt::Box& b : plants)
            if (overlap(me, b)) return true;
        return false;
    };
    const bool in_plant = in_plant_at(p.x, p.y);
    const double spd = in_plant ? 1 : p.moveSpeedBase;
    const int n = steps_to_ground(p.z, p.jump);
    double best = 1e18;
    int bdx = 0, bdy = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const double f = dx && dy ? 0.72 : 1;
            double x1 = p.x + (dx * spd + p.pushX) * f, y1 = p.y + (dy * spd + p.pushY) * f;
            double cost =
                rt::point_distance(std::clamp(x1, 32.0, 928.0), std::clamp(y1, 116.0, 476.0), gx, gy);
            if (dodge_) {
                if (n == 0) {
                    if (danger_at(box_at(x1, y1), 0, 0.5)) cost += 1e6;
                } else if (n <= 18) {
                    // Hold this way until the step on the ground and see what is there then.
                    double x = std::clamp(x1, 32.0, 928.0), y = std::clamp(y1, 116.0, 476.0);
                    double px = p.pushX * 0.9, py = p.pushY * 0.9;
                    const double v = p.moveSpeedBase;
                    for (int k = 1; k < n; ++k) {
                        x = std::clamp(x + (dx * v + px) * f, 32.0, 928.0);
                        y = std::clamp(y + (dy * v + py) * f, 116.0, 476.0);
                        px *= 0.9, py *= 0.9;
                    }
                    double xl = x + (dx * v + px) * f, yl = y + (dy * v + py) * f;
                    if (danger_at(box_at(xl, yl), n, 3))
                        cost += 1e4;
                    else if (danger_at(box_at(xl, yl), n, 8))
                        cost += 30;
                }
            }
            if (plant_cost > 0 && in_plant_at(x1, y1)) cost += plant_cost;
            if (cost < best - 1e-9) best = cost, bdx = dx, bdy = dy;
        }
    w.keys[0] = bdy == -1; // W
    w.keys[1] = bdx == -1; // A
    w.keys[2] = bdy == 1;  // S
    w.keys[3] = bdx == 1;  // D
}

void Autoplay::go(Wish& w, const par_player& p, double gx, double gy) {
    // Beds lie between the walkway and the open field; cross only in the corridor.
    auto band = [](double y) { return y <= farm::kLaneMaxY ? 0 : (y >= farm::kZoneY ? 2 : 1); };
    int bp = band(p.y), bg = band(gy);
    double wx = gx, wy = gy;
    if (bp != bg || bp == 1) {
        const double l = farm::kCorridorL, r = farm::kCorridorR;
        if (p.x < l - 2 || p.x > r + 2) {
            wx = std::clamp(p.x, l, r);
            wy = bp == 0 ? farm::kLaneY : bp == 2 ? std::max(p.y, farm::kZoneY + 8) : p.y;
        } else if (bg != 1) {
            wx = std::clamp(gx, l, r);
        }
    }
    steer(w, p, wx, wy, p.heldItem == 0 && dodge_ ? 40 : 6);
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
    w.mx = p->x + 40, w.my = p->y;

    bolts_.clear();
    rt::with<obj_shot_enemy>([&](obj_shot_enemy& s) {
        Bolt b;
        if (!rt::instance_bbox(s, b.box)) return;
        b.vx = rt::lengthdir_x(s.speed, s.direction), b.vy = rt::lengthdir_y(s.speed, s.direction);
        bolts_.push_back(b);
    });
    predict_bolts();
    const bool enemies = rt::instance_number(par_enemy::type) > 0;
    dodge_ = enemies || !bolts_.empty() || lc->isDay < 0.5;

    if (enemies || lc->isDay < 0.5)
        fight(w, *p, *lc);
    else
        day_work(w, *p, *lc);
    // Keep off the ground while anything can shoot: only the step of each landing is exposed, and
    // steer() has already picked where the farmer stands on it.
    if (dodge_ && p->z <= 1e-9 && p->isJumping < 0.5 && p->jumpTimer <= 0) w.space = true;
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
    // The same digits on every build (printf's "%g" and "%.2f", computed here).
    return "result=" + (result_.empty() ? std::string("none") : result_) +
           " day=" + rt::general_text(final_day_, 6) + " money=" + rt::fixed_text(final_money_, 2) +
           " kills=" + rt::general_text(global.statKills, 6) +
           " fruit_sold=" + rt::general_text(global.statFruitSold, 6) +
           " purchases=" + rt::general_text(global.statPurchases, 6) + " steps=" + std::to_string(step_);
}

void autoplay_install(rt::GameDef& game) {
    static Autoplay bot;
    game.before_step = [](long long step) { bot.before_step(step); };
    game.on_end = [] { std::printf("%s\n", bot.summary().c_str()); };
}

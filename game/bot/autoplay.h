// The built-in player: looks at the world the way a player's eyes would and answers only with keys
// and mouse through the normal input path, so everything it does could have been done by hand.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "world/world.h"

struct par_player;
struct obj_levelcontroller;

class Autoplay {
  public:
    // Called before every step (GameDef::before_step).
    void before_step(long long step);
    // One line: result, day, money, kills, fruit sold, purchases, steps.
    std::string summary() const;
    bool game_over() const { return !result_.empty(); }

  private:
    // What the bot wants held this step; before_step turns differences into input events.
    struct Wish {
        bool keys[4] = {}; // W A S D
        double mx = 480, my = 256;
        bool left = false;
        bool right_click = false;
        bool space = false;
        int slot = 0; // digit to tap, 0 for none
        bool escape = false;
    };
    // An alien bolt as seen this step: its box now and its motion per step.
    struct Bolt {
        rt::Box box;
        double vx, vy;
    };

    void menus(Wish& w);
    void farm(Wish& w);
    // Night work (and any time aliens are about): pick a target, aim, fire, shop for ammunition.
    void fight(Wish& w, const par_player& p, const obj_levelcontroller& lc);
    // Day work with empty or full hands; false when there is nothing to do.
    void day_work(Wish& w, const par_player& p, const obj_levelcontroller& lc);
    // Walks toward (gx, gy) along the farm's walkways, choosing among the nine key combinations
    // the one that keeps clear of alien bolts at the next step on the ground.
    void steer(Wish& w, const par_player& p, double gx, double gy, double plant_cost);
    void go(Wish& w, const par_player& p, double gx, double gy);
    void apply(const Wish& w, long long step);

    bool danger_at(const rt::Box& pb, int n, double margin) const;
    // Adds the bolts aliens are about to fire (their shot timers are visible) to bolts_.
    void predict_bolts();
    // Shopping: walks to the crate and clicks it; true while on the way.
    bool buy(Wish& w, const par_player& p, const rt::Instance& crate);

    long long step_ = 0;
    long long room_steps_ = 0;
    int last_room_ = -1;
    bool pressed_[8] = {};   // held state of W A S D, left, right, space, escape as sent
    bool right_was_ = false; // a right click lasts one step down, one step up
    bool slot_was_ = false;
    bool space_was_ = false;
    bool escape_was_ = false;
    int last_slot_ = 1;
    double sent_mx_ = -1, sent_my_ = -1;
    int cooldown_ = 0;   // steps to wait after a click before the next farm action
    std::string result_; // "win" or "loss" once an end screen was seen
    double final_day_ = 0, final_money_ = 0;
    long long farm_steps_ = 0;
    std::vector<Bolt> bolts_;            // alien shots this step
    bool dodge_ = false;                 // aliens or their shots are about: keep jumping and dodging
    double goal_x_ = 480, goal_y_ = 420; // where the fight wanted to stand last step
    int gun_ = 2;                        // weapon slot the fight wants in hand
    static constexpr long long kReplanSteps = 3;
    int plan_target_ = -1;      // the alien the standing spot was chosen against
    long long planned_at_ = -1; // the step it was chosen at
};

// Sets up --autoplay: the bot feeds input before every step and prints its summary at the end.
void autoplay_install(rt::GameDef& game);

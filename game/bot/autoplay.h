// The built-in player: looks at the world the way a player's eyes would and answers only with keys
// and mouse through the normal input path, so everything it does could have been done by hand.
#pragma once

#include <set>
#include <string>

#include "runtime/app.h"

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
    void menus(Wish& w);
    void farm(Wish& w);
    void walk_to(Wish& w, double tx, double ty, double px, double py) const;
    void apply(const Wish& w, long long step);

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
};

// Sets up --autoplay: the bot feeds input before every step and prints its summary at the end.
void autoplay_install(rt::GameDef& game);

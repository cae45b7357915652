// Drawing of the farmer (facing, hearts, flicker, planting preview, gun order), the slot bar, and
// the ammunition displays, read from the draw log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/flow/startup.h"
#include "game/player/player_draw.h"
#include "game/player/weapon_draw.h"
#include "test_player_fixture.h"

using namespace playertest;

namespace {

// Puts a farmer at 480,300 before each test, so the coordinates expected below are offsets from
// that point. The log is switched on after the first step and emptied, so it holds nothing from
// the set-up. Tests call the drawing functions directly and clear the log before a call whose
// output they read.
class PlayerDraw : public PlayerTest {
  protected:
    par_player* p = nullptr;
    void SetUp() override {
        PlayerTest::SetUp();
        p = farmer(480, 300);
        step(); // gun pose and sprites settle
        rt::draw_log_enable(true);
        rt::draw_log_clear();
    }
    // Draw log lines starting with `prefix`.
    static std::vector<std::string> lines(const std::string& prefix) {
        // An empty prefix matches every line, which the reload bar test uses.
        std::vector<std::string> out;
        std::istringstream in(rt::draw_log());
        for (std::string l; std::getline(in, l);)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    static std::string at(const char* what, int x, int y) {
        return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y);
    }
};

// hpMax sets how many hearts are drawn and hp how many of them are full, so hp 9 of 3 still gives
// three. Hearts stand 11 px apart; with five, the fourth starts a new row back at 468 and 11 px
// lower, at 241.
TEST_F(PlayerDraw, HeartsFillRowsOfThreeAboveTheHead) {
    struct Case {
        double hpMax, hp;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {3, 2, {"spr_heartfull 0 468 230", "spr_heartfull 0 479 230", "spr_heartempty 0 490 230"}},
        {5,
         2,
         {"spr_heartfull 0 468 230", "spr_heartfull 0 479 230", "spr_heartempty 0 490 230",
          "spr_heartempty 0 468 241", "spr_heartempty 0 479 241"}},
        {3, 0, {"spr_heartempty 0 468 230", "spr_heartempty 0 479 230", "spr_heartempty 0 490 230"}},
        {3, 9, {"spr_heartfull 0 468 230", "spr_heartfull 0 479 230", "spr_heartfull 0 490 230"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hpMax) + " hearts, hp " + std::to_string(c.hp));
        p->hpMax = c.hpMax;
        p->hp = c.hp;
        p->showHealth = 10;
        rt::draw_log_clear();
        scr_draw_player(*p);
        std::vector<std::string> got;
        for (auto& l : lines("sprite spr_heart")) got.push_back(l.substr(7));
        EXPECT_EQ(got, c.want);
    }
    // Hidden once showHealth has run out.
    p->showHealth = 0;
    rt::draw_log_clear();
    scr_draw_player(*p);
    EXPECT_TRUE(lines("sprite spr_heart").empty());
}

TEST_F(PlayerDraw, TheJumpLiftsFigureAndHeartsButNotTheShadow) {
    // z is set directly, without starting a jump, and must still be 20 after the step: the figure
    // is then drawn at 300 - 20 = 280 and the hearts at 230 - 20 = 210, while the shadow stays on
    // the ground.
    p->z = 20;
    p->showHealth = 5;
    rt::input_mouse_move(600, 400);
    step();
    rt::draw_log_clear();
    scr_draw_player(*p);
    EXPECT_EQ(lines("sprite spr_shadow"), std::vector<std::string>{"sprite spr_shadow 0 480 300"});
    EXPECT_EQ(lines("sprite spr_heartfull").front(), "sprite spr_heartfull 0 468 210");
    EXPECT_EQ(lines("sprite spr_player_armed_front"),
              std::vector<std::string>{"sprite spr_player_armed_front 4 480 280"}); // the in-air frame
}

// Both comparisons are tested at their border. A pointer at x 480 counts as right and 479 as left;
// y 300 shows the front with the gun over it, and 299 the back with the gun behind.
TEST_F(PlayerDraw, FacingAndTheGunsSideFollowThePointer) {
    struct Case {
        double mx, my;
        double facing;
        bool gunFirst; // drawn behind the figure
    };
    for (const Case& c : {Case{480, 300, 1, false}, Case{479, 300, -1, false}, Case{600, 299, 1, true},
                          Case{300, 400, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.mx) + "," + std::to_string(c.my));
        rt::input_mouse_move(c.mx, c.my);
        step();
        rt::draw_log_clear();
        scr_draw_player(*p);
        EXPECT_DOUBLE_EQ(p->facing, c.facing);
        const std::string log = rt::draw_log();
        const auto gun = log.find("sprite spr_revolver");
        const auto body =
            log.find(c.gunFirst ? "sprite spr_player_armed_back" : "sprite spr_player_armed_front");
        // A missing sprite gives npos, the largest value of its type. Without this stop, a gun
        // that was never drawn would compare as later than the body and pass the cases that expect
        // it in front.
        ASSERT_NE(gun, std::string::npos);
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(gun < body, c.gunFirst);
    }
}

// Which of the four colours a draw picks is left open, so each of the twenty draws only has to
// land on one of them. Each draw also sets showHealth to 120, which keeps the hearts up after a
// hit.
TEST_F(PlayerDraw, HurtFarmerFlickersAndShowsTheHearts) {
    p->invulnerable = 30;
    for (int i = 0; i < 20; ++i) {
        scr_draw_player(*p);
        EXPECT_TRUE(p->image_blend == 255 || p->image_blend == 4235519 || p->image_blend == 65535 ||
                    p->image_blend == 16711935);
        EXPECT_DOUBLE_EQ(p->showHealth, 120);
    }
    p->invulnerable = 0;
    scr_draw_player(*p);
    EXPECT_EQ(p->image_blend, rt::c_white);
}

TEST_F(PlayerDraw, OnlyAHeldSeedMarksTheCellUnderThePointer) {
    rt::input_mouse_move(500, 250);
    step();
    for (double item : {0.0, 1.0, 2.0, 3.0}) {
        SCOPED_TRACE(item);
        p->heldItem = item;
        // Each held item gets the seed's sprite here, so the preview must depend on heldItem being
        // 1 and not on the picture carried.
        p->heldItemSprite = item > 0 ? spr_seed : rt::noone;
        rt::draw_log_clear();
        scr_draw_player(*p);
        if (item == 1) {
            // Cells are 32 px wide: 500 lies between 480 and 512, and 250 between 224 and 256.
            EXPECT_EQ(lines("rect"), (std::vector<std::string>{"rect 480 224 512 256 outline",
                                                               "rect 480 224 512 256 fill"}));
        } else {
            EXPECT_TRUE(lines("rect").empty());
        }
        // The carried item over the head, lifted by z.
        EXPECT_EQ(lines("sprite spr_seed").size(), item > 0 ? 1u : 0u);
    }
}

TEST_F(PlayerDraw, SlotBarShowsOwnedWeaponsWithTheirKeys) {
    rt::instance_create_layer<obj_data>(0, 0, global.layerControl);
    // Index 0 is not a slot, -1 marks a slot without a weapon, and 0 is an owned level. All four
    // crates are drawn but only three icons, 32 px per slot: 200, 232 and 296, with 264 left bare.
    p->gunLevel = {0, 1, 0, -1, 2};
    p->gunEquipped = 4;
    rt::draw_log_clear();
    scr_draw_equipped(*p);
    EXPECT_EQ(lines("roundrect"), std::vector<std::string>{"roundrect 180 474 314 508 fill"});
    EXPECT_EQ(lines("sprite spr_crate").size(), 4u);
    EXPECT_EQ(lines("sprite spr_axe_icon"), std::vector<std::string>{"sprite spr_axe_icon 0 200 488"});
    EXPECT_EQ(lines("sprite spr_revolver_icon"),
              std::vector<std::string>{"sprite spr_revolver_icon 0 232 488"});
    EXPECT_EQ(lines("sprite spr_minigun_icon"),
              std::vector<std::string>{"sprite spr_minigun_icon 0 296 488"});
    EXPECT_EQ(lines("text"),
              (std::vector<std::string>{"text 184 484 1", "text 216 484 2", "text 280 484 4"}));
    EXPECT_EQ(lines("circle").size(), 3u);
    EXPECT_EQ(rt::draw_get_colour(), rt::c_white); // slot 4 is in hand
}

TEST_F(PlayerDraw, SlotBarIsEmptyWithoutAFarmer) {
    auto* dc = rt::instance_create_layer<obj_data>(0, 0, global.layerControl);
    // p must not be used after this, so the data object is passed to the drawing instead. Without
    // a farmer even the crates are left out.
    rt::instance_destroy(p);
    step();
    rt::draw_log_clear();
    scr_draw_equipped(*dc);
    EXPECT_EQ(rt::draw_log(), "");
}

class AmmoDisplay : public PlayerDraw {
  protected:
    par_playerweapon& revolver() { return weapon(*p, 2); }
};

// Six shots at three per row make two rows. The first cartridge stands at 480 - 26 = 454, the next
// ones 5 px further left each, and the second row 10 px lower.
TEST_F(AmmoDisplay, FullRevolverClipIsTwoRowsOfThreeWithTheReserveBelow) {
    rt::input_mouse_move(700, 300); // aiming right: the stack grows leftward from x - 26
    step();
    rt::draw_log_clear();
    scr_wep_drawscript_revolver(revolver());
    EXPECT_EQ(
        lines("sprite spr_ammo_dummy"),
        (std::vector<std::string>{"sprite spr_ammo_dummy 0 454 284", "sprite spr_ammo_dummy 0 449 284",
                                  "sprite spr_ammo_dummy 0 444 284", "sprite spr_ammo_dummy 0 454 294",
                                  "sprite spr_ammo_dummy 0 449 294", "sprite spr_ammo_dummy 0 444 294"}));
    EXPECT_EQ(lines("text"), std::vector<std::string>{"text 419 310 150/200"});
    EXPECT_EQ(rt::draw_get_colour(), rt::c_white);
}

// Here the stack starts at 480 + 26 = 506 and grows to the right, and the text starts at 506 too.
// With one short row above it, the text stands at y 290 and not 310.
TEST_F(AmmoDisplay, AimingLeftMirrorsTheStack) {
    rt::input_mouse_move(200, 300);
    step();
    revolver().shotsRemaining = 2;
    rt::draw_log_clear();
    scr_wep_drawscript_revolver(revolver());
    EXPECT_EQ(lines("sprite spr_ammo_dummy"), (std::vector<std::string>{"sprite spr_ammo_dummy 0 506 284",
                                                                        "sprite spr_ammo_dummy 0 511 284"}));
    EXPECT_EQ(lines("text"), std::vector<std::string>{"text 506 290 150/200"});
}

// An empty clip with a reserve draws a label, a full bar from 411 to 457, and over it one that
// shrinks with reloadTimer: 30 of 60 gives 46 * 30 / 60 = 23 px, ending at 434. With no reserve
// the timer is ignored and only the tag is drawn.
TEST_F(AmmoDisplay, EmptyClipShowsTheReloadBarOrTheEmptyTag) {
    struct Case {
        const char* name;
        double clip, reserve, reloadTimer;
        std::vector<std::string> want; // sprites and rectangles, in order
    };
    const std::vector<Case> cases = {
        {"reloading, just begun",
         0,
         10,
         60,
         {"sprite spr_reloading 0 434 290", "rect 411 300 457 308 fill", "rect 411 300 457 308 fill"}},
        {"reloading, half way",
         0,
         10,
         30,
         {"sprite spr_reloading 0 434 290", "rect 411 300 457 308 fill", "rect 411 300 434 308 fill"}},
        {"reloading, done",
         0,
         10,
         0,
         {"sprite spr_reloading 0 434 290", "rect 411 300 457 308 fill", "rect 411 300 411 308 fill"}},
        {"nothing left", 0, 0, 60, {"sprite spr_outofammo 0 434 290"}},
        // the double shotgun's last single shell leaves both at -1: empty, not a clip of -1 shots
        {"clip and reserve below zero", -1, -1, 60, {"sprite spr_outofammo 0 434 290"}},
    };
    rt::input_mouse_move(700, 300);
    step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        revolver().shotsRemaining = c.clip;
        revolver().reloadTimer = c.reloadTimer;
        // Clip and reload timer belong to the weapon, but the reserve is the farmer's, kept per
        // slot. No step runs before the draw, so no reload can change these values.
        p->ammo[2] = c.reserve;
        rt::draw_log_clear();
        scr_wep_drawscript_revolver(revolver());
        std::vector<std::string> got;
        for (auto& l : lines("")) {
            if (l.rfind("sprite", 0) == 0 || l.rfind("rect", 0) == 0) got.push_back(l);
        }
        EXPECT_EQ(got, c.want);
        EXPECT_TRUE(lines("text").empty());
        EXPECT_EQ(rt::draw_get_colour(), rt::c_black);
    }
}

// All five scripts run on the slot 2 revolver, so the differences come from the script alone. One
// shot more than a row holds makes the last cartridge wrap: for the minigun, 25 stand at y 300 -
// 50 = 250 and the 26th is back at x 454, at y 260.
TEST_F(AmmoDisplay, EachFamilyMemberHasItsCartridgeRowAndHeight) {
    struct Case {
        void (*script)(rt::Instance&);
        const char* cartridge;
        int perRow, top;
    };
    for (const Case& c : {Case{scr_wep_drawscript_test, "spr_ammo_dummy", 5, 16},
                          Case{scr_wep_drawscript_beagle, "spr_ammo_dummy", 5, 16},
                          Case{scr_wep_drawscript_shotgun, "spr_shotgunammo", 4, 16},
                          Case{scr_wep_drawscript_auto, "spr_ammo_dummy", 10, 16},
                          Case{scr_wep_drawscript_minigun, "spr_ammo_dummy", 25, 50}}) {
        SCOPED_TRACE(c.cartridge + std::to_string(c.perRow));
        rt::input_mouse_move(700, 300);
        step();
        revolver().shotsRemaining = c.perRow + 1;
        rt::draw_log_clear();
        c.script(revolver());
        const auto got = lines("sprite " + std::string(c.cartridge));
        ASSERT_EQ(int(got.size()), c.perRow + 1);
        EXPECT_EQ(got.front(), at(("sprite " + std::string(c.cartridge) + " 0").c_str(), 454, 300 - c.top));
        EXPECT_EQ(got.back(), at(("sprite " + std::string(c.cartridge) + " 0").c_str(), 454, 310 - c.top));
    }
}

} // namespace

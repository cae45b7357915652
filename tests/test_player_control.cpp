// The farmer's controls: walking intent, slot keys, hits and protection, jumping, carrying looks,
// death, and the weapons' layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "test_player_fixture.h"

using namespace playertest;

namespace {

// Adds nothing to PlayerTest but a suite name. The tests lean on one starting state: six health
// points, weapons in slots 1 and 2, slot 2 in hand, slots 3 and 4 empty.
class PlayerControl : public PlayerTest {};

struct WalkCase {
    std::string keys;
    double dx, dy;
};

TEST_F(PlayerControl, WalkingIntentFollowsKeyPrecedenceAndShortensDiagonals) {
    const double d = 3 * 0.72; // 3.05 px along the diagonal, 2.16 per axis
    // D beats A and S beats W when opposites are held. The diagonal factor applies only with one
    // horizontal and one vertical direction down: AW gives -2.16 on both axes, while ADW, with
    // three directions, keeps the full 3 on each. A<W^ is four keys but two directions, so it is
    // shortened.
    const std::vector<WalkCase> cases = {
        {"", 0, 0},
        {"A", -3, 0},
        {"D", 3, 0},
        {"W", 0, -3},
        {"S", 0, 3},
        {"AD", 3, 0},
        {"WS", 0, 3},
        {"AW", -d, -d},
        {"DS", d, d},
        {"AS", -d, d},
        {"ADW", 3, -3},
        {"WSD", 3, 3},
        {"ADWS", 3, 3},
        // The arrows (< > ^ v) walk too; an arrow and its letter held together count once.
        {"<", -3, 0},
        {">", 3, 0},
        {"^", 0, -3},
        {"v", 0, 3},
        {"<>", 3, 0},
        {"A<", -3, 0},
        {"A>", 3, 0},
        {"<^", -d, -d},
        {"Wv", 0, 3},
        {"A<W^", -d, -d},
    };
    // Letters stand for their own key codes and so must be upper case in a row; lower-case v is
    // taken by the down arrow.
    const auto code = [](char k) {
        switch (k) {
        case '<':
            return rt::vk_left;
        case '>':
            return rt::vk_right;
        case '^':
            return rt::vk_up;
        case 'v':
            return rt::vk_down;
        default:
            return int(k);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        auto* p = farmer(480, 300);
        for (char k : c.keys) rt::input_key_down(code(k));
        step();
        EXPECT_NEAR(p->x - 480, c.dx, 1e-9);
        EXPECT_NEAR(p->y - 300, c.dy, 1e-9);
        for (char k : c.keys) rt::input_key_up(code(k));
        rt::instance_destroy(p);
        step();
    }
}

// Ten diagonal steps of 2.16 px would take the farmer from 40,120 to 18.4,98.4. He meets the left
// edge at 32 in the fourth step and the top edge at 116 in the second, and the remaining steps
// must not carry him past either.
TEST_F(PlayerControl, WalkingInsideThePlayAreaIsClampedAtItsEdges) {
    auto* p = farmer(40, 120);
    rt::input_key_down('A');
    rt::input_key_down('W');
    steps(10);
    EXPECT_DOUBLE_EQ(p->x, 32);
    EXPECT_DOUBLE_EQ(p->y, 116);
}

struct SlotCase {
    std::string name;
    double heldItem, gunEquipped; // before the key
    int key;
    double wantEquipped, wantLast; // after
    bool wantLoaded;               // the slot's weapon is the one in hand
};

// A key for an empty slot must leave slot 2 in hand. While carrying, gunEquipped is 0, and that 0
// must not be stored as the last gun, so gunEquippedLast is still 2 after slot 1 is taken.
TEST_F(PlayerControl, SlotKeysTakeOwnedWeaponsInHandAndIgnoreEmptySlots) {
    const std::vector<SlotCase> cases = {
        {"owned slot 1", 0, 2, '1', 1, 2, true},          {"same slot again", 0, 2, '2', 2, 2, true},
        {"empty slot 3", 0, 2, '3', 2, 2, false},         {"empty slot 4", 0, 2, '4', 2, 2, false},
        {"slot 1 while carrying", 1, 0, '1', 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = farmer();
        p->heldItem = c.heldItem;
        p->gunEquipped = c.gunEquipped;
        const int slot = c.key - '0';
        rt::input_key_down(c.key);
        step();
        rt::input_key_up(c.key);
        EXPECT_DOUBLE_EQ(p->gunEquipped, c.wantEquipped);
        EXPECT_DOUBLE_EQ(p->gunEquippedLast, c.wantLast);
        if (c.wantLoaded) {
            auto& w = weapon(*p, slot);
            EXPECT_DOUBLE_EQ(w.equipped, 1);
            EXPECT_DOUBLE_EQ(w.shotDelay, 29); // 30 set on taking it up, one End Step since
            EXPECT_EQ(p->gunHeight, w.gunHeight);
            EXPECT_EQ(p->gunMuzzleWidth, w.gunMuzzleWidth);
            int equipped = 0;
            // Counts over all weapons, so a switch that took up the new one without putting the
            // old one down would show as 2.
            rt::with<par_playerweapon>([&](par_playerweapon& o) { equipped += o.equipped > 0.5; });
            EXPECT_EQ(equipped, 1);
        } else {
            EXPECT_EQ(p->gunID[std::size_t(slot)], rt::noone);
        }
        // Weapons can outlive their farmer, as DeathLeavesTheWeaponsInert shows. Left in place,
        // they would spoil the count of equipped ones in the next case.
        rt::with<par_playerweapon>([](par_playerweapon& o) { rt::instance_destroy(&o); });
        rt::instance_destroy(p);
        step();
    }
}

// The muzzle position is recorded while the revolver still shows. Carrying then hides the gun, but
// the slot key can still choose it. Taking it up sets a shot delay of 30, so 40 steps with the
// button held leave time for a shot.
TEST_F(PlayerControl, HiddenWeaponChosenWhileCarryingFiresFromItsLastMuzzle) {
    auto* p = farmer();
    steps(2);
    const double mx = p->shotOriginX, my = p->shotOriginY;
    p->heldItem = 3;
    p->gunEquipped = 0;
    rt::input_key_down('2');
    step();
    rt::input_key_up('2');
    EXPECT_DOUBLE_EQ(p->gunEquipped, 2);
    rt::input_mouse_down(rt::mb_left);
    steps(40);
    EXPECT_EQ(p->gunSprite, rt::noone);
    auto shots = player_shots();
    ASSERT_FALSE(shots.empty());
    EXPECT_NEAR(shots[0]->xstart, mx, 1e-9);
    EXPECT_NEAR(shots[0]->ystart, my, 1e-9);
}

TEST_F(PlayerControl, LeftButtonWithEmptyHandsTakesTheLastGunBackWithoutFiring) {
    auto* p = farmer();
    p->gunEquipped = 0;
    p->gunEquippedLast = 1;
    rt::input_mouse_down(rt::mb_left);
    step();
    EXPECT_DOUBLE_EQ(p->gunEquipped, 1);
    EXPECT_EQ(p->gunSprite, spr_pitchfork);
    EXPECT_TRUE(player_shots().empty());
    // Carrying, the button does nothing.
    p->gunEquipped = 0;
    p->heldItem = 2;
    step();
    EXPECT_DOUBLE_EQ(p->gunEquipped, 0);
}

// An alien bolt resting on the farmer's chest.
obj_shot_enemy* bolt(double x, double y, double damage, double destroyOnHit) {
    auto* s = rt::instance_create_layer<obj_shot_enemy>(x, y, global.layerInstance);
    s->damage = damage;
    s->destroyOnHit = destroyOnHit;
    s->push = 4;
    // Direction 0 points right, so a hit pushes the farmer toward positive x, as the pushX check
    // expects.
    s->direction = 0;
    return s;
}

// Two bolts of damage 1 touch the farmer in the same step, yet 6 health drops only to 5. The timer
// reads 59 because 60 is set and one is counted off within that step.
TEST_F(PlayerControl, TakesOneShotPerStepAndIsProtectedFor60Steps) {
    ASSERT_TRUE(load_effects());
    auto* p = farmer();
    const int pid = p->id;
    bolt(p->x, p->y - 20, 1, 1);
    bolt(p->x, p->y - 20, 1, 1);
    step();
    EXPECT_DOUBLE_EQ(p->hp, 5); // one of the two
    EXPECT_DOUBLE_EQ(p->invulnerable, 59);
    EXPECT_EQ(rt::instance_number(obj_shot_enemy::type), 1); // the spent one is gone
    EXPECT_GT(p->pushX, 0);                                  // knocked along the flight
    EXPECT_TRUE(rt::audio_is_playing(snd_playerhurt));
    EXPECT_EQ(rt::audio_voice_count(), 1);

    // A bolt that stays put and is not spent: the next hit lands 60 steps after the first.
    rt::with<obj_shot_enemy>([](obj_shot_enemy& s) { s.destroyOnHit = 0; });
    std::vector<int> hitSteps;
    double last = alive(pid)->hp;
    for (int i = 2; i <= 130; ++i) {
        auto* q = alive(pid);
        // Hits push the farmer, so the bolt is put back on his chest before each step. If contact
        // were lost, a missing hit would say nothing about the timer.
        rt::with<obj_shot_enemy>([&](obj_shot_enemy& s) { s.x = q->x, s.y = q->y - 20; });
        step();
        if (alive(pid)->hp < last) hitSteps.push_back(i), last = alive(pid)->hp;
    }
    // The first hit fell in step 1, so the next ones are due in 1 + 60 = 61 and 61 + 60 = 121.
    EXPECT_EQ(hitSteps, (std::vector<int>{61, 121}));
}

TEST_F(PlayerControl, AJumpingFarmerIsNeitherHurtNorPushed) {
    auto* p = farmer();
    rt::input_key_down(rt::vk_space);
    steps(3);
    rt::input_key_up(rt::vk_space);
    ASSERT_GT(p->z, 0);
    auto* s = bolt(p->x, p->y - 20, 1, 1);
    const int sid = s->id;
    step();
    EXPECT_DOUBLE_EQ(p->hp, 6);
    EXPECT_DOUBLE_EQ(p->pushX, 0);
    EXPECT_NE(rt::find(sid), nullptr); // it flies on
}

TEST_F(PlayerControl, JumpLasts51EndStepsAndCannotBeRepeatedInTheAir) {
    auto* p = farmer();
    rt::input_key_down(rt::vk_space);
    step();
    rt::input_key_up(rt::vk_space);
    EXPECT_DOUBLE_EQ(p->jumpTimer, 29);
    // One step is already done, so the count starts at 1. The landing step is counted too: 51
    // means z is back at 0 after the 51st step. The limit of 100 ends the loop if the farmer never
    // lands.
    int airborne = 1;
    double peak = p->z;
    while (p->z > 0 && airborne < 100) {
        if (airborne == 10) rt::input_key_down(rt::vk_space); // pressed again mid-air: ignored
        if (airborne == 11) rt::input_key_up(rt::vk_space);
        step();
        peak = std::max(peak, p->z);
        ++airborne;
    }
    EXPECT_EQ(airborne, 51);
    EXPECT_NEAR(peak, 65, 1e-9);
    EXPECT_DOUBLE_EQ(p->isJumping, 0);
}

TEST_F(PlayerControl, LowHealthKeepsTheHeartsShown) {
    auto* p = farmer();
    p->hp = 2;
    step();
    EXPECT_DOUBLE_EQ(p->showHealth, 4);
    // The second step matters: reading 4 again shows that the value is renewed while health is low
    // and does not run down.
    step();
    EXPECT_DOUBLE_EQ(p->showHealth, 4);
}

TEST_F(PlayerControl, BodySpritesFollowTheHands) {
    auto* p = farmer();
    step();
    EXPECT_EQ(p->frontSprite, spr_player_armed_front);
    EXPECT_EQ(p->backSprite, spr_player_armed_back);
    p->heldItem = 1;
    step();
    EXPECT_EQ(p->frontSprite, spr_player_holding_front);
    EXPECT_EQ(p->backSprite, spr_player_holding_back);
    EXPECT_EQ(p->gunSprite, rt::noone);
    p->heldItem = 0;
    step();
    EXPECT_EQ(p->frontSprite, spr_player_notholding_front);
}

TEST_F(PlayerControl, DeathLeavesTheWeaponsInert) {
    auto* p = farmer();
    const int pid = p->id;
    auto& revolver = weapon(*p, 2);
    const int wid = revolver.id;
    revolver.shotsRemaining = 0; // would reload if it had an owner
    bolt(p->x, p->y - 20, 6, 1);
    step();
    EXPECT_EQ(alive(pid), nullptr);
    auto* w = static_cast<par_playerweapon*>(rt::find(wid));
    ASSERT_NE(w, nullptr);
    // Active and with no delay left, the weapon lacks only an owner. If it still acted without
    // one, 120 steps would show a refilled clip or a shot.
    w->active = 1;
    w->shotDelay = 0;
    steps(120);
    EXPECT_DOUBLE_EQ(w->shotsRemaining, 0);
    EXPECT_TRUE(player_shots().empty());
    EXPECT_EQ(rt::instance_number(par_playerweapon::type), 2);
}

TEST_F(PlayerControl, WeaponsGoOnThisRoomsControlLayerEvenWithAStaleLayerId) {
    global.layerControl = 424242; // left from an earlier visit to the farm
    auto* p = farmer();
    for (int slot : {1, 2}) {
        auto& w = weapon(*p, slot);
        EXPECT_EQ(w.layer, rt::layer_get_id("Control"));
        EXPECT_EQ(w.owner, p->id);
    }
    EXPECT_EQ(p->gunID[3], rt::noone);
    EXPECT_EQ(p->gunID[4], rt::noone);
    EXPECT_EQ(rt::objects().type(weapon(*p, 1).object_index).name, "obj_weapon_melee_0");
    EXPECT_EQ(rt::objects().type(weapon(*p, 2).object_index).name, "obj_weapon_pistol_0");
}

TEST_F(PlayerControl, RunningAnimationShowsEachFrameFor12Steps) {
    auto* p = farmer();
    rt::input_key_down('D');
    std::vector<int> frames;
    for (int i = 0; i < 36; ++i) {
        step();
        frames.push_back(int(p->spriteFrame));
    }
    // Walking shows the phase: frames 0 to 2 in turn, never the spare frame 3.
    EXPECT_EQ(frames.front(), 0);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(frames.back(), 2);
    // Frame 1 is the only one that both starts and ends inside the 36 steps, so it is the one
    // whose length can be counted exactly.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 1), 12);
    rt::input_key_up('D');
    step();
    EXPECT_DOUBLE_EQ(p->spriteFrame, 5);
}

} // namespace

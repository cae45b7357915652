// Shots in flight: expiry, the shop strip, leaving the room, spent shots, impacts fading, and melee
// swings that reach only a short way.
#include <gtest/gtest.h>

#include <vector>

#include "test_player_fixture.h"

using namespace playertest;

namespace {

// Takes player hits in its Step the way an alien does: counts them and spends the shot.
struct t_victim : rt::Instance {
    NA_OBJECT(t_victim)
    int hits = 0;
    // Each step counts at most one hit, since instance_place hands back a single shot however many
    // overlap the victim.
    void step() override {
        auto* s = rt::instance_place(*this, x, y, obj_shot_player::type);
        if (!s) return;
        ++hits;
        auto& shot = static_cast<obj_shot_player&>(*s);
        // Only the shot's hp is set here; the instance itself stays, so a victim stepping later in
        // the same frame can still find it.
        if (rt::truthy(shot.destroyOnHit)) shot.hp = 0;
    }
    void draw() override {}
};

class Shots : public PlayerTest {
  protected:
    void register_test_types() override {
        // an alien-sized body: 24 x 56 on its feet
        rt::objects().add<t_victim>("t_victim", -1, spr_player_notholding_front);
    }
    // Speed and direction are set after creation, so they replace whatever the shot started with.
    // Tests that expect the shot to go keep its id instead of the pointer and ask rt::find about
    // it.
    obj_shot_player* shot(double x, double y, double speed, double direction) {
        auto* s = make<obj_shot_player>(x, y);
        s->speed = speed;
        s->direction = direction;
        return s;
    }
    int impacts() { return rt::instance_number(obj_shot_impact::type); }
};

TEST_F(Shots, LeavingTheRoomRemovesAShotWithoutAnImpact) {
    // Three steps at 15 a step take it from x 950 towards 995.
    const int id = shot(950, 300, 15, 0)->id;
    steps(3);
    EXPECT_EQ(rt::find(id), nullptr);
    EXPECT_EQ(impacts(), 0);
}

TEST_F(Shots, TheShopStripEndsAShotWithAnImpact) {
    struct Case {
        double x, y;
        bool ends;
    };
    // Speed 0 holds each shot on the exact point tested. At y 70 the left edge is exclusive: 289
    // ends the shot and 288 does not. At x 500, y 70 is inside and y 76 is already below.
    for (const Case& c : {Case{500, 70, true}, Case{289, 70, true}, Case{288, 70, false},
                          Case{736, 70, false}, Case{500, 76, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const int id = shot(c.x, c.y, 0, 0)->id;
        step();
        EXPECT_EQ(rt::find(id) == nullptr, c.ends);
        EXPECT_EQ(impacts(), c.ends ? 1 : 0);
        // The next case counts impacts from zero, so a surviving shot and any impact must both go
        // first; the step after them lets the destroyed instances leave.
        rt::with<par_shot>([](par_shot& s) { rt::instance_destroy(&s); });
        rt::with<obj_shot_impact>([](obj_shot_impact& i) { rt::instance_destroy(&i); });
        step();
    }
}

TEST_F(Shots, LifetimeEndsAShotOnTheEndStepOfItsWholePart) {
    struct Case {
        double lifetime, hasImpact;
        int lastStep; // the End Step that removes it
    };
    // A lifetime of 7.3 ends on step 7. One of 0.5 has a whole part of 0, yet the shot still lasts
    // until the first End Step.
    for (const Case& c : {Case{7.3, 1, 7}, Case{5, 0, 5}, Case{1, 1, 1}, Case{0.5, 1, 1}}) {
        SCOPED_TRACE(c.lifetime);
        auto* s = shot(480, 300, 0, 0);
        s->lifetime = c.lifetime;
        s->hasImpact = c.hasImpact;
        const int id = s->id;
        // Stops one step short: for 7.3 it runs six steps, the shot must still be there, and the
        // seventh removes it. With lastStep 1 the loop runs no steps.
        for (int i = 1; i < c.lastStep; ++i) step();
        EXPECT_NE(rt::find(id), nullptr);
        step();
        EXPECT_EQ(rt::find(id), nullptr);
        EXPECT_EQ(impacts(), c.hasImpact > 0.5 ? 1 : 0);
        rt::with<obj_shot_impact>([](obj_shot_impact& i) { rt::instance_destroy(&i); });
        step();
    }
}

TEST_F(Shots, ASpentShotIsStillThereForOtherVictimsUntilItsEndStep) {
    auto* a = make<t_victim>(500, 320);
    auto* b = make<t_victim>(505, 320);
    const int id = shot(500, 300, 0, 0)->id;
    // One call covers it all: the first victim zeroes hp, the second still finds the shot, then
    // the shot's End Step removes it and leaves the impact.
    step();
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1); // both found the pellet in the same frame
    EXPECT_EQ(rt::find(id), nullptr);
    EXPECT_EQ(impacts(), 1);
}

TEST_F(Shots, ABeagleSlugPassesThroughAndHurtsInEveryStepItOverlaps) {
    auto* v = make<t_victim>(500, 320);
    auto* s = shot(500, 300, 0, 0);
    // With this at 0 the victim never zeroes hp, so four overlapping steps give four hits.
    s->destroyOnHit = 0;
    steps(4);
    EXPECT_EQ(v->hits, 4);
    EXPECT_NE(rt::find(s->id), nullptr);
}

TEST_F(Shots, AnImpactFadesAndGoesOnItsHundredAndFourthDraw) {
    auto* i = make<obj_shot_impact>(400, 300);
    EXPECT_DOUBLE_EQ(i->image_yscale, 1.5);
    EXPECT_GE(i->image_angle, 0);
    EXPECT_LT(i->image_angle, 360);
    const int id = i->id;
    // Draws are called directly, with no steps between, so the count is exact. After 103 of them,
    // growth of 5% a draw has taken the scale from 1.5 to about 228.
    for (int n = 1; n < 104; ++n) {
        i->draw();
        ASSERT_FALSE(i->dead) << "draw " << n;
    }
    EXPECT_NEAR(i->image_yscale, 1.5 * std::pow(1.05, 103), 1e-6);
    i->draw();
    EXPECT_TRUE(i->dead);
    // The last draw only marks the impact dead; it can be looked up by id until a step clears it.
    step();
    EXPECT_EQ(rt::find(id), nullptr);
}

TEST_F(Shots, MeleeSwingsHitOnlyAtShortRange) {
    struct Case {
        const char* weapon;
        double distance; // victim's feet ahead of the farmer's
        bool hit;
    };
    const std::vector<Case> cases = {
        {"obj_weapon_melee_0", 60, true},   {"obj_weapon_melee_0", 110, true},
        {"obj_weapon_melee_0", 160, false}, {"obj_weapon_melee_1", 60, true},
        {"obj_weapon_melee_1", 160, false}, {"obj_weapon_melee_2", 60, true},
        {"obj_weapon_melee_2", 160, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " at " + std::to_string(c.distance));
        auto* p = farmer(300, 300);
        auto* v = make<t_victim>(300 + c.distance, 300);
        // The pointer lies to the right of even the farthest victim, at x 460, so every swing is
        // aimed along the line to it.
        rt::input_mouse_move(900, 300);
        arm(*p, rt::objects().find(c.weapon));
        rt::input_mouse_down(rt::mb_left);
        steps(31); // the first swing
        // Releasing the button stops further swings, and the eight steps after it give the last
        // one time to end before shots are counted.
        rt::input_mouse_up(rt::mb_left);
        steps(8);
        // Only hit or no hit matters, as one swing may overlap the victim in several steps.
        EXPECT_EQ(v->hits > 0, c.hit);
        EXPECT_EQ(rt::instance_number(obj_shot_player::type), 0); // every swing is over
        EXPECT_EQ(impacts(), 0);                                  // and leaves no spark
        // Farmer, victim and weapon all go, so the next case starts with an empty room.
        rt::with(rt::all, [](rt::Instance& i) { rt::instance_destroy(&i); });
        step();
    }
}

} // namespace

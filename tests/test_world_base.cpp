// The world-object base: jump arc, diagonal walking, push decay, bounds, gun and muzzle pose and
// the slow-down in plants.
#include <gtest/gtest.h>

#include <cmath>

#include "base/maths.h"
#include "game/farm/plants.h"
#include "game/world/par_gameobject.h"
#include "test_world_fixture.h"

namespace {

// A walker that turns a wanted direction into intent, as the player and aliens do, and can add a
// push after the base Step has run, as hit handling does.
struct t_walker : par_gameobject {
    NA_OBJECT(t_walker)
    double wantX = 0, wantY = 0;
    double pushAfterStep = 0;
    void create() override {
        par_gameobject::create();
        sprite_index = spr_item_test;
    }
    // The base runs first because it settles moveSpeed for this step, which the intent is then
    // scaled by. The intent is written every step, since it is back at 0 once the step is over.
    void begin_step() override {
        par_gameobject::begin_step();
        moveX = wantX * moveSpeed;
        moveY = wantY * moveSpeed;
        diagonal = (wantX != 0 && wantY != 0) ? 1 : 0;
    }
    // The base has already moved the walker when the push is added, so the push shows from the
    // next step on. Clearing pushAfterStep makes it apply once.
    void step() override {
        par_gameobject::step();
        pushX += pushAfterStep;
        pushAfterStep = 0;
    }
};

class WorldBase : public worldtest::WorldTest {
  protected:
    // Runs after the game's own types are registered, so par_gameobject::type is already valid as
    // the parent.
    void register_test_types() override {
        rt::objects().add<t_walker>("t_walker", par_gameobject::type, spr_item_test);
    }
    t_walker* walker(double x = 400, double y = 300) { return make<t_walker>(x, y); }
};

// The numbers fit a rise of 5 that shrinks by 0.2 a step, so height after n steps is 5n - 0.1n(n -
// 1). That gives 65 at n = 25, 5 at n = 50 and 0 at n = 51.
TEST_F(WorldBase, JumpPeaksAt65AndLandsOnThe51stEndStep) {
    auto* w = walker();
    w->jump = 5;
    double peak = 0;
    int peakStep = 0, landStep = 0;
    for (int s = 1; s <= 60 && landStep == 0; ++s) {
        step();
        // Step 26 adds a rise of 0, so the height stays at 65. The small margin keeps rounding
        // from moving the peak to that step.
        if (w->z > peak + 1e-9) peak = w->z, peakStep = s;
        if (s <= 50) { EXPECT_EQ(w->isJumping, 1) << "step " << s; }
        if (w->isJumping == 0) landStep = s;
        EXPECT_GE(w->z, 0);
    }
    EXPECT_NEAR(peak, 65, 1e-9);
    EXPECT_EQ(peakStep, 25);
    EXPECT_EQ(landStep, 51);
    EXPECT_EQ(w->z, 0);
    EXPECT_EQ(w->jump, 0);
}

// Thrown from height 40, the same arc is at 5.8 after 57 steps and would be at -0.6 after 58, so
// it is clamped to 0 there.
TEST_F(WorldBase, ThrownArcEndsClampedAndStillFalling) {
    auto* w = walker();
    w->z = 40;
    w->jump = 5;
    int grounded = 0;
    for (int s = 1; s <= 60; ++s) {
        step();
        if (grounded == 0 && w->z == 0) grounded = s;
    }
    EXPECT_EQ(grounded, 58);
    EXPECT_EQ(w->isJumping, 1); // clamped arcs keep falling, as the game has it
    EXPECT_LT(w->jump, -5);
}

TEST_F(WorldBase, DiagonalStepIsShortenedTo72Percent) {
    auto* w = walker();
    w->moveSpeedBase = 3;
    w->wantX = 1;
    w->wantY = -1;
    const double x0 = w->x, y0 = w->y;
    step();
    // The intent is (3, -3), of length 4.243. Shortened to 72 percent it is about 3.055, or 2.16
    // along each axis.
    EXPECT_NEAR(rt::point_distance(x0, y0, w->x, w->y), std::sqrt(18.0) * 0.72, 1e-9);
    EXPECT_NEAR(w->x - x0, 2.16, 1e-9);
    EXPECT_NEAR(w->y - y0, -2.16, 1e-9);
    EXPECT_EQ(w->moveX, 0);
    EXPECT_EQ(w->diagonal, 0);
    // With one axis left the step is straight, and the full 3 pixels must come back.
    w->wantY = 0;
    const double x1 = w->x;
    step();
    EXPECT_NEAR(w->x - x1, 3, 1e-9);
}

TEST_F(WorldBase, PushDecaysAndAPushAddedAfterStepStartsOneStepLater) {
    struct Case {
        const char* name;
        bool afterStep;
        std::vector<double> moves;
    };
    // The push loses a tenth at the end of each step. One added after Step misses that step's move
    // but not its decay, so the first move seen is 9, not 10.
    const Case cases[] = {{"before Step", false, {10, 9, 8.1, 7.29}},
                          {"after Step", true, {0, 9, 8.1, 7.29}}};
    for (const auto& c : cases) {
        auto* w = walker(200, 300);
        if (c.afterStep)
            w->pushAfterStep = 10;
        else
            w->pushX = 10;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const double x0 = w->x;
            step();
            EXPECT_NEAR(w->x - x0, c.moves[i], 1e-9) << c.name << " step " << i + 1;
        }
        // Removes this walker, and the extra step finishes its removal before the next case
        // begins.
        rt::instance_destroy(w);
        step();
    }
}

TEST_F(WorldBase, ClampsIntoThePlayableAreaWhilePushKeepsDecaying) {
    struct Case {
        double x, y, pushX, pushY, wantX, wantY;
    };
    // The first four are pushed across one edge each: 40 - 50 = -10 is brought back to 32. The
    // last starts outside on both axes and is pulled in without any push.
    const Case cases[] = {{40, 300, -50, 0, 32, 300},
                          {920, 300, 50, 0, 928, 300},
                          {400, 120, 0, -50, 400, 116},
                          {400, 470, 0, 50, 400, 476},
                          {10, 600, 0, 0, 32, 476}};
    for (const auto& c : cases) {
        auto* w = walker(c.x, c.y);
        w->pushX = c.pushX;
        w->pushY = c.pushY;
        step();
        EXPECT_EQ(w->x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(w->y, c.wantY) << c.x << "," << c.y;
        // Hitting the edge does not cancel the push: -50 becomes -45 just as it would in the open.
        EXPECT_NEAR(w->pushX, c.pushX * 0.9, 1e-9);
        EXPECT_NEAR(w->pushY, c.pushY * 0.9, 1e-9);
        rt::instance_destroy(w);
    }
    auto* free = walker(10, 600);
    free->keepInBounds = 0;
    step();
    EXPECT_EQ(free->x, 10);
    EXPECT_EQ(free->y, 600);
}

TEST_F(WorldBase, GunAndMuzzleFollowTheAim) {
    // From (400, 300) with the defaults: hand 12 px up, gun 16 px out, muzzle (20, -6) in the gun's frame.
    struct Case {
        double dir, gunX, gunY, scale, muzzleX, muzzleY;
    };
    // At 0 degrees the hand is at (400, 288), the gun at (416, 288) and the muzzle at (436, 282).
    // At 180 the scale of -1 flips the gun, so the muzzle stays 6 px above it instead of below. At
    // 90 the gun's own up points left, hence 394.
    const Case cases[] = {{0, 416, 288, 1, 436, 282},
                          {180, 384, 288, -1, 364, 282},
                          {90, 400, 272, 1, 394, 252},
                          {270, 400, 304, 1, 406, 324}};
    for (const auto& c : cases) {
        auto* w = walker();
        w->gunSprite = spr_handgun;
        w->mouseDir = c.dir;
        step();
        EXPECT_NEAR(w->gunPosX, c.gunX, 1e-9) << c.dir;
        EXPECT_NEAR(w->gunPosY, c.gunY, 1e-9) << c.dir;
        EXPECT_EQ(w->gunScale, c.scale) << c.dir;
        EXPECT_NEAR(w->shotOriginX, c.muzzleX, 1e-9) << c.dir;
        EXPECT_NEAR(w->shotOriginY, c.muzzleY, 1e-9) << c.dir;
        rt::instance_destroy(w);
    }
}

TEST_F(WorldBase, GunPoseRisesWithHeightAndStaysPutWithoutAGun) {
    auto* w = walker();
    w->gunSprite = spr_handgun;
    w->jump = 5;
    step(); // z becomes 5 at End Step, after the pose was taken at z 0
    step();
    EXPECT_NEAR(w->gunPosY, 300 - 12 - 5, 1e-9);
    // Without a gun the pose is not recomputed. The walker moves on below, so values that still
    // followed it would differ.
    w->gunSprite = rt::noone;
    const double gx = w->gunPosX, gy = w->gunPosY, sx = w->shotOriginX, sy = w->shotOriginY;
    w->wantX = 1;
    step();
    EXPECT_EQ(w->gunPosX, gx);
    EXPECT_EQ(w->gunPosY, gy);
    EXPECT_EQ(w->shotOriginX, sx);
    EXPECT_EQ(w->shotOriginY, sy);
}

TEST_F(WorldBase, WalkingThroughAPlantIsSlowedTo1) {
    // A grown plant: a seedling's mask has no height yet.
    auto* plant = make<obj_plant>(400, 300);
    plant->plantGrowth = plant->plantGrowMax;
    plant->image_yscale = 1;
    auto* w = walker(380, 300);
    w->moveSpeedBase = 4;
    w->wantX = 1;
    step(); // box x 372..388 reaches into the plant's 392..408 after this step
    EXPECT_EQ(w->moveSpeed, 4);
    std::vector<double> speeds;
    // The speed is chosen from where the last step ended. The first step ends at x 384, where the
    // box only touches the plant at 392, so the next still runs at 4 and ends at 388, overlapping.
    // The two after that run at 1.
    for (int s = 0; s < 3; ++s) {
        step();
        speeds.push_back(w->moveSpeed);
    }
    EXPECT_EQ(speeds, (std::vector<double>{4, 1, 1})); // touching edges do not overlap
    // Clear of the plant, the walker is back at its base speed on the very next step, so the
    // slow-down leaves nothing behind.
    w->x = 600;
    step();
    EXPECT_EQ(w->moveSpeed, 4);
}

TEST_F(WorldBase, InvulnerabilityCountsDownToZero) {
    auto* w = walker();
    w->invulnerable = 60;
    for (int s = 0; s < 59; ++s) step();
    EXPECT_EQ(w->invulnerable, 1);
    step();
    // The 60th step reaches 0, and this one more shows that the count stops there instead of going
    // negative.
    step();
    EXPECT_EQ(w->invulnerable, 0);
}

} // namespace

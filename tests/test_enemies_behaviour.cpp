// Shared alien behaviour: aiming and walking, wandering, targets that vanish, taking the player's
// shots, and dying with the cash paid exactly once.
#include <set>

#include "game/farm/plants.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "test_enemies_fixture.h"

using enemytest::EnemyTest;

namespace {

const std::set<int> kHurtSounds{snd_mobhurt1, snd_mobhurt2, snd_mobhurt3,
                                snd_mobhurt4, snd_mobhurt6, snd_mobhurt7};

// A motionless player shot over the alien's body.
obj_shot_player* shot_on(const par_enemy& e, double damage, double push, double direction,
                         double destroyOnHit = 1) {
    auto* s = rt::instance_create_layer<obj_shot_player>(e.x, e.y - 30, global.layerInstance);
    s->damage = damage;
    s->push = push;
    s->direction = direction;
    s->destroyOnHit = destroyOnHit;
    return s;
}

std::vector<int> hurt_sounds_playing() {
    std::vector<int> out;
    for (int s : kHurtSounds)
        if (rt::audio_is_playing(s)) out.push_back(s);
    return out;
}

} // namespace

TEST_F(EnemyTest, AimsBelowTheTargetAndWalksTowardTheMoveTarget) {
    auto* e = make<obj_enemy_peon>(300, 300);
    auto* t = make<par_gameobject>(600, 250);
    e->target = t->id;
    e->moveTargetX = 600;
    e->moveTargetY = 400;
    step();
    EXPECT_NEAR(e->mouseDir, rt::point_direction(300, 300, 600, 280), 1e-9);
    const double dir = rt::point_direction(300, 300, 600, 400);
    EXPECT_NEAR(e->x, 300 + rt::lengthdir_x(1, dir), 1e-9);
    EXPECT_NEAR(e->y, 300 + rt::lengthdir_y(1, dir), 1e-9);
    // The gun and muzzle follow the aim (base pose with the peon's hand 35 up and 20 out).
    EXPECT_NEAR(e->gunPosX, e->x + rt::lengthdir_x(20, e->mouseDir), 1e-9);
}

TEST_F(EnemyTest, AimsAtTheFirstPlayerWhenTargetNamesTheObject) {
    auto* p = make<par_player>(700, 300);
    ASSERT_NE(p, nullptr);
    auto* e = make<obj_enemy_hulk>(300, 300);
    rt::world_step();
    EXPECT_NEAR(e->mouseDir, rt::point_direction(e->xprevious, e->yprevious, p->x, p->y + 30), 1e-6);
}

// A new move target chosen in Begin Step is walked toward from the next step on.
struct MoveCase {
    const char* kind;
    double speed;
    double goalDx, goalDy; // where the kind walks relative to its target, from the second step
};

TEST_F(EnemyTest, KindsChooseWhereToWalkAfterTheSharedWalkingVector) {
    const MoveCase cases[] = {
        {"obj_enemy_peon_planthunter", 1, -50, -30},
        {"obj_enemy_hulk_shotgun", 0.75, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* e = static_cast<par_enemy*>(
            rt::instance_create_layer(300, 300, global.layerInstance, rt::objects().find(c.kind)));
        auto* t = make<par_gameobject>(700, 330);
        e->target = t->id;
        e->moveTargetX = 300;
        e->moveTargetY = 500; // first step: straight down
        step();
        EXPECT_NEAR(e->x, 300, 1e-9);
        EXPECT_NEAR(e->y, 300 + c.speed, 1e-9);
        EXPECT_EQ(e->moveTargetX, 700 + c.goalDx);
        EXPECT_EQ(e->moveTargetY, 330 + c.goalDy);
        const double x0 = e->x, y0 = e->y;
        step();
        const double dir = rt::point_direction(x0, y0, 700 + c.goalDx, 330 + c.goalDy);
        EXPECT_NEAR(e->x, x0 + rt::lengthdir_x(c.speed, dir), 1e-9);
        EXPECT_NEAR(e->y, y0 + rt::lengthdir_y(c.speed, dir), 1e-9);
        rt::instance_destroy(e);
        rt::instance_destroy(t);
    }
}

TEST_F(EnemyTest, WanderersPickPointsInsideTheYardOnceNearTheirGoal) {
    auto* e = make<obj_enemy_peon>(480, 256);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 400; ++i) {
        e->moveTargetX = e->x; // within 64: a new point is drawn this step
        e->moveTargetY = e->y;
        step();
        minX = std::min(minX, e->moveTargetX), maxX = std::max(maxX, e->moveTargetX);
        minY = std::min(minY, e->moveTargetY), maxY = std::max(maxY, e->moveTargetY);
        EXPECT_FALSE(e->moveTargetX == e->x && e->moveTargetY == e->y);
    }
    EXPECT_GE(minX, 32);
    EXPECT_LE(maxX, 928);
    EXPECT_GE(minY, 90);
    EXPECT_LE(maxY, 480);
    // Draws near the edges are clamped onto the bounds, so the bounds themselves come up.
    EXPECT_EQ(minY, 90);
    EXPECT_EQ(maxX, 928);
}

TEST_F(EnemyTest, AWandererFarFromItsGoalKeepsIt) {
    auto* e = make<obj_enemy_mega>(100, 300);
    e->moveTargetX = 800;
    e->moveTargetY = 300;
    step(10);
    EXPECT_EQ(e->moveTargetX, 800);
    EXPECT_NEAR(e->x, 102, 1e-9); // 0.2 px a step
}

// The base sets the speed to 1 inside plants before the alien turns it into a walking vector.
TEST_F(EnemyTest, InsideAPlantEveryKindWalksAtOnePixel) {
    for (const char* kind : {"obj_enemy_mega", "obj_enemy_hulk"}) {
        SCOPED_TRACE(kind);
        auto* e = static_cast<par_enemy*>(
            rt::instance_create_layer(400, 300, global.layerInstance, rt::objects().find(kind)));
        auto* plant = make<obj_plant>(400, 300);
        plant->image_yscale = 1; // grown: its mask is its whole cell
        e->moveTargetX = 900;
        e->moveTargetY = 300;
        e->shotTimer = 100000;
        step();
        EXPECT_NEAR(e->x, 401, 1e-9);
        rt::instance_destroy(e);
        rt::instance_destroy(plant);
    }
}

TEST_F(EnemyTest, ExactlyOnItsMoveTargetAnAlienStepsRight) {
    auto* e = make<obj_enemy_hulk_shotgun>(400, 300);
    e->target = rt::noone;
    e->moveTargetX = 400;
    e->moveTargetY = 300;
    step();
    EXPECT_NEAR(e->x, 400.75, 1e-9);
    EXPECT_NEAR(e->y, 300, 1e-9);
}

TEST_F(EnemyTest, PlantHunterGoesForTheNearestPlantThenThePlayer) {
    auto* hunter = make<obj_enemy_peon_planthunter>(300, 300);
    hunter->shotTimer = 100000; // holds its fire: the plants stay
    auto* player = make<par_player>(100, 400);
    auto* far = make<obj_plant>(800, 300);
    auto* near = make<obj_plant>(600, 300);
    ASSERT_NE(far, nullptr);
    step();
    EXPECT_EQ(hunter->target, near->id);
    EXPECT_EQ(hunter->moveTargetX, 550);
    EXPECT_EQ(hunter->moveTargetY, 270);
    auto* closer = make<obj_plant>(350, 350);
    step();
    EXPECT_EQ(hunter->target, closer->id); // re-chosen every step
    rt::instance_destroy(obj_plant::type);
    step();
    EXPECT_EQ(hunter->target, par_player::type);
    EXPECT_EQ(hunter->moveTargetX, player->x - 50);
    rt::instance_destroy(player);
    const double aim = hunter->mouseDir, goalX = hunter->moveTargetX;
    step(5);
    EXPECT_EQ(hunter->target, par_player::type); // nothing to hunt: unchanged
    EXPECT_EQ(hunter->mouseDir, aim);
    EXPECT_EQ(hunter->moveTargetX, goalX);
}

TEST_F(EnemyTest, VanishedTargetsFreezeTheAimAndStopTheCarefulKinds) {
    auto* peon = make<obj_enemy_peon>(300, 300);
    auto* hunter = make<obj_enemy_peon_planthunter>(300, 400);
    auto* hulk = make<obj_enemy_hulk_shotgun>(400, 300);
    auto* t = make<par_gameobject>(450, 350);
    for (par_enemy* e :
         {static_cast<par_enemy*>(peon), static_cast<par_enemy*>(hunter), static_cast<par_enemy*>(hulk)})
        e->target = t->id;
    step();
    const double peonAim = peon->mouseDir, hunterAim = hunter->mouseDir;
    const double hunterGoalX = hunter->moveTargetX, hulkGoalX = hulk->moveTargetX;
    rt::instance_destroy(t);
    for (par_enemy* e :
         {static_cast<par_enemy*>(peon), static_cast<par_enemy*>(hunter), static_cast<par_enemy*>(hulk)})
        e->shotTimer = 0;
    step();
    EXPECT_EQ(peon->mouseDir, peonAim);
    EXPECT_EQ(hunter->mouseDir, hunterAim);
    EXPECT_EQ(hunter->moveTargetX, hunterGoalX);
    EXPECT_EQ(hulk->moveTargetX, hulkGoalX);
    // The peon fires along its last aim; the hunter and the shotgun hulk hold their fire.
    int shots = 0;
    rt::with<obj_shot_enemy>([&](obj_shot_enemy& s) {
        ++shots;
        EXPECT_NEAR(s.direction, peonAim, 1e-9);
    });
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(hunter->shotTimer, 0);
    EXPECT_EQ(hulk->shotTimer, 0);
    step(30); // and nothing breaks later on
    EXPECT_EQ(hunter->target, hulk->target);
}

TEST_F(EnemyTest, AShotHurtsPushesFlashesAndSqueaks) {
    auto* e = make<obj_enemy_peon>(400, 300);
    auto* s = shot_on(*e, 2, 3, 0);
    const int shotId = s->id;
    step();
    EXPECT_EQ(e->hp, 3);
    EXPECT_FALSE(rt::instance_exists(shotId)); // spent in the Step, removed in its End Step
    EXPECT_NEAR(e->pushX, 3 * 0.9, 1e-9);      // one End Step of friction so far
    EXPECT_NEAR(e->pushY, 0, 1e-9);
    EXPECT_GE(e->invulnerable, 15 - 1);
    EXPECT_LE(e->invulnerable, 45 - 1);
    EXPECT_EQ(hurt_sounds_playing().size(), 1u);
    // The push is first felt in the next step's movement.
    const double x0 = e->x;
    e->moveTargetX = e->x;
    e->moveTargetY = e->y + 1000; // walking straight down
    step();
    EXPECT_NEAR(e->x - x0, 2.7, 1e-9);
}

TEST_F(EnemyTest, HurtSoundsAreDrawnFromTheSixSqueaks) {
    auto* e = make<obj_enemy_mega>(400, 300);
    std::set<int> heard;
    for (int i = 0; i < 60; ++i) {
        rt::audio_stop_all();
        shot_on(*e, 1, 0, 0);
        step();
        auto now = hurt_sounds_playing();
        ASSERT_EQ(now.size(), 1u);
        heard.insert(now[0]);
    }
    EXPECT_EQ(heard, kHurtSounds);
}

TEST_F(EnemyTest, OnlyOneShotHurtsPerStep) {
    auto* e = make<obj_enemy_hulk>(400, 300);
    auto* a = shot_on(*e, 4, 0, 0);
    auto* b = shot_on(*e, 4, 0, 0);
    const int ida = a->id, idb = b->id;
    step();
    EXPECT_EQ(e->hp, 16);
    EXPECT_NE(rt::instance_exists(ida), rt::instance_exists(idb)); // one spent, one still there
    auto* left = static_cast<par_shot*>(rt::find(rt::instance_exists(ida) ? ida : idb));
    left->x = e->x;
    left->y = e->y - 30;
    step();
    EXPECT_EQ(e->hp, 12);
}

TEST_F(EnemyTest, AShotThatFliesOnHurtsEveryStepItRestsOnTheAlien) {
    auto* e = make<obj_enemy_mega>(400, 300);
    auto* s = shot_on(*e, 1, 5, 0, 0);
    for (int i = 0; i < 5; ++i) {
        s->x = e->x;
        s->y = e->y - 30;
        step();
    }
    EXPECT_EQ(e->hp, 195);
    EXPECT_TRUE(rt::instance_exists(s->id));
}

TEST_F(EnemyTest, MegaLosesHealthButDoesNotMoveUnderABlast) {
    auto* e = make<obj_enemy_mega>(400, 300);
    e->moveTargetX = 400;
    e->moveTargetY = 1000; // walking straight down at 0.2
    for (int i = 0; i < 8; ++i) shot_on(*e, 1, 10, 0);
    for (int i = 0; i < 8; ++i) step();
    EXPECT_EQ(e->hp, 192);
    EXPECT_NEAR(e->x, 400, 1e-9);
    EXPECT_NEAR(e->y, 300 + 8 * 0.2, 1e-9);
}

TEST_F(EnemyTest, DeathPaysOnceEvenWhenTwoShotsHitInOneStep) {
    auto* lc = make<obj_levelcontroller>(0, 0);
    if (!lc) GTEST_SKIP() << "the level controller is not registered in this build";
    lc->isDay = 0;
    lc->timeTillNextPhase = 100000; // no dusk or dawn during the test, no arrivals
    const double money0 = lc->money;
    auto* e = make<obj_enemy_peon>(400, 300);
    auto* e2 = make<obj_enemy_hulk>(600, 300);
    const int id = e->id;
    shot_on(*e, 10, 2, 0);
    shot_on(*e, 10, 2, 0);
    shot_on(*e2, 25, 2, 0);
    rt::audio_stop_all();
    step();
    EXPECT_FALSE(rt::instance_exists(id));
    EXPECT_EQ(lc->money, money0 + 10); // 5 for each alien, once
    EXPECT_TRUE(rt::audio_is_playing(snd_cash));
    step(3);
    EXPECT_EQ(lc->money, money0 + 10);
}

TEST_F(EnemyTest, DeathWithoutALevelControllerStillRemovesTheAlien) {
    auto* e = make<obj_enemy_peon>(400, 300);
    const int id = e->id;
    e->hp = -3; // any health at or below 0 kills
    step();
    EXPECT_FALSE(rt::instance_exists(id));
}

TEST_F(EnemyTest, DrawingFacesTheTargetAndTintsByHealth) {
    auto* e = make<obj_enemy_peon>(400, 300);
    auto* t = make<par_gameobject>(100, 300);
    e->target = t->id;
    scr_draw_enemy(*e);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->image_blend, rt::c_white); // full health: untinted
    e->hp = e->hpMax / 2;
    scr_draw_enemy(*e);
    EXPECT_EQ(e->image_blend, rt::merge_color(16711935, rt::c_white, 0.5));
    rt::instance_destroy(t);
    scr_draw_enemy(*e);
    EXPECT_EQ(e->facing, 1); // no target: facing right
}

// The five alien kinds: their numbers at creation, and what each trigger puts into the room.
#include <set>

#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "test_enemies_fixture.h"

using enemytest::EnemyTest;

namespace {

// One row of expected numbers per kind, filled by position, so the order of the fields here must
// match the order of the values in every kKinds row.
struct KindCase {
    const char* kind;
    const char* parent;
    double hpMax, speed, shotTimerBase;
    int sprite, gunSprite;
    double gunHeight, gunDist;
    // One trigger: shots, their speed and sprite, the sound played.
    int shots;
    double shotSpeed;
    int shotSprite, sound;
};

// Three tests below loop over this table, so a new row is checked at creation, at its trigger and
// for its firing period. A row with more than one shot is also held to the spread and lifetime
// limits that the shotgun hulk's pellets meet.
const KindCase kKinds[] = {
    {"obj_enemy_peon", "par_enemy_peon", 5, 1, 120, spr_alien_0, spr_alien_wep_0, 35, 20, 1, 4,
     spr_shot_enemy_dummy, snd_shot_plasma1},
    {"obj_enemy_peon_planthunter", "par_enemy_peon", 5, 1, 120, spr_alien_planthunter, spr_alien_wep_0, 35,
     20, 1, 4, spr_shot_enemy_dummy, snd_shot_plasma1},
    {"obj_enemy_hulk", "par_enemy_hulk", 20, 0.5, 30, spr_alien_hulk, spr_alien_wep_hulk, 40, 20, 1, 2,
     spr_shot_hulk, snd_pistol},
    {"obj_enemy_hulk_shotgun", "par_enemy_hulk", 30, 0.75, 30, spr_alien_hulk_shotgun,
     spr_alien_wep_hulk_shotgun, 40, 20, 8, 4, spr_shot_hulk_shotgun, snd_shotgun2},
    {"obj_enemy_mega", "par_enemy_mega", 200, 0.2, 120, spr_alien_mega, spr_alien_wep_mega, 80, 60, 1, 4,
     spr_shot_mega, snd_shot_plasma1},
};

// Finds the type by its name and casts the new instance without a check, so the name must belong
// to a descendant of par_enemy.
par_enemy* spawn_kind(const char* kind, double x, double y) {
    return static_cast<par_enemy*>(
        rt::instance_create_layer(x, y, global.layerInstance, rt::objects().find(kind)));
}

// Gathers the enemy shots present at the moment of the call. The pointers are only good until
// those shots are destroyed, so call it again after further steps.
std::vector<par_shot*> enemy_shots() {
    std::vector<par_shot*> out;
    rt::with<obj_shot_enemy>([&](obj_shot_enemy& s) { out.push_back(&s); });
    return out;
}

} // namespace

TEST_F(EnemyTest, EveryKindStartsWithItsNumbers) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        par_enemy* e = spawn_kind(k.kind, 100, 200);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->is(rt::objects().find(k.parent)));
        EXPECT_TRUE(e->is<par_enemy>());
        EXPECT_EQ(e->cashValue, 5);
        EXPECT_EQ(e->hpMax, k.hpMax);
        EXPECT_EQ(e->hp, k.hpMax);
        EXPECT_EQ(e->target, par_player::type);
        EXPECT_EQ(e->moveSpeedBase, k.speed);
        EXPECT_EQ(e->moveSpeed, k.speed);
        EXPECT_EQ(e->moveTargetX, 480);
        EXPECT_EQ(e->moveTargetY, 256);
        EXPECT_EQ(e->shotTimerBase, k.shotTimerBase);
        // The first delay is random, so only its bounds and its being a whole number can be
        // checked: a peon may start anywhere from 0 to 120.
        EXPECT_GE(e->shotTimer, 0);
        EXPECT_LE(e->shotTimer, k.shotTimerBase);
        EXPECT_EQ(e->shotTimer, std::floor(e->shotTimer));
        EXPECT_EQ(e->sprite_index, k.sprite);
        EXPECT_EQ(e->drawScript, &scr_draw_enemy);
        EXPECT_EQ(e->gunSprite, k.gunSprite);
        EXPECT_EQ(e->gunHeight, k.gunHeight);
        EXPECT_EQ(e->gunDist, k.gunDist);
    }
}

TEST_F(EnemyTest, FirstShotDelayIsSpreadOverTheReloadInterval) {
    std::set<double> seen;
    // A set is sorted, so its first and last elements are the shortest and longest delay. The
    // range 0 to 30 holds 31 whole values; if the draws are even, 200 of them miss a given value
    // about once in 700 tries.
    for (int i = 0; i < 200; ++i) seen.insert(spawn_kind("obj_enemy_hulk", 100, 200)->shotTimer);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 30);
    EXPECT_GT(seen.size(), 25u);
}

// A target in range: a plain world object 100 pixels to the right, 30 above the alien's aim line.
TEST_F(EnemyTest, EachTriggerFiresItsShotsAlongTheAimWithItsSound) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        // Shots and sounds left from the previous row would be added to the shot count and the
        // voice count checked below, so the room is cleared before each kind.
        rt::instance_destroy(par_gameobject::type);
        rt::instance_destroy(par_shot::type);
        rt::audio_stop_all();
        step();
        par_enemy* e = spawn_kind(k.kind, 400, 300);
        auto* t = make<par_gameobject>(500, 270);
        // The same field that held a type at creation takes a single instance's id here, so the
        // test needs no player.
        e->target = t->id;
        // Overrides the random starting delay so that the very next step fires.
        e->shotTimer = 0;
        step();
        EXPECT_NEAR(e->mouseDir, 0, 1e-9); // aimed 30 pixels below the target's origin
        auto shots = enemy_shots();
        // An ASSERT rather than an EXPECT, because shots[0] is read further down and must exist.
        ASSERT_EQ(int(shots.size()), k.shots);
        for (par_shot* s : shots) {
            EXPECT_EQ(s->speed, k.shotSpeed);
            EXPECT_EQ(s->damage, 1);
            EXPECT_EQ(s->sprite_index, k.shotSprite);
            if (k.shots == 1) {
                EXPECT_NEAR(s->direction, e->mouseDir, 1e-9);
                EXPECT_EQ(s->lifetime, 9999 - 1); // default, one End Step run
            } else {
                // A plain difference that does not wrap at 360: a pellet with direction 350 would
                // count as 350 degrees off the aim, not 10.
                EXPECT_LE(std::fabs(s->direction - e->mouseDir), 20);
                EXPECT_GE(s->lifetime, 30 - 1);
                EXPECT_LE(s->lifetime, 35 - 1);
            }
        }
        if (k.shotSprite == spr_shot_mega) { EXPECT_NEAR(shots[0]->image_angle, e->mouseDir, 1e-9); }
        EXPECT_TRUE(rt::audio_is_playing(k.sound));
        EXPECT_EQ(rt::audio_voice_count(), 1); // one sound per trigger, not per pellet
        // The firing step reloads the timer and then counts it down once, so a hulk ends the step
        // at 29 and a peon at 119.
        EXPECT_EQ(e->shotTimer, k.shotTimerBase - 1);
    }
}

// All eight directions must differ, while lifetimes may repeat among the pellets as long as they
// are not all the same.
TEST_F(EnemyTest, PelletsOfAVolleySpreadAndLiveDifferentLengths) {
    par_enemy* e = spawn_kind("obj_enemy_hulk_shotgun", 400, 300);
    e->target = make<par_gameobject>(500, 270)->id;
    e->shotTimer = 0;
    step();
    std::set<double> dirs, lives;
    for (par_shot* s : enemy_shots()) dirs.insert(s->direction), lives.insert(s->lifetime);
    EXPECT_EQ(dirs.size(), 8u);
    EXPECT_GT(lives.size(), 1u);
}

// The countdown is tested before it is decremented, so a kind allowed to fire fires exactly once
// every shotTimerBase steps.
TEST_F(EnemyTest, KindsFireOncePerReloadInterval) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        par_enemy* e = spawn_kind(k.kind, 480, 300);
        auto* t = make<par_gameobject>(630, 300);
        e->target = t->id;
        e->shotTimer = 0;
        std::vector<int> fired;
        for (int s = 1; s <= 3 * int(k.shotTimerBase); ++s) {
            step();
            // Put back after every step because the alien may move; without this the distance
            // could drift across one of the range limits during the run.
            t->x = e->x + 150; // in the shotgun hulk's range, out of the hunter's close range
            t->y = e->y;
            // A shot is recognised by the timer alone. With a base of 120, step 1 fires and ends
            // at 119, step 120 ends at 0, and step 121 fires again, so the value base - 1 marks
            // firing steps only.
            if (e->shotTimer == k.shotTimerBase - 1) fired.push_back(s);
        }
        const int period = int(k.shotTimerBase);
        ASSERT_EQ(fired.size(), 3u);
        EXPECT_EQ(fired[0], 1);
        EXPECT_EQ(fired[1], 1 + period);
        EXPECT_EQ(fired[2], 1 + 2 * period);
        rt::instance_destroy(e);
        rt::instance_destroy(t);
    }
}

struct HunterRange {
    double dx;
    double timerAfterShot; // the shot's step ends with one decrement
};

TEST_F(EnemyTest, PlantHunterFiresFourTimesAsOftenWithin80Pixels) {
    // The first distance lies inside 80 pixels and the other two outside. Inside, the reload is
    // 120 / 4 = 30, which reads 29 after the decrement; outside it reads 119.
    for (HunterRange r : {HunterRange{60, 29}, HunterRange{100, 119}, HunterRange{300, 119}}) {
        SCOPED_TRACE(r.dx);
        par_enemy* e = spawn_kind("obj_enemy_peon_planthunter", 400, 300);
        auto* t = make<par_gameobject>(400 + r.dx, 300);
        e->target = t->id;
        e->shotTimer = 0;
        step();
        EXPECT_EQ(enemy_shots().size(), 1u);
        EXPECT_EQ(e->shotTimer, r.timerAfterShot);
        // The next distance expects exactly one shot in the room, so this one has to go first.
        rt::instance_destroy(par_shot::type);
        rt::instance_destroy(e);
        rt::instance_destroy(t);
    }
}

TEST_F(EnemyTest, ShotgunHulkFiresOnlyWithin200Pixels) {
    par_enemy* e = spawn_kind("obj_enemy_hulk_shotgun", 400, 300);
    auto* t = make<par_gameobject>(700, 300);
    e->target = t->id;
    e->shotTimer = 0;
    step(5);
    EXPECT_TRUE(enemy_shots().empty());
    EXPECT_EQ(e->shotTimer, 0); // held at 0, ready the moment it is allowed
    // Measured from where the alien stands now, since it may have moved during the five steps.
    t->x = e->x + 150;
    step();
    EXPECT_EQ(enemy_shots().size(), 8u);
}

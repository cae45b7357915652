// The twelve weapons: cadence, clip, reload and ammunition use through the weapon's End Step, and
// what each firing script releases (count, speed, spread, life, push, look) and how it kicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/player/firing.h"
#include "test_player_fixture.h"

using namespace playertest;

namespace {

struct Range {
    double lo, hi;
};

struct WeaponCase {
    const char* object;
    int type;
    double clip, ammoPerShot, cadence, damage;
    int firingsPerClip; // firings until the clip is empty (0: never empties)
    int projectiles;    // per firing
    Range speed;        // of each projectile, whole numbers
    double spread;      // degrees either side of the aim
    Range lifetime;     // 9999 for the default
    double push;        // knock-back carried
    int sprite;         // projectile look
    double destroyOnHit, hasImpact;
    bool angleAlongFlight;       // image_angle follows the direction
    std::optional<Range> recoil; // kick on the owner (nullopt: left alone)
    std::optional<Range> tilt;   // with facing 1
    bool tiltByFacing;           // the tilt flips with the facing
    int sound;                   // played once per firing
};

const std::vector<WeaponCase>& weapon_cases() {
    const auto none = std::optional<Range>{};
    // clang-format off
    static const std::vector<WeaponCase> cases = {
        // object, type, clip, ammo per shot, cadence, damage, firings per clip, projectiles, speed, spread,
        // lifetime, push, look, destroyOnHit, hasImpact, angle along flight, recoil, tilt, tilt by facing, sound
        {"obj_weapon_melee_0", 1, 100, 0, 50, 1, 0, 1, {15, 15}, 0, {5, 5}, 10, spr_shot_invis, 1, 0, false,
         Range{45, 45}, none, false, snd_melee},
        {"obj_weapon_melee_1", 1, 100, 0, 40, 3, 0, 1, {15, 15}, 0, {5, 5}, 10, spr_shot_invis, 1, 0, false,
         Range{45, 45}, Range{-125, -125}, true, snd_melee2},
        {"obj_weapon_melee_2", 1, 100, 0, 1, 1, 0, 1, {15, 15}, 0, {5, 5}, 1, spr_shot_invis, 1, 0, false,
         Range{-10, 10}, Range{-5, 5}, false, snd_chainsaw1},
        {"obj_weapon_pistol_0", 2, 6, 1, 40, 1, 6, 1, {15, 15}, 0, {9999, 9999}, 2, spr_shot_player, 1, 1, false,
         none, Range{45, 45}, true, snd_pistol},
        {"obj_weapon_pistol_1", 2, 12, 1, 20, 1, 12, 1, {15, 15}, 0, {9999, 9999}, 2, spr_shot_player, 1, 1, false,
         none, Range{45, 45}, true, snd_pistol},
        {"obj_weapon_pistol_2", 2, 5, 1, 90, 5, 5, 1, {30, 30}, 0, {9999, 9999}, 2, spr_shot_beagle, 0, 1, true,
         Range{-10, -10}, Range{90, 90}, true, snd_pistol},
        {"obj_weapon_shotgun_0", 3, 8, 1, 120, 1, 8, 8, {10, 15}, 20, {5, 15}, 2, spr_shot_shotgun, 1, 1, false,
         Range{-20, -20}, Range{60, 60}, true, snd_shotgun1},
        {"obj_weapon_shotgun_1", 3, 8, 2, 180, 1, 4, 16, {10, 20}, 10, {10, 20}, 2, spr_shot_shotgun, 1, 1, false,
         Range{-40, -40}, Range{135, 135}, true, snd_shotgun2},
        {"obj_weapon_shotgun_2", 3, 20, 1, 30, 1, 20, 12, {15, 20}, 6, {10, 15}, 2, spr_shot_shotgun, 1, 1, false,
         Range{-20, -20}, Range{60, 60}, true, snd_shotgun1},
        {"obj_weapon_auto_0", 4, 20, 1, 10, 1, 20, 1, {15, 15}, 10, {9999, 9999}, 2, spr_shot_player, 1, 1, false,
         Range{-10, -10}, Range{15, 15}, true, snd_pistol},
        {"obj_weapon_auto_1", 4, 30, 1, 15, 1, 30, 1, {30, 30}, 3, {9999, 9999}, 2, spr_shot_rifle, 1, 1, true,
         Range{-10, -10}, Range{15, 15}, true, snd_pistol},
        {"obj_weapon_auto_2", 4, 200, 1, 5, 1, 200, 1, {30, 30}, 6, {9999, 9999}, 2, spr_shot_rifle, 1, 1, true,
         Range{-10, -10}, Range{0, 2}, true, snd_pistol},
    };
    // clang-format on
    return cases;
}

// Signed difference of two directions, -180..180.
double angle_diff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

class WeaponCatalogue : public PlayerTest {
  protected:
    par_player* p = nullptr;
    void SetUp() override {
        PlayerTest::SetUp();
        p = farmer(200, 300);
        rt::input_mouse_move(900, 300); // aim straight right
    }
    int object(const char* name) { return rt::objects().find(name); }
    // Steps (counted from 1) of the next `n` in which a new player shot appeared.
    std::vector<int> firing_steps(int n) {
        std::vector<int> out;
        std::set<int> seen;
        for (int i = 1; i <= n; ++i) {
            step();
            bool fired = false;
            rt::with<obj_shot_player>([&](obj_shot_player& s) { fired |= seen.insert(s.id).second; });
            if (fired) out.push_back(i);
        }
        return out;
    }
};

TEST_F(WeaponCatalogue, EachFiringScriptReleasesItsProjectilesAndKicksTheGun) {
    constexpr int kFirings = 40;
    ASSERT_TRUE(load_effects());
    for (const auto& c : weapon_cases()) {
        SCOPED_TRACE(c.object);
        auto& w = arm(*p, object(c.object));
        EXPECT_DOUBLE_EQ(w.damage, c.damage);
        for (double facing : {1.0, -1.0}) {
            p->facing = facing;
            p->mouseDir = 30;
            p->shotOriginX = 250;
            p->shotOriginY = 280;
            Range recoilSeen{1e9, -1e9}, tiltSeen{1e9, -1e9}, spreadSeen{1e9, -1e9};
            for (int f = 0; f < kFirings; ++f) {
                p->gunDrawRecoil = 777;
                p->gunDrawTilt = 777;
                rt::audio_stop_all();
                w.shotScript(w);
                EXPECT_EQ(rt::audio_voice_count(), 1); // once per firing, not per pellet
                EXPECT_TRUE(rt::audio_is_playing(c.sound));
                auto shots = player_shots();
                ASSERT_EQ(int(shots.size()), c.projectiles);
                for (auto* s : shots) {
                    EXPECT_DOUBLE_EQ(s->x, 250);
                    EXPECT_DOUBLE_EQ(s->y, 280);
                    EXPECT_GE(s->speed, c.speed.lo);
                    EXPECT_LE(s->speed, c.speed.hi);
                    EXPECT_DOUBLE_EQ(s->speed, std::floor(s->speed)); // whole numbers only
                    const double d = angle_diff(s->direction, 30);
                    EXPECT_LE(std::fabs(d), c.spread + 1e-9);
                    spreadSeen = {std::min(spreadSeen.lo, d), std::max(spreadSeen.hi, d)};
                    EXPECT_GE(s->lifetime, c.lifetime.lo);
                    EXPECT_LE(s->lifetime, c.lifetime.hi);
                    EXPECT_DOUBLE_EQ(s->damage, c.damage);
                    EXPECT_DOUBLE_EQ(s->push, c.push);
                    EXPECT_EQ(s->sprite_index, c.sprite);
                    EXPECT_DOUBLE_EQ(s->destroyOnHit, c.destroyOnHit);
                    EXPECT_DOUBLE_EQ(s->hasImpact, c.hasImpact);
                    EXPECT_DOUBLE_EQ(s->image_angle, c.angleAlongFlight ? s->direction : 0);
                    rt::instance_destroy(s);
                }
                recoilSeen = {std::min(recoilSeen.lo, p->gunDrawRecoil),
                              std::max(recoilSeen.hi, p->gunDrawRecoil)};
                tiltSeen = {std::min(tiltSeen.lo, p->gunDrawTilt), std::max(tiltSeen.hi, p->gunDrawTilt)};
            }
            // The spread is used, not just bounded.
            if (c.spread > 0) { EXPECT_GT(spreadSeen.hi - spreadSeen.lo, c.spread); }
            const Range recoil = c.recoil.value_or(Range{777, 777});
            EXPECT_GE(recoilSeen.lo, recoil.lo);
            EXPECT_LE(recoilSeen.hi, recoil.hi);
            Range tilt = c.tilt.value_or(Range{777, 777});
            if (c.tilt && c.tiltByFacing && facing < 0) tilt = {-tilt.hi, -tilt.lo};
            EXPECT_GE(tiltSeen.lo, tilt.lo - 1e-9);
            EXPECT_LE(tiltSeen.hi, tilt.hi + 1e-9);
        }
    }
}

TEST_F(WeaponCatalogue, CadenceClipReloadAndAmmunitionFollowEachWeaponsNumbers) {
    constexpr double kReserve = 3; // left over after the first clip: a reload copies min(clip, 3)
    for (const auto& c : weapon_cases()) {
        SCOPED_TRACE(c.object);
        auto& w = arm(*p, object(c.object));
        const auto t = std::size_t(c.type);
        EXPECT_DOUBLE_EQ(w.myGunType, c.type);
        EXPECT_DOUBLE_EQ(w.clipSize, c.clip);
        EXPECT_DOUBLE_EQ(w.shotsRemaining, c.clip);
        EXPECT_DOUBLE_EQ(w.ammoPerShot, c.ammoPerShot);
        EXPECT_DOUBLE_EQ(w.shotDelayBase, c.cadence);
        EXPECT_DOUBLE_EQ(w.reloadTimerbase, 60);
        const double start = c.firingsPerClip * c.ammoPerShot + kReserve;
        p->ammo[t] = start;
        rt::input_mouse_down(rt::mb_left);
        const int horizon = 31 + c.firingsPerClip * int(c.cadence) + 4 * int(std::max(60.0, c.cadence)) + 60;
        const int wid = w.id;
        auto fired = firing_steps(horizon);
        rt::input_mouse_up(rt::mb_left);
        auto& after = *static_cast<par_playerweapon*>(rt::find(wid));
        ASSERT_GE(fired.size(), 3u);
        EXPECT_EQ(fired[0], 31); // 30 steps after being taken in hand
        if (c.firingsPerClip == 0) {
            // Melee: no ammunition used, only the cadence limits it.
            for (std::size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], c.cadence);
            EXPECT_DOUBLE_EQ(p->ammo[t], start);
            EXPECT_DOUBLE_EQ(after.shotsRemaining, c.clip);
        } else {
            ASSERT_GT(int(fired.size()), c.firingsPerClip);
            for (int i = 1; i < c.firingsPerClip; ++i)
                EXPECT_EQ(fired[std::size_t(i)] - fired[std::size_t(i) - 1], c.cadence);
            // The clip ran empty at the last firing; the reload takes sec(1) End Steps counted from it.
            const int last = fired[std::size_t(c.firingsPerClip) - 1];
            EXPECT_EQ(fired[std::size_t(c.firingsPerClip)] - last, std::max(60.0, c.cadence));
            // After the reserve is spent too the weapon stays empty: min(clip, 3) shots reloaded.
            const int reloadFirings = int(std::ceil(std::min(c.clip, kReserve) / c.ammoPerShot));
            EXPECT_EQ(int(fired.size()), c.firingsPerClip + reloadFirings);
            EXPECT_DOUBLE_EQ(p->ammo[t], kReserve - reloadFirings * c.ammoPerShot);
            EXPECT_LE(after.shotsRemaining, 0);
        }
        rt::with<par_shot>([](par_shot& s) { rt::instance_destroy(&s); });
        step();
    }
}

TEST_F(WeaponCatalogue, AReloadCopiesAtMostTheReserveIntoTheClip) {
    auto& w = arm(*p, object("obj_weapon_pistol_1"));
    w.shotsRemaining = 0;
    p->ammo[2] = 4;
    steps(59);
    EXPECT_DOUBLE_EQ(w.shotsRemaining, 0);
    step();
    EXPECT_DOUBLE_EQ(w.shotsRemaining, 4); // not 12
    EXPECT_DOUBLE_EQ(p->ammo[2], 4);       // the counter already held those shots
    EXPECT_DOUBLE_EQ(w.reloadTimer, 60);
}

TEST_F(WeaponCatalogue, DoubleShotgunFiresItsLastSingleShellAndGoesNegative) {
    auto& w = arm(*p, object("obj_weapon_shotgun_1"));
    w.shotsRemaining = 1;
    p->ammo[3] = 1;
    rt::input_mouse_down(rt::mb_left);
    steps(31);
    EXPECT_EQ(player_shots().size(), 16u);
    EXPECT_DOUBLE_EQ(w.shotsRemaining, -1);
    EXPECT_DOUBLE_EQ(p->ammo[3], -1);
    steps(300);
    EXPECT_DOUBLE_EQ(w.shotsRemaining, -1); // no reload with nothing in reserve
    // Ammunition bought later: the reload adds to the negative clip.
    p->ammo[3] = 24;
    steps(60);
    EXPECT_DOUBLE_EQ(w.shotsRemaining, 7);
}

TEST_F(WeaponCatalogue, TakingAWeaponInHandDelaysItsNextFiringBy30Steps) {
    auto& shotgun = arm(*p, object("obj_weapon_shotgun_0"));
    auto& revolver = weapon(*p, 2);
    EXPECT_DOUBLE_EQ(shotgun.equipped, 1);
    EXPECT_DOUBLE_EQ(revolver.equipped, 0);
    EXPECT_DOUBLE_EQ(shotgun.shotDelay, 30);
    shotgun.shotDelay = 0; // long since fired
    scr_load_weapon(*p, shotgun.id);
    EXPECT_DOUBLE_EQ(shotgun.shotDelay, 30);
    shotgun.shotDelay = 119; // just fired: put away and taken back it waits 30, not 119
    scr_load_weapon(*p, revolver.id);
    scr_load_weapon(*p, shotgun.id);
    EXPECT_DOUBLE_EQ(shotgun.shotDelay, 30);
    EXPECT_EQ(p->gunSprite, spr_shotgun_single);
    EXPECT_DOUBLE_EQ(revolver.equipped, 0);
    // An empty slot's noone is ignored.
    scr_load_weapon(*p, rt::noone);
    EXPECT_EQ(p->gunSprite, spr_shotgun_single);
}

TEST_F(WeaponCatalogue, WeaponsOutOfHandStillCountDownAndReload) {
    auto& revolver = weapon(*p, 2);
    revolver.shotsRemaining = 0;
    auto& uzi = arm(*p, object("obj_weapon_auto_0"));
    EXPECT_DOUBLE_EQ(uzi.equipped, 1);
    steps(60);
    EXPECT_DOUBLE_EQ(revolver.shotsRemaining, 6);
}

} // namespace

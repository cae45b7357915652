// The feedback assists, each on and off: the same scene of the real farm drawn twice, with that
// assist alone on and with it off, must differ exactly where the cue belongs; and the rules under
// them are the same either way.
#include <functional>

#include "audio/mixer.h"
#include "game/enemies/enemies.h"
#include "game/farm/crates.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "game/settings/assists.h"
#include "test_cues_fixture.h"

namespace {

using CuesTest = cuestest::CuesFixture;

TEST_F(CuesTest, EachCueShowsWhereItBelongsOnlyWithItsAssist) {
    struct Case {
        const char* name;
        Assist assist;
        std::function<void(CuesTest&)> scene;
        int steps;
        int l, t, r, b; // the box the cue must stay in
    } cases[] = {
        {"hearts under the day", Assist::HealthBar, [](CuesTest&) {}, 1, 150, 38, 221, 50},
        {"a red edge when hurt", Assist::HurtFlash,
         [](CuesTest& t) {
             auto& f = t.farmer();
             t.make<obj_shot_enemy>(f.x, f.y - 20);
         },
         3, 0, 0, 959, 511},
        {"a pulse while health is low", Assist::HurtFlash, [](CuesTest& t) { t.farmer().hp = 1; }, 30, 0, 0,
         959, 511},
        {"+$5 over a killed alien", Assist::CashPopups,
         [](CuesTest& t) { t.make<obj_enemy_peon>(600, 300)->hp = 0; }, 2, 570, 200, 630, 245},
        {"a sale's cash over the sell box", Assist::CashPopups,
         [](CuesTest& t) {
             auto* box = rt::first<obj_sellbox>();
             t.make<obj_item_fruit>(box->x, box->y - 10)->value = 1;
         },
         2, 840, 70, 920, 105},
        {"prices greyed without the cash", Assist::PriceCues, [](CuesTest&) {}, 130, 300, 25, 700, 48},
        {"the pickable plant outlined", Assist::RipeCues,
         [](CuesTest& t) {
             auto* p = t.make<obj_plant>(496, 272);
             p->plantGrowth = 100, p->fruitGrowth = 90, p->fruitScale = 0.9;
             rt::input_mouse_move(496, 262);
         },
         2, 470, 210, 522, 290},
        {"a tick on the planting preview", Assist::PlantingMarks,
         [](CuesTest& t) {
             t.farmer().heldItem = 1;
             rt::input_mouse_move(560, 300);
         },
         2, 544, 288, 576, 320},
        {"a diamond round an alien's bolt", Assist::AlienShotShapes,
         [](CuesTest& t) { t.make<obj_shot_enemy>(700, 200); }, 1, 690, 190, 710, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_inside(diff(
                          c.assist, [&] { c.scene(*this); }, c.steps),
                      c.l, c.t, c.r, c.b);
    }
}

TEST_F(CuesTest, TheHurtFlashLiesOnTheEdgeAndTheShakeMovesOnlyThePicture) {
    auto hurt = [this] {
        auto& f = farmer();
        make<obj_shot_enemy>(f.x, f.y - 20);
    };
    const flowtest::Bounds flash = diff(Assist::HurtFlash, hurt, 3);
    const auto off = frame(Assist::HurtFlash, false, hurt, 3);
    const auto on = frame(Assist::HurtFlash, true, hurt, 3);
    EXPECT_EQ(off[256 * 960 + 480], on[256 * 960 + 480]) << "the middle of the screen is left alone";
    EXPECT_NE(off[256 * 960 + 2], on[256 * 960 + 2]) << "the left edge is red";
    EXPECT_GT(flash.count, 960 * 4);
    // The shake: most of the world's picture moves, the farmer's state does not.
    const auto still = frame(Assist::ScreenShake, false, hurt, 2);
    const double x_still = farmer().x, hp_still = farmer().hp;
    const auto shaken = frame(Assist::ScreenShake, true, hurt, 2);
    EXPECT_GT(flowtest::diff_bounds(still, shaken).count, 960 * 512 / 10);
    EXPECT_EQ(farmer().x, x_still);
    EXPECT_EQ(farmer().hp, hp_still);
    EXPECT_FALSE(assist_info(Assist::ScreenShake).on) << "off unless chosen";
}

TEST_F(CuesTest, ARefusedPurchaseClicksDullyOnlyWithThePriceCues) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        auto refused = [this] {
            steps(130); // the crates have landed; the farmer, without cash, stands by the ammunition
            farmer().x = 680, farmer().y = 120;
            rt::input_mouse_move(680, 60);
            rt::input_mouse_down(rt::mb_right);
        };
        frame(Assist::PriceCues, on, refused, 1);
        rt::input_mouse_up(rt::mb_right);
        EXPECT_TRUE(rt::instance_exists(rt::first<obj_levelcontroller>()->ammoBox)) << "nothing was sold";
        EXPECT_EQ(rt::first<obj_levelcontroller>()->money, 0);
        EXPECT_EQ(rt::audio_is_playing(snd_dullclick), on);
    }
}

TEST_F(CuesTest, ARipeFruitTwinklesNowAndThen) {
    // A plant whose fruit is ripe but out of the farmer's reach: no outline, a sparkle now and then.
    auto ripe = [this] {
        auto* p = make<obj_plant>(112, 432);
        p->plantGrowth = 100, p->fruitGrowth = 90, p->fruitScale = 0.9;
    };
    int shown = 0;
    for (int n = 0; n < 90; n += 10) shown += diff(Assist::RipeCues, ripe, n).count > 0;
    EXPECT_GT(shown, 0) << "it never twinkled in a second and a half";
    EXPECT_LT(shown, 9) << "it twinkles only now and then";
}

} // namespace

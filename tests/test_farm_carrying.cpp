// Carrying: what each source hands over, the water barrel's refill, throws and their arcs, the
// gun coming back out at night, selling on the sell box, puddles drying and the highlight.
#include <gtest/gtest.h>

#include "game/farm/carrying.h"
#include "game/player/shots.h"
#include "game/player/weapons.h"
#include "game/presentation/drawcontroller.h"
#include "test_farm_fixture.h"

namespace {

using FarmCarry = farmtest::FarmTest;

// The type is held by address and read only when the test runs, so a row does not depend on the
// type's number being set when the table is built. The name becomes part of the test's name and
// must be unique within its table.
struct PickupCase {
    const char* name;
    const int* object; // the source's type
    double value;      // a fruit item's value
    double heldItem;
    int heldItemSprite;
    double heldItemValue;
    bool sourceStays;
};

class FarmPickup : public FarmCarry, public ::testing::WithParamInterface<PickupCase> {};

// Every pick-up holsters the gun; stations stay, loose items are used up.
TEST_P(FarmPickup, HandsOverTheSourcesItem) {
    const auto& c = GetParam();
    auto* p = farmer(480, 300);
    auto* src =
        static_cast<par_pickuppable*>(rt::instance_create_layer(500, 300, global.layerInstance, *c.object));
    if (auto* it = src->as<par_item>()) it->value = c.value;
    step(); // the barrel fills on its first step
    // Kept before the pick-up, because a loose item is destroyed by it and src must not be read
    // afterwards.
    const int srcId = src->id;
    scr_item_pickup(*p, srcId);
    EXPECT_EQ(p->heldItem, c.heldItem);
    EXPECT_EQ(p->heldItemSprite, c.heldItemSprite);
    EXPECT_EQ(p->heldItemValue, c.heldItemValue);
    // Holds for every row, even the sell box and the puddle, which leave the hands empty: the gun
    // goes away and its number, 2, is remembered.
    EXPECT_EQ(p->gunEquipped, 0);
    EXPECT_EQ(p->gunEquippedLast, 2);
    EXPECT_EQ(alive(srcId), c.sourceStays);
}

// Held items are numbered 1 for a seed, 2 for water and 3 for a fruit, with 0 for nothing. Only
// the fruit row carries a value into the hands. The sell box and the puddle still set the held
// sprite although they hand over nothing.
INSTANTIATE_TEST_SUITE_P(
    Sources, FarmPickup,
    ::testing::Values(PickupCase{"SeedBox", &obj_seedbox::type, 0, 1, spr_seed, 0, true},
                      PickupCase{"FullBarrel", &obj_waterbarrel::type, 0, 2, spr_waterbucket, 0, true},
                      PickupCase{"SellBox", &obj_sellbox::type, 0, 0, spr_item_test, 0, true},
                      PickupCase{"SeedItem", &obj_item_seed::type, 0, 1, spr_seed, 0, false},
                      PickupCase{"FruitItem", &obj_item_fruit::type, 0.75, 3, spr_fruit, 0.75, false},
                      PickupCase{"Puddle", &obj_item_water::type, 0, 0, spr_watersplash, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmCarry, TheBarrelGivesOneBucketThenRefillsForThreeSecondsAndAStep) {
    auto* p = farmer(480, 300);
    auto* barrel = make<obj_waterbarrel>(500, 300);
    step();
    ASSERT_EQ(barrel->sprite_index, spr_waterbarrel);
    scr_item_pickup(*p, barrel->id);
    ASSERT_EQ(p->heldItem, 2);
    EXPECT_EQ(barrel->waterFillLevel, 0);
    // Empties the hands so that the second pick-up fails because of the barrel, not because
    // something is already held.
    p->heldItem = 0;
    steps(100);
    // An empty barrel gives nothing and its refill is not restarted.
    scr_item_pickup(*p, barrel->id);
    EXPECT_EQ(p->heldItem, 0);
    // The level still matches the 100 steps since the bucket was taken. Had the second attempt
    // restarted it, the refill would end later than the steps below allow: empty after 180 steps,
    // full after 181.
    EXPECT_EQ(barrel->waterFillLevel, 100);
    EXPECT_EQ(barrel->sprite_index, spr_waterbarrel_empty);
    steps(80);
    EXPECT_EQ(barrel->containedItem, 0);
    step();
    EXPECT_EQ(barrel->containedItem, 2);
    EXPECT_EQ(barrel->sprite_index, spr_waterbarrel);
}

// Both objects share one position, so the click must choose between them. The surviving box and
// the value 0.5 show that the fruit was chosen.
TEST_F(FarmCarry, AFruitUnderThePointerIsTakenBeforeTheBoxBeneathIt) {
    auto* p = farmer(480, 300);
    auto* box = make<obj_seedbox>(500, 300);
    auto* fruit = make<obj_item_fruit>(500, 300);
    fruit->value = 0.5;
    const int fruitId = fruit->id;
    point(500, 295);
    right_click();
    EXPECT_EQ(p->heldItem, 3);
    EXPECT_EQ(p->heldItemValue, 0.5);
    EXPECT_FALSE(alive(fruitId));
    EXPECT_TRUE(alive(box->id));
}

// A sound of -1 means the row makes no check on sound.
struct ThrowCase {
    const char* name;
    double heldItem;
    const int* object;
    int sound;
    double distance; // pointer straight right of the farmer
    double speed;
};

class FarmThrow : public FarmCarry, public ::testing::WithParamInterface<ThrowCase> {};

// A throw leaves the hands at 40 px up with a hop and slides toward the pointer at a twentieth of its
// distance, at most 10 px a step.
TEST_P(FarmThrow, LaunchesTheItemTowardThePointer) {
    const auto& c = GetParam();
    auto* p = farmer(300, 300);
    p->heldItem = c.heldItem;
    // Set for every row, though only a fruit passes it on; thrown water and seeds must come out
    // with value 0.
    p->heldItemValue = 0.9;
    point(300 + c.distance, 300);
    scr_item_throw(*p);
    ASSERT_EQ(rt::instance_number(*c.object), 1);
    auto* it = static_cast<par_item*>(rt::instance_find(*c.object, 0));
    EXPECT_EQ(it->x, 300);
    EXPECT_EQ(it->y, 300);
    EXPECT_NEAR(it->pushX, c.speed, 1e-9);
    EXPECT_NEAR(it->pushY, 0, 1e-9);
    EXPECT_EQ(it->pushFriction, 0.95);
    EXPECT_EQ(it->z, 40);
    EXPECT_EQ(it->jump, 5);
    EXPECT_EQ(it->value, c.heldItem == 3 ? 0.9 : 0);
    EXPECT_EQ(p->heldItem, 0);
    if (c.sound >= 0) { EXPECT_TRUE(rt::audio_is_playing(c.sound)); }
}

// The speed is distance / 20 up to the cap: 100 gives 5, 200 gives exactly 10, and 400 would give
// 20 but is held at 10. The seed's pointer is 300 pixels away, where it is thrown as an item
// instead of being planted.
INSTANTIATE_TEST_SUITE_P(Items, FarmThrow,
                         ::testing::Values(ThrowCase{"FruitNear", 3, &obj_item_fruit::type, -1, 100, 5},
                                           ThrowCase{"FruitAtTheCap", 3, &obj_item_fruit::type, -1, 200, 10},
                                           ThrowCase{"FruitFar", 3, &obj_item_fruit::type, -1, 400, 10},
                                           ThrowCase{"Water", 2, &obj_item_water::type, snd_splash, 100, 5},
                                           ThrowCase{"UnplantableSeed", 1, &obj_item_seed::type, -1, 300,
                                                     10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmCarry, EmptyHandsThrowNothing) {
    auto* p = farmer(300, 300);
    // Comparing the count of instances created also catches one that is made and destroyed within
    // the call.
    const int before = rt::world_stats().created;
    point(400, 300);
    scr_item_throw(*p);
    EXPECT_EQ(rt::world_stats().created, before);
    EXPECT_EQ(p->heldItem, 0);
}

TEST_F(FarmCarry, AThrownFruitLandsWhereThePushRunsOut) {
    auto* p = farmer(300, 300);
    p->heldItem = 3;
    point(400, 300);
    scr_item_throw(*p);
    auto* fruit = static_cast<par_item*>(rt::instance_find(obj_item_fruit::type, 0));
    // The hop from a height of 40 lasts 58 steps: still in the air after 57, on the ground after
    // the next.
    steps(57);
    EXPECT_GT(fruit->z, 0);
    step();
    EXPECT_EQ(fruit->z, 0);
    EXPECT_GT(fruit->x, 370);
    // A push of 5 that shrinks by the factor 0.95 adds up to at most 5 / 0.05 = 100 pixels, so the
    // fruit comes close to the pointer at 400 without reaching it.
    EXPECT_LT(fruit->x, 400);
}

// The pointer's x decides what a held seed does: at 470, beside the farmer, it is planted; at 600
// it is thrown as an item.
struct NightThrowCase {
    const char* name;
    bool day;
    double heldItem;
    double mx; // pointer x; the farmer stands at 480, 300
    bool gunOut;
};

class FarmNightThrow : public FarmCarry, public ::testing::WithParamInterface<NightThrowCase> {};

// At night a throw takes the last gun back up at once; planting a seed does not.
TEST_P(FarmNightThrow, GunComesBackOnlyForAThrowAtNight) {
    const auto& c = GetParam();
    // Comes before the throw because the controller replaces the plant grid, which the planted
    // seed needs.
    controller(c.day);
    auto* p = farmer(480, 300);
    // Gun 1 instead of the 2 that a pick-up leaves here, so the result shows that the remembered
    // number is used and not a fixed one.
    p->gunEquippedLast = 1;
    p->gunEquipped = 0;
    p->heldItem = c.heldItem;
    point(c.mx, 290);
    scr_item_throw(*p);
    EXPECT_EQ(p->gunEquipped, c.gunOut ? 1 : 0);
    if (c.gunOut) {
        // The drawn gun must change along with the number, so its sprite is compared with that of
        // the weapon in slot 1.
        EXPECT_EQ(p->gunSprite, static_cast<par_playerweapon*>(rt::find(p->gunID[1]))->gunSprite);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, FarmNightThrow,
                         ::testing::Values(NightThrowCase{"DayFruit", true, 3, 600, false},
                                           NightThrowCase{"NightFruit", false, 3, 600, true},
                                           NightThrowCase{"NightWater", false, 2, 600, true},
                                           NightThrowCase{"NightSeedItem", false, 1, 600, true},
                                           NightThrowCase{"NightPlanted", false, 1, 470, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SaleCase {
    const char* name;
    double value;
    double z;
    double money; // cash after the step
    bool sold;
};

class FarmSale : public FarmCarry, public ::testing::WithParamInterface<SaleCase> {};

// A landed fruit on the sell box pays ten times its value and rings the till.
TEST_P(FarmSale, AFruitLandingOnTheSellBox) {
    const auto& c = GetParam();
    // Starts with 5 in cash, so each row's money is 5 plus ten times the value: 0.8015 gives 5 +
    // 8.015 = 13.015.
    auto* lc = controller(true, 5);
    make<obj_sellbox>(880, 132);
    auto* fruit = make<obj_item_fruit>(880, 130);
    fruit->value = c.value;
    fruit->z = c.z;
    const int fruitId = fruit->id;
    step();
    EXPECT_NEAR(lc->money, c.money, 1e-9);
    EXPECT_EQ(alive(fruitId), !c.sold);
    EXPECT_EQ(rt::audio_is_playing(snd_cash), c.sold);
}

// A worthless fruit is still taken and rings the till while paying 0. One at height 20 passes over
// the box unsold.
INSTANTIATE_TEST_SUITE_P(Fruit, FarmSale,
                         ::testing::Values(SaleCase{"Full", 1, 0, 15, true},
                                           SaleCase{"JustRipe", 0.8015, 0, 13.015, true},
                                           SaleCase{"Worthless", 0, 0, 5, true},
                                           SaleCase{"FlyingOver", 1, 20, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One step must handle both fruits: 10 for the first and 9 for the second make 19.
TEST_F(FarmCarry, TwoFruitsLandingTogetherAreBothSold) {
    auto* lc = controller(true, 0);
    make<obj_sellbox>(880, 132);
    make<obj_item_fruit>(878, 130)->value = 1;
    make<obj_item_fruit>(882, 130)->value = 0.9;
    step();
    EXPECT_NEAR(lc->money, 19, 1e-9);
    EXPECT_EQ(rt::instance_number(obj_item_fruit::type), 0);
}

// Lying on the ground for 100 steps does not remove the fruit, so its loss in the next step is due
// to the shot placed on it.
TEST_F(FarmCarry, AFruitOffTheSellBoxStaysUntilAShotHitsIt) {
    const int fruitId = make<obj_item_fruit>(300, 300)->id;
    steps(100);
    ASSERT_TRUE(alive(fruitId));
    make<obj_shot_enemy>(300, 300);
    step();
    EXPECT_FALSE(alive(fruitId));
}

TEST_F(FarmCarry, APuddleFadesAndDriesUpAfterTwentySeconds) {
    auto* puddle = make<obj_item_water>(300, 300);
    const int id = puddle->id;
    // Half of the 1200-step life has passed, so the alpha is 1 - 600 / 1200 = 0.5. The puddle
    // survives step 1199 and is gone after step 1200; from then on only its id may be used.
    steps(600);
    EXPECT_NEAR(puddle->image_alpha, 0.5, 1e-9);
    steps(599);
    EXPECT_TRUE(alive(id));
    step();
    EXPECT_FALSE(alive(id));
}

TEST_F(FarmCarry, ASeedItemIsNeverPlantedByItself) {
    make<obj_item_seed>(300, 300);
    steps(200);
    EXPECT_EQ(rt::instance_number(obj_item_seed::type), 1);
    EXPECT_EQ(rt::instance_number(obj_plant::type), 0);
}

// The pointed-at station is drawn green in that very frame and the flag is cleared for the next.
TEST_F(FarmCarry, APointedAtStationIsHighlightedInThatFrame) {
    make<obj_drawcontroller>(0, 0);
    farmer(480, 300);
    auto* box = make<obj_seedbox>(700, 300); // out of reach: highlighted all the same
    point(700, 295);
    step();
    EXPECT_EQ(box->image_blend, rt::c_lime);
    // The flag is already 0 once the step is over, so the highlight can be read only from the
    // blend colour, which keeps its value until the next step.
    EXPECT_EQ(box->selected, 0);
    // Moving the pointer off the box shows that the green does not stick: the following step sets
    // the blend back to white.
    point(600, 295);
    step();
    EXPECT_EQ(box->image_blend, rt::c_white);
}

} // namespace

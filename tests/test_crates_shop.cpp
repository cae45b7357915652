// The shop: crates sliding in, the weapon crate's offer looked up one step late (and without a
// farmer), every purchase rule, restocking and buying a crate that is still on its way down.
#include <gtest/gtest.h>

#include "game/farm/carrying.h"
#include "game/player/weapons.h"
#include "test_farm_fixture.h"

namespace {

class CratesShop : public farmtest::FarmTest {
  protected:
    obj_crate* weapon_crate(int type, double x = 320, double y = -40) {
        auto* c = make<obj_crate>(x, y);
        c->weaponType = type;
        return c;
    }
};

struct SlideCase {
    const char* name;
    const int* object;
    double startY;
    int stepsToLand;
};

class CrateSlide : public CratesShop, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(CrateSlide, SlidesOnePixelAStepAndStopsOnTheLandingLine) {
    const auto& c = GetParam();
    auto* crate = rt::instance_create_layer(320, c.startY, global.layerInstance, *c.object);
    steps(c.stepsToLand - 1);
    EXPECT_EQ(crate->y, 74);
    step();
    EXPECT_EQ(crate->y, 75);
    steps(50);
    EXPECT_EQ(crate->y, 75);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrateSlide,
                         ::testing::Values(SlideCase{"Weapon", &obj_crate::type, -40, 115},
                                           SlideCase{"Ammo", &obj_ammobox::type, -40, 115},
                                           SlideCase{"Health", &obj_healthbox::type, -400, 475}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OfferCase {
    int type;
    const char* name;
    double cost;
    int sprite;
};

class CrateOffer : public CratesShop, public ::testing::WithParamInterface<OfferCase> {};

// The farmer starts with tier 0 of melee and pistols and nothing else, so the first crates offer
// tier 1 of those two and tier 0 of the others.
TEST_P(CrateOffer, ShowsTheNextTierOneStepAfterItsCreation) {
    const auto& c = GetParam();
    farmer();
    auto* crate = weapon_crate(c.type);
    EXPECT_EQ(crate->showName, "");
    EXPECT_EQ(crate->showSprite, rt::noone);
    step();
    EXPECT_EQ(crate->showName, c.name);
    EXPECT_EQ(crate->showCost, c.cost);
    EXPECT_EQ(crate->showSprite, c.sprite);
}

INSTANTIATE_TEST_SUITE_P(Types, CrateOffer,
                         ::testing::Values(OfferCase{1, "Axe", 75, spr_axe_icon},
                                           OfferCase{2, "Pistol", 100, spr_handgun_icon},
                                           OfferCase{3, "Shotgun", 125, spr_shotgun_icon},
                                           OfferCase{4, "Uzi", 150, spr_uzi_icon}),
                         [](const auto& info) { return std::string(info.param.name); });

// The farmer may be gone (dead) when the crate looks its offer up: it shows nothing, sells
// nothing, and looks again every step until a farmer is there.
TEST_F(CratesShop, AWeaponCrateWithoutAFarmerWaitsForOne) {
    auto* p = farmer();
    auto* crate = weapon_crate(2);
    rt::instance_destroy(p);
    steps(5);
    EXPECT_EQ(crate->showName, "");
    EXPECT_EQ(crate->showSprite, rt::noone);
    EXPECT_EQ(crate->showCost, 0);
    EXPECT_FALSE(crate->priced);
    auto* again = farmer();
    again->gunLevel[2] = 1;
    step();
    EXPECT_EQ(crate->showName, "Beagle");
    EXPECT_EQ(crate->showCost, 400);
}

TEST_F(CratesShop, HealthAndAmmoBoxesShowTheirOfferAtOnce) {
    auto* h = make<obj_healthbox>(620, -400);
    auto* a = make<obj_ammobox>(680, -40);
    EXPECT_EQ(h->showName, "Health");
    EXPECT_EQ(h->showCost, 50);
    EXPECT_EQ(h->showSprite, spr_health_icon);
    EXPECT_EQ(a->showName, "AMMO");
    EXPECT_EQ(a->showCost, 25);
    EXPECT_EQ(a->showSprite, spr_ammo_icon);
}

struct SupplyCase {
    const char* name;
    bool health; // else the ammunition box
    double money;
    double hp;
    bool fullAmmo;
    double gunEquipped;
    bool bought;
    double moneyAfter;
    double hpAfter;
    std::array<double, 3> ammoAfter; // types 2, 3, 4
};

class CrateSupply : public CratesShop, public ::testing::WithParamInterface<SupplyCase> {};

// Money is the level controller's, the price the box's; the buyer keeps the gun in hand.
TEST_P(CrateSupply, BuysOnlyWhenTheRuleAllows) {
    const auto& c = GetParam();
    auto* lc = controller(true, c.money);
    auto* p = farmer();
    p->hp = c.hp;
    if (c.fullAmmo) p->ammo = p->ammoMax;
    p->gunEquipped = c.gunEquipped;
    crate_base* box = c.health ? static_cast<crate_base*>(make<obj_healthbox>(500, 75))
                               : static_cast<crate_base*>(make<obj_ammobox>(500, 75));
    const int boxId = box->id;
    scr_item_pickup(*p, boxId);
    EXPECT_EQ(alive(boxId), !c.bought);
    EXPECT_EQ(lc->money, c.moneyAfter);
    EXPECT_EQ(p->hp, c.hpAfter);
    EXPECT_EQ(p->showHealth, c.health && c.bought ? 120 : 0);
    EXPECT_EQ(p->ammo[2], c.ammoAfter[0]);
    EXPECT_EQ(p->ammo[3], c.ammoAfter[1]);
    EXPECT_EQ(p->ammo[4], c.ammoAfter[2]);
    EXPECT_EQ(p->heldItem, 0);
    EXPECT_EQ(p->gunEquipped, c.gunEquipped);
}

// Start: ammo 150/200, 25/100, 100/500, health 6 of 6.
INSTANTIATE_TEST_SUITE_P(
    Rules, CrateSupply,
    ::testing::Values(
        SupplyCase{"HealthExactMoney", true, 50, 2, false, 2, true, 0, 5, {150, 25, 100}},
        SupplyCase{"HealthOneBelowFullSpendsAll", true, 80, 5, false, 2, true, 30, 6, {150, 25, 100}},
        SupplyCase{"HealthAtFull", true, 80, 6, false, 2, false, 80, 6, {150, 25, 100}},
        SupplyCase{"HealthTooPoor", true, 49, 2, false, 2, false, 49, 2, {150, 25, 100}},
        SupplyCase{"AmmoExactMoney", false, 25, 6, false, 2, true, 0, 6, {200, 50, 225}},
        SupplyCase{"AmmoAtFullSpendsAndAddsNothing", false, 30, 6, true, 2, true, 5, 6, {200, 100, 500}},
        SupplyCase{"AmmoWithMeleeInHand", false, 100, 6, false, 1, false, 100, 6, {150, 25, 100}},
        SupplyCase{"AmmoWithHandsHolstered", false, 25, 6, false, 0, true, 0, 6, {200, 50, 225}},
        SupplyCase{"AmmoTooPoor", false, 24, 6, false, 2, false, 24, 6, {150, 25, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WeaponCase {
    const char* name;
    int type;
    double money;
    bool bought;
    double moneyAfter;
    const int* newObject; // the weapon that ends up in slot `type`
    double gunEquipped;   // the slot in hand afterwards
};

class CrateWeapon : public CratesShop, public ::testing::WithParamInterface<WeaponCase> {};

// A purchase replaces the weapon of that type and puts the new one in hand.
TEST_P(CrateWeapon, BuysTheNextTier) {
    const auto& c = GetParam();
    auto* lc = controller(true, c.money);
    auto* p = farmer(); // revolver (type 2) in hand
    auto* crate = weapon_crate(c.type, 500, 75);
    step(); // the crate looks its offer up
    lc->money = c.money;
    const int oldGun = p->gunID[std::size_t(c.type)];
    const double oldLevel = p->gunLevel[std::size_t(c.type)];
    const int crateId = crate->id;
    scr_item_pickup(*p, crateId);
    EXPECT_EQ(alive(crateId), !c.bought);
    EXPECT_EQ(lc->money, c.moneyAfter);
    EXPECT_EQ(p->gunLevel[std::size_t(c.type)], oldLevel + (c.bought ? 1 : 0));
    auto* gun = rt::find(p->gunID[std::size_t(c.type)]);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->object_index, *c.newObject);
    EXPECT_EQ(static_cast<par_playerweapon*>(gun)->owner, p->id);
    if (c.bought && oldGun != rt::noone) { EXPECT_FALSE(alive(oldGun)); }
    EXPECT_EQ(p->gunEquipped, c.gunEquipped);
    if (c.bought) { EXPECT_EQ(p->gunSprite, static_cast<par_playerweapon*>(gun)->gunSprite); }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CrateWeapon,
    ::testing::Values(
        WeaponCase{"ExactMoneyReplacesTheGunInHand", 2, 100, true, 0, &obj_weapon_pistol_1::type, 2},
        WeaponCase{"TooPoorChangesNothing", 2, 99, false, 99, &obj_weapon_pistol_0::type, 2},
        WeaponCase{"AnotherTypeSwitchesTheHand", 1, 80, true, 5, &obj_weapon_melee_1::type, 1},
        WeaponCase{"AFirstShotgunFillsTheEmptySlot", 3, 125, true, 0, &obj_weapon_shotgun_0::type, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CratesShop, AWeaponCrateSellsNothingBeforeItsOfferIsKnown) {
    auto* lc = controller(true, 1000);
    auto* p = farmer();
    auto* crate = weapon_crate(2, 500, 75);
    scr_item_pickup(*p, crate->id); // its price is still 0
    EXPECT_TRUE(alive(crate->id));
    EXPECT_EQ(lc->money, 1000);
    EXPECT_EQ(p->gunLevel[2], 0);
}

TEST_F(CratesShop, NoCrateForATypeAfterItsTopTier) {
    auto* lc = controller(true, 1000);
    auto* p = farmer(330, 116);
    p->gunLevel[1] = 1; // the axe: the next crate offers the chainsaw, the last tier
    step();
    ASSERT_TRUE(rt::instance_exists(lc->upgradeBox[1]));
    auto* crate = static_cast<obj_crate*>(rt::find(lc->upgradeBox[1]));
    crate->y = 75;
    step();
    EXPECT_EQ(crate->showName, "Chainsaw");
    scr_item_pickup(*p, crate->id);
    EXPECT_EQ(p->gunLevel[1], 2);
    steps(3);
    EXPECT_FALSE(rt::instance_exists(lc->upgradeBox[1]));
    int crates1 = 0;
    rt::with<obj_crate>([&](obj_crate& c) { crates1 += c.weaponType == 1; });
    EXPECT_EQ(crates1, 0);
    // The other slots, health and ammunition included, keep their crates.
    EXPECT_TRUE(rt::instance_exists(lc->upgradeBox[2]));
    EXPECT_TRUE(rt::instance_exists(lc->healthBox));
    EXPECT_TRUE(rt::instance_exists(lc->ammoBox));
}

// Reach counts from the farmer's feet, so a crate low enough in its slide can be bought.
TEST_F(CratesShop, ACrateCanBeBoughtWhileStillSlidingIn) {
    auto* lc = controller(true, 200);
    auto* p = farmer(320, 116);
    auto* crate = weapon_crate(2, 320, 50);
    step();
    ASSERT_LT(crate->y, 75);
    const int id = crate->id;
    point(crate->x, crate->y - 4);
    right_click();
    EXPECT_FALSE(alive(id));
    EXPECT_EQ(lc->money, 100);
    EXPECT_EQ(p->gunLevel[2], 1);
    EXPECT_EQ(p->heldItem, 0);
}

struct CrateDrawCase {
    const char* name;
    bool pointed;
    bool priced; // a step has passed since creation
};

class CrateDraw : public CratesShop, public ::testing::WithParamInterface<CrateDrawCase> {};

// The price shows once the offer is known, the name only while pointed at, and the shadow always
// sits on the landing line, however high the crate still is.
TEST_P(CrateDraw, ShowsPriceAlwaysAndNameWhenPointedAt) {
    const auto& c = GetParam();
    farmer(480, 300);
    auto* crate = weapon_crate(1, 320, c.priced ? 59 : 60);
    if (c.priced) step();
    crate->selected = c.pointed ? 1 : 0;
    rt::draw_log_enable(true);
    rt::draw_log_clear();
    scr_draw_crate(*crate);
    const std::string log = rt::draw_log();
    rt::draw_log_enable(false);
    EXPECT_NE(log.find("sprite spr_shadow 0 320 75"), std::string::npos) << log;
    EXPECT_NE(log.find("sprite spr_crate 0 320 60"), std::string::npos) << log;
    EXPECT_EQ(log.find("text 320 28 $75") != std::string::npos, c.priced) << log;
    EXPECT_EQ(log.find("sprite spr_axe_icon 0 320 44") != std::string::npos, c.priced) << log;
    EXPECT_EQ(log.find("text 320 14 Axe") != std::string::npos, c.pointed && c.priced) << log;
    EXPECT_EQ(crate->image_blend, c.pointed ? rt::c_lime : rt::c_white);
    EXPECT_EQ(crate->selected, 0);
}

INSTANTIATE_TEST_SUITE_P(States, CrateDraw,
                         ::testing::Values(CrateDrawCase{"Priced", false, true},
                                           CrateDrawCase{"PricedPointedAt", true, true},
                                           CrateDrawCase{"FirstStep", false, false},
                                           CrateDrawCase{"FirstStepPointedAt", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

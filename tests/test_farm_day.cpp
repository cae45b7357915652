// A day's work played with the mouse: seeds from the box, planting, water from the barrel thrown
// on the plants, waiting for the fruit, picking, selling on the sell box, and a purchase.
#include <gtest/gtest.h>

#include <vector>

#include "test_farm_fixture.h"

namespace {

class FarmDay : public farmtest::FarmTest {
  protected:
    // The farmer walks between jobs in a real game; here it is put where the job is.
    void at(par_player* p, double x, double y) {
        p->x = x;
        p->y = y;
    }
    void click(double mx, double my) {
        point(mx, my);
        right_click();
    }
};

TEST_F(FarmDay, FromSeedToCashToAPurchase) {
    auto* lc = controller(true, 0);
    auto* p = farmer(480, 300);
    make<obj_seedbox>(112, 104);
    auto* barrel = make<obj_waterbarrel>(784, 104);
    make<obj_sellbox>(880, 132);

    const std::vector<std::pair<int, int>> cells{{12, 9}, {14, 9}, {16, 9}};
    std::vector<int> plants;
    for (auto [cx, cy] : cells) {
        at(p, 112, 130);
        click(112, 100);
        ASSERT_EQ(p->heldItem, 1);
        at(p, cx * 32 + 16, cy * 32 + 40);
        click(cx * 32 + 16, cy * 32 + 16);
        ASSERT_EQ(p->heldItem, 0);
        ASSERT_EQ(cell(cx, cy), 1);
        plants.push_back(rt::instance_find(obj_plant::type, int(plants.size()))->id);

        steps(int(barrel->waterFillMax)); // the barrel refills between trips
        at(p, 784, 130);
        click(784, 100);
        ASSERT_EQ(p->heldItem, 2);
        at(p, cx * 32 + 16, cy * 32 + 52);
        click(cx * 32 + 16, cy * 32 + 16); // the puddle lands on the plant
        ASSERT_EQ(p->heldItem, 0);
    }

    // The plants grow in the puddles, then dry, then bear; a full fruit takes most of the day.
    auto* last = static_cast<obj_plant*>(rt::find(plants.back()));
    int waited = 0;
    while (last->fruitGrowth < 100 && waited < 10000) step(), ++waited;
    ASSERT_GE(last->fruitGrowth, 100) << "the fruit should be full within the first day";
    EXPECT_EQ(lc->isDay, 1);
    EXPECT_GT(last->plantGrowth, 100); // the puddle pushed it past full

    for (int id : plants) {
        auto* plant = rt::find(id);
        ASSERT_NE(plant, nullptr);
        at(p, plant->x, plant->y + 36);
        click(plant->x, plant->y - 4);
        ASSERT_EQ(p->heldItem, 3);
        EXPECT_NEAR(p->heldItemValue, 1, 1e-3);
        const double before = lc->money;
        at(p, 880, 180);
        click(880, 130);
        steps(60); // the fruit's arc ends on the box
        EXPECT_NEAR(lc->money - before, 10 * p->heldItemValue, 1e-9);
    }
    EXPECT_EQ(rt::instance_number(obj_item_fruit::type), 0);
    const double cash = lc->money;
    ASSERT_GE(cash, 25);

    // Ammunition from the crate the controller dropped into its slot.
    auto* ammo = rt::find(lc->ammoBox);
    ASSERT_NE(ammo, nullptr);
    ASSERT_EQ(ammo->y, 75);
    const int ammoId = ammo->id;
    at(p, ammo->x, 130);
    click(ammo->x, 70);
    EXPECT_FALSE(alive(ammoId));
    EXPECT_NEAR(lc->money, cash - 25, 1e-9);
    EXPECT_EQ(p->ammo[2], 200);
}

} // namespace

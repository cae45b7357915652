// Plants: where a seed may go, planting and the grid, growth by day and in water, toughening,
// ripening, picking, shots and the death that frees the cell.
#include <gtest/gtest.h>

#include "game/farm/carrying.h"
#include "game/player/shots.h"
#include "test_farm_fixture.h"

namespace {

// Drives plants through the farm fixture: a test marks a cell and makes a plant, or has the farmer
// throw a seed, then runs whole steps and reads the fields back. Plants and global.plantGrid are
// two records of the same fact, so tests that plant or kill check both. Timers, growth and hit
// points are often set by hand to bring a rule within a few steps. The case tables vary one
// condition at a time around each limit.
class FarmPlants : public farmtest::FarmTest {
  protected:
    // A plant as the farmer's throw leaves it: at the centre of cell (cx, cy), its cell marked.
    obj_plant* plant_at(int cx, int cy) {
        // Making the object directly bypasses scr_item_throw, so the mark is set by hand. Without
        // it, the checks that a surviving plant still holds its cell would fail.
        rt::ds_grid_set(global.plantGrid, cx, cy, 1);
        // Cells are 32 px wide and x, y is the centre: cell (15, 9) gives (496, 304).
        return make<obj_plant>(cx * 32 + 16, cy * 32 + 16);
    }
};

// The limits follow from the rows. With the farmer at (480, 300), reach starts at (480, 284): a
// pointer at x 559 is 79 px away and accepted, 560 is 80 px away and refused. The field runs from
// above 32 to below 928 across and from above 100 to below 480 down. The two pointers outside the
// room are still within 80 px, so it is the margin that refuses them and not the reach.
struct PlantableCase {
    const char* name;
    double px, py; // the farmer
    double mx, my; // the pointer
    bool taken;    // the cell under the pointer already holds a plant
    bool expected;
};

class FarmPlantable : public FarmPlants, public ::testing::WithParamInterface<PlantableCase> {};

TEST_P(FarmPlantable, AnswersForThePointerCell) {
    const auto& c = GetParam();
    auto* p = farmer(c.px, c.py);
    // Marks the grid without making a plant, so the refusal has to come from the grid. The pointer
    // (480, 290) falls in cell (15, 9).
    if (c.taken) rt::ds_grid_set(global.plantGrid, plant_cell(c.mx), plant_cell(c.my), 1);
    point(c.mx, c.my);
    EXPECT_EQ(scr_check_plantable(*p), c.expected);
}

// Reach is measured from 16 px above the feet; the margins are strict.
INSTANTIATE_TEST_SUITE_P(
    Cells, FarmPlantable,
    ::testing::Values(PlantableCase{"FreeInReach", 480, 300, 480, 290, false, true},
                      PlantableCase{"Taken", 480, 300, 480, 290, true, false},
                      PlantableCase{"JustInReach", 480, 300, 559, 284, false, true},
                      PlantableCase{"OutOfReach", 480, 300, 560, 284, false, false},
                      PlantableCase{"LeftMargin", 40, 300, 32, 290, false, false},
                      PlantableCase{"InsideLeftMargin", 40, 300, 33, 290, false, true},
                      PlantableCase{"RightMargin", 920, 300, 928, 290, false, false},
                      PlantableCase{"InsideRightMargin", 920, 300, 927, 290, false, true},
                      PlantableCase{"TopMargin", 480, 116, 480, 100, false, false},
                      PlantableCase{"InsideTopMargin", 480, 116, 480, 101, false, true},
                      PlantableCase{"BottomMargin", 480, 476, 480, 480, false, false},
                      PlantableCase{"InsideBottomMargin", 480, 476, 480, 479, false, true},
                      PlantableCase{"PointerLeftOfTheRoom", 40, 300, -20, 290, false, false},
                      PlantableCase{"PointerBelowTheRoom", 480, 476, 480, 530, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// In the OutsideTheField row the reach starts at (480, 134), 39 px from the pointer, so the
// refusal comes from y 95 lying above the top margin. OutOfReach is 120 px off to the side.
struct ThrowSeedCase {
    const char* name;
    double px, py;
    double mx, my;
    bool taken;
    bool planted;
};

class FarmSeedThrow : public FarmPlants, public ::testing::WithParamInterface<ThrowSeedCase> {};

TEST_P(FarmSeedThrow, PlantsOrDropsASeedItem) {
    const auto& c = GetParam();
    auto* p = farmer(c.px, c.py);
    // A real plant stands here, unlike in the plantable test, so the throw must neither add a
    // second one nor replace the first.
    if (c.taken) plant_at(plant_cell(c.mx), plant_cell(c.my));
    // Taken after the setup plant, so the checks below measure what the throw itself added. It
    // also serves as the index of the new plant.
    const int plantsBefore = rt::instance_number(obj_plant::type);
    p->heldItem = 1;
    p->heldItemSprite = spr_seed;
    point(c.mx, c.my);
    scr_item_throw(*p);
    // The hand is emptied whether the seed was planted or dropped; a refused throw does not give
    // the seed back.
    EXPECT_EQ(p->heldItem, 0);
    EXPECT_EQ(p->heldItemSprite, rt::noone);
    EXPECT_EQ(rt::instance_number(obj_plant::type) - plantsBefore, c.planted ? 1 : 0);
    EXPECT_EQ(rt::instance_number(obj_item_seed::type), c.planted ? 0 : 1);
    EXPECT_EQ(rt::audio_is_playing(snd_plant), c.planted);
    if (c.planted) {
        auto* plant = rt::instance_find(obj_plant::type, plantsBefore); // the newest
        ASSERT_NE(plant, nullptr);
        // The plant snaps to its cell and not to the pointer: 470 / 32 falls in column 14, whose
        // centre is 14 * 32 + 16 = 464.
        EXPECT_EQ(plant->x, plant_cell(c.mx) * 32 + 16);
        EXPECT_EQ(plant->y, plant_cell(c.my) * 32 + 16);
        EXPECT_EQ(cell(plant_cell(c.mx), plant_cell(c.my)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FarmSeedThrow,
                         ::testing::Values(ThrowSeedCase{"FreeCell", 480, 300, 470, 290, false, true},
                                           ThrowSeedCase{"TakenCell", 480, 300, 470, 290, true, false},
                                           ThrowSeedCase{"OutOfReach", 480, 300, 600, 290, false, false},
                                           ThrowSeedCase{"OutsideTheField", 480, 150, 480, 95, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmPlants, ADeadPlantFreesItsCellForANewSeed) {
    auto* p = farmer(480, 300);
    point(470, 290);
    // This test plants through the real throw, so the mark that death must clear is the one the
    // game made.
    p->heldItem = 1;
    scr_item_throw(*p);
    ASSERT_EQ(cell(14, 9), 1);
    auto* plant = static_cast<obj_plant*>(rt::instance_find(obj_plant::type, 0));
    // The id is kept because the plant is expected to be gone after the step, when its pointer
    // should not be read.
    const int id = plant->id;
    // Half a point is still above zero, yet the plant dies: a remainder below one whole point does
    // not keep it alive.
    plant->hp = 0.5;
    step();
    EXPECT_FALSE(alive(id));
    EXPECT_EQ(cell(14, 9), 0);
    // Neither farmer nor pointer has moved, so this asks about the very cell that was just freed.
    EXPECT_TRUE(scr_check_plantable(*p));
}

TEST_F(FarmPlants, ALivingPlantKeepsItsCell) {
    auto* plant = plant_at(15, 9);
    steps(10);
    EXPECT_TRUE(alive(plant->id));
    EXPECT_EQ(cell(15, 9), 1);
}

struct GrowthCase {
    const char* name;
    bool day;
    bool watered;
    int steps;
    double growth;
    double hpMax;
};

class FarmGrowth : public FarmPlants, public ::testing::WithParamInterface<GrowthCase> {};

// A fresh plant grows 0.015 a daytime step, four times that in water, nothing at night; growing, it
// toughens every 180 daytime steps (the first on the 181st).
TEST_P(FarmGrowth, GrowsAndToughensOnlyByDay) {
    const auto& c = GetParam();
    // A plant grows as by day when no controller has been set up, so the night cases alone need
    // this call.
    if (!c.day) controller(false);
    auto* plant = plant_at(15, 9);
    // The expected 6.0 is 100 * 0.06, so the puddle must last for all 100 steps.
    if (c.watered) make<obj_item_water>(plant->x, plant->y);
    steps(c.steps);
    // The sum of many 0.015 steps is not exact in binary, hence the tolerance; hpMax moves in
    // whole points and is compared exactly.
    EXPECT_NEAR(plant->plantGrowth, c.growth, 1e-9);
    EXPECT_EQ(plant->hpMax, c.hpMax);
}

INSTANTIATE_TEST_SUITE_P(Phases, FarmGrowth,
                         ::testing::Values(GrowthCase{"DayDry", true, false, 100, 1.5, 1},
                                           GrowthCase{"DayWatered", true, true, 100, 6.0, 1},
                                           GrowthCase{"DayBeforeToughening", true, false, 180, 2.7, 1},
                                           GrowthCase{"DayToughened", true, false, 181, 2.715, 2},
                                           GrowthCase{"NightDry", false, false, 400, 0, 1},
                                           GrowthCase{"NightWatered", false, true, 400, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmPlants, APuddleHealsUpToToughnessDayAndNight) {
    // Day has to come first, because the night controller stays in place once it is made.
    for (bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        if (!day) controller(false);
        // The day plant is still standing in the second round, so the night plant gets a cell of
        // its own.
        auto* plant = plant_at(day ? 10 : 12, 9);
        plant->hpMax = 4;
        plant->hp = 2;
        plant->hpIncTimer = 100000; // no toughening in the way
        make<obj_item_water>(plant->x, plant->y);
        steps(30);
        // 30 steps heal half a point, which is 1/60 a step.
        EXPECT_NEAR(plant->hp, 2.5, 1e-9);
        // Uncapped, 200 more steps would add about 3.33 and pass 5.8, so an exact 4 shows that
        // healing stops at hpMax.
        steps(200);
        EXPECT_EQ(plant->hp, 4);
    }
}

TEST_F(FarmPlants, ToughnessStopsAtFour) {
    auto* plant = plant_at(15, 9);
    plant->plantGrowth = 100; // grown: toughens every 360 steps
    // Five periods, though three are enough to go from 1 to 4; the last two must change nothing.
    steps(361 * 5);
    EXPECT_EQ(plant->hpMax, 4);
    // No puddle is near, so hp can reach 4 only if it rises along with hpMax.
    EXPECT_EQ(plant->hp, 4);
}

TEST_F(FarmPlants, AWateredPlantGrowsPastFullButIsDrawnAtMostAQuarterTaller) {
    auto* plant = plant_at(15, 9);
    plant->plantGrowth = 130;
    make<obj_item_water>(plant->x, plant->y);
    step();
    // The step adds 0.045 and not the 0.06 of a young plant in water: past full growth the plain
    // 0.015 is gone and three times that remains.
    EXPECT_NEAR(plant->plantGrowth, 130.045, 1e-9);
    EXPECT_EQ(plant->image_yscale, 1.25);
}

struct RipeCase {
    const char* name;
    // The value before the step. The fruit grows first and is judged afterwards: 79.98 becomes
    // 79.995 and stays unripe, 80 becomes 80.015 and is ripe.
    double fruitGrowth;
    double containedItem;
};

class FarmRipening : public FarmPlants, public ::testing::WithParamInterface<RipeCase> {};

TEST_P(FarmRipening, AFruitIsPickableAboveEighty) {
    auto* plant = plant_at(15, 9);
    plant->plantGrowth = 100;
    plant->fruitGrowth = GetParam().fruitGrowth;
    step();
    EXPECT_NEAR(plant->fruitGrowth, GetParam().fruitGrowth + 0.015, 1e-9);
    // The scale follows the growth of the same step; a scale left over from before it would be off
    // by 0.00015, far outside this tolerance.
    EXPECT_NEAR(plant->fruitScale, plant->fruitGrowth / 100, 1e-12);
    EXPECT_EQ(plant->containedItem, GetParam().containedItem);
}

INSTANTIATE_TEST_SUITE_P(Growth, FarmRipening,
                         ::testing::Values(RipeCase{"Green", 50, 0}, RipeCase{"AlmostRipe", 79.98, 0},
                                           RipeCase{"Ripe", 80, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmPlants, ABodyThatIsNotFullGrowsNoFruit) {
    auto* plant = plant_at(15, 9);
    // Ten steps bring the body to about 50.15, still well short of full.
    plant->plantGrowth = 50;
    steps(10);
    EXPECT_EQ(plant->fruitGrowth, 0);
}

TEST_F(FarmPlants, ARipeFruitStaysPickableAllNight) {
    controller(false);
    auto* plant = plant_at(15, 9);
    plant->plantGrowth = 100;
    plant->fruitGrowth = 0; // already picked, but it was ripe at nightfall
    // Growth and containedItem are set to disagree on purpose: at night the plant must not work
    // the item out again from its growth.
    plant->containedItem = 3;
    steps(20);
    EXPECT_EQ(plant->containedItem, 3);
    EXPECT_EQ(plant->fruitGrowth, 0);
}

struct PickCase {
    const char* name;
    double fruitGrowth;
    // An unripe pick leaves 0 here, an empty hand, although the value and sprite are still
    // written.
    double heldItem;
};

class FarmPick : public FarmPlants, public ::testing::WithParamInterface<PickCase> {};

// The pick resets the fruit whether or not it was ripe, and holsters the gun either way.
TEST_P(FarmPick, RightClickOnAPlant) {
    const auto& c = GetParam();
    auto* p = farmer(480, 330);
    auto* plant = plant_at(15, 9);
    plant->plantGrowth = 100;
    plant->fruitGrowth = c.fruitGrowth;
    step(); // the plant decides whether its fruit can be picked
    point(plant->x, plant->y - 4);
    right_click();
    EXPECT_EQ(p->heldItem, c.heldItem);
    // The step before the click adds 0.015, so a fruit set to 95 is worth 0.95015.
    EXPECT_NEAR(p->heldItemValue, (c.fruitGrowth + 0.015) / 100, 1e-9);
    EXPECT_EQ(p->heldItemSprite, spr_fruit);
    EXPECT_LT(plant->fruitGrowth, 0.02); // reset, then one more step of growth
    EXPECT_EQ(p->gunEquipped, 0);
    EXPECT_EQ(p->gunEquippedLast, 2);
    EXPECT_TRUE(alive(plant->id));
}

INSTANTIATE_TEST_SUITE_P(Fruit, FarmPick,
                         ::testing::Values(PickCase{"Ripe", 95, 3}, PickCase{"Unripe", 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShotCase {
    const char* name;
    double hpMax;
    double destroyOnHit;
    bool dies;
    bool shotSpent;
};

class FarmShot : public FarmPlants, public ::testing::WithParamInterface<ShotCase> {};

// Any shot hurts: the farmer's own as much as an alien's.
TEST_P(FarmShot, EveryShotHurts) {
    const auto& c = GetParam();
    auto* plant = plant_at(15, 9);
    plant->hpMax = plant->hp = c.hpMax;
    // Keeps toughening out of the one step, so that any change in hp comes from the shot.
    plant->hpIncTimer = 100000;
    // Both ids are read before the step, since plant and shot may each be gone after it.
    const int id = plant->id;
    auto* shot = make<obj_shot_player>(plant->x, plant->y);
    shot->destroyOnHit = c.destroyOnHit;
    shot->damage = 1;
    const int shotId = shot->id;
    step();
    EXPECT_EQ(alive(id), !c.dies);
    EXPECT_EQ(cell(15, 9), c.dies ? 0 : 1);
    // A dead plant must not be read, so these fields are checked for survivors alone.
    if (!c.dies) {
        EXPECT_EQ(plant->hp, c.hpMax - 1);
        EXPECT_EQ(plant->invulnerable, 9); // set to 10, counted once
    }
    EXPECT_EQ(alive(shotId), !c.shotSpent); // a spent shot removes itself in its End Step
}

INSTANTIATE_TEST_SUITE_P(Hits, FarmShot,
                         ::testing::Values(ShotCase{"FreshPlantDies", 1, 1, true, true},
                                           ShotCase{"ToughPlantLosesOne", 3, 1, false, true},
                                           ShotCase{"PiercingShotFliesOn", 3, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlantDrawCase {
    const char* name;
    double hp, hpMax, fruitGrowth;
    bool fruit;
    rt::Colour fruitTint; // green until ripe
};

class FarmPlantDraw : public FarmPlants, public ::testing::WithParamInterface<PlantDrawCase> {};

TEST_P(FarmPlantDraw, SoilBodyAndFruit) {
    const auto& c = GetParam();
    auto* plant = plant_at(15, 9); // (496, 304)
    plant->hp = c.hp;
    plant->hpMax = c.hpMax;
    plant->fruitGrowth = c.fruitGrowth;
    // No step runs before the drawing, so the scale that a step would derive from the growth is
    // filled in by hand.
    plant->fruitScale = c.fruitGrowth / 100;
    rt::draw_log_enable(true);
    // Drops whatever was logged earlier, so the searches below see this one call.
    rt::draw_log_clear();
    scr_draw_plant(*plant);
    const std::string log = rt::draw_log();
    rt::draw_log_enable(false);
    EXPECT_EQ(log.find("sprite spr_shadow"), std::string::npos);
    EXPECT_NE(log.find("sprite spr_dirt 0 496 304"), std::string::npos) << log;
    EXPECT_NE(log.find("sprite spr_plant 0 496 304"), std::string::npos) << log;
    // The fruit hangs 40 px above the plant's origin, 304 - 40 = 264, and with no growth it must
    // not be drawn at all.
    EXPECT_EQ(log.find("sprite spr_fruit 0 496 264") != std::string::npos, c.fruit) << log;
    // The tint stays on the plant after drawing. At growth 50 it is lime; at 81, past the ripeness
    // limit of 80, it is white.
    EXPECT_EQ(plant->image_blend, c.fruitTint); // the last tint set is the fruit's
}

INSTANTIATE_TEST_SUITE_P(States, FarmPlantDraw,
                         ::testing::Values(PlantDrawCase{"Seedling", 1, 1, 0, false, rt::c_lime},
                                           PlantDrawCase{"GreenFruit", 2, 2, 50, true, rt::c_lime},
                                           PlantDrawCase{"RipeFruit", 4, 4, 81, true, rt::c_white}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

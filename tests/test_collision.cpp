// Collision boxes and queries: masks with origin and scale, strict overlap, parents and ids, and the
// broad phase agreeing with a full scan.
#include <gtest/gtest.h>

#include "base/maths.h"
#include "engine_fixture.h"

using namespace enginetest;

namespace {

struct c_parent : rt::Instance {
    NA_OBJECT(c_parent)
};
struct c_box : c_parent {
    NA_OBJECT(c_box)
};
struct c_centred : rt::Instance {
    NA_OBJECT(c_centred)
};

class CollisionTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt::objects().clear();
        rt::objects().add<c_parent>("c_parent", -1);
        rt::objects().add<c_box>("c_box", c_parent::type, 0); // box16, origin top-left
        rt::objects().add<c_centred>("c_centred", -1, 1);     // box10c, origin centre
        start();
    }
};

} // namespace

TEST_F(CollisionTest, BoxFollowsOriginAndScale) {
    auto* a = rt::instance_create_layer<c_centred>(100, 100, layer());
    rt::Box b;
    ASSERT_TRUE(rt::instance_bbox(*a, b));
    EXPECT_DOUBLE_EQ(b.l, 95);
    EXPECT_DOUBLE_EQ(b.r, 105);
    a->image_xscale = -2;
    ASSERT_TRUE(rt::instance_bbox(*a, b));
    EXPECT_DOUBLE_EQ(b.l, 90);
    EXPECT_DOUBLE_EQ(b.r, 110);
    a->image_angle = 45;
    a->image_xscale = 1;
    ASSERT_TRUE(rt::instance_bbox(*a, b));
    EXPECT_NEAR(b.r - b.l, 10 * std::sqrt(2.0), 1e-9);
}

TEST_F(CollisionTest, TouchingEdgesDoNotCollideAndSelfNeverCounts) {
    auto* a = rt::instance_create_layer<c_box>(0, 0, layer());
    auto* b = rt::instance_create_layer<c_box>(16, 0, layer());
    EXPECT_FALSE(rt::place_meeting(*a, a->x, a->y, c_box::type));
    EXPECT_TRUE(rt::place_meeting(*a, 1, 0, c_box::type));
    EXPECT_EQ(rt::instance_place(*a, 1, 0, c_parent::type), b);
    EXPECT_EQ(rt::instance_place(*a, 1, 0, b->id), b);
    EXPECT_EQ(rt::instance_place(*a, 1, 0, rt::noone), nullptr);
    EXPECT_EQ(rt::instance_position(16, 5, c_box::type), b);
    EXPECT_EQ(rt::instance_position(15.5, 5, c_box::type), a);
    rt::instance_destroy(b);
    EXPECT_FALSE(rt::place_meeting(*a, 1, 0, c_box::type));
}

TEST_F(CollisionTest, NearestTakesTheFirstOfEqualDistances) {
    auto* a = rt::instance_create_layer<c_box>(10, 0, layer());
    rt::instance_create_layer<c_box>(-10, 0, layer());
    EXPECT_EQ(rt::instance_nearest(0, 0, c_box::type), a);
    EXPECT_EQ(rt::instance_nearest(0, 0, c_centred::type), nullptr);
}

TEST_F(CollisionTest, BroadPhaseAgreesWithTheScanWhileThingsMove) {
    rt::random_set_seed(7);
    std::vector<rt::Instance*> all;
    for (int i = 0; i < 300; ++i)
        all.push_back(rt::instance_create_layer<c_box>(rt::random(700) - 30, rt::random(540) - 30, layer()));
    for (int round = 0; round < 20; ++round) {
        rt::world_step(); // a new phase: the grid is rebuilt at the first query
        for (auto* in : all) {
            EXPECT_EQ(rt::instance_place(*in, in->x, in->y, c_box::type),
                      rt::instance_place_scan(*in, in->x, in->y, c_box::type));
            // Moving within a phase by less than a cell is still seen by later queries.
            in->x += rt::random(40) - 20;
            in->y += rt::random(40) - 20;
        }
        double px = rt::random(640), py = rt::random(480);
        EXPECT_EQ(rt::instance_position(px, py, c_parent::type),
                  rt::instance_position_scan(px, py, c_parent::type));
    }
}

TEST_F(CollisionTest, DebugBuildsStopWhenSomethingOutrunsTheGrid) {
#ifdef NDEBUG
    GTEST_SKIP() << "the grid is held against a scan in debug builds only";
#elif !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "this platform cannot watch a test process die";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A hundred boxes apart from each other, so their family keeps a grid.
    std::vector<rt::Instance*> all;
    for (int i = 0; i < 100; ++i)
        all.push_back(rt::instance_create_layer<c_box>((i % 10) * 60, (i / 10) * 60, layer()));
    rt::world_step();
    rt::Instance& far = *all[0];
    rt::Instance& here = *all[55];
    EXPECT_EQ(rt::instance_place(here, here.x, here.y, c_box::type), nullptr); // the grid is built
    // Within the same phase the first box jumps some 400 px, onto another: beyond what the grid allows.
    far.x = here.x + 4, far.y = here.y + 4;
    EXPECT_DEATH(
        {
            for (int k = 0; k < 8; ++k) rt::instance_place(here, here.x, here.y, c_box::type);
        },
        "moved more than 32 px within one event phase");
#endif
}

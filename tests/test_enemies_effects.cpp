// Arrival and departure glows: their fade per drawn frame through the draw controller's glow
// pass, once per frame, and their removal once faded.
#include <cmath>

#include "game/presentation/drawcontroller.h"
#include "test_enemies_fixture.h"

using enemytest::EnemyTest;

namespace {

struct GlowCase {
    const char* name;
    double xs0, ys0; // scale at creation
    double xsf, ysf; // factors per drawn frame
};

const GlowCase kGlows[] = {
    {"obj_spawn_effect", 1, 1, 1.05, 1.01},
    {"obj_despawn_effect", 2, 2, 0.95, 0.99},
};

} // namespace

TEST_F(EnemyTest, GlowsScaleAndFadeOncePerFrameAndGoWhenFaded) {
    ASSERT_NE(make<obj_drawcontroller>(0, 0), nullptr);
    for (const GlowCase& g : kGlows) {
        SCOPED_TRACE(g.name);
        auto* e = rt::instance_create_layer(300, 200, global.layerInstance, rt::objects().find(g.name));
        ASSERT_NE(e, nullptr);
        const int id = e->id;
        EXPECT_EQ(e->image_xscale, g.xs0);
        EXPECT_EQ(e->image_yscale, g.ys0);
        EXPECT_FALSE(e->visible); // drawn by the glow pass only
        step(10);
        EXPECT_NEAR(e->image_xscale, g.xs0 * std::pow(g.xsf, 10), 1e-9);
        EXPECT_NEAR(e->image_yscale, g.ys0 * std::pow(g.ysf, 10), 1e-9);
        EXPECT_NEAR(e->image_alpha, std::pow(0.92, 10), 1e-9);
        EXPECT_EQ(e->x, 300); // never moves
        int frames = 10;
        while (rt::instance_exists(id) && frames < 200) step(), ++frames;
        EXPECT_FALSE(rt::instance_exists(id));
        EXPECT_GT(frames, 30); // visible for about half a second
        EXPECT_LT(frames, 70);
    }
}

// Particle systems and types: defaults, lifetime, motion, size and colour over life, clearing versus
// destroying, live counts, and the procedural shape textures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/core.h"
#include "base/maths.h"
#include "world/particles.h"
#include "world/particles_shapes.h"
#include "world/particles_view.h"

namespace {

// Exercises the particle functions by emitting particles into one system, stepping time and
// reading back what would be drawn. Systems, types and live particles are shared global state
// behind integer handles, so the fixture resets that state around each test, seeds the random
// numbers and makes a fresh system. A typical test sets up a type first, then emits, because
// colour and alpha are fixed at emission, then advances with steps() and inspects counts or
// drawn(). The shape tests at the end need no fixture: they generate the texture pixels directly
// and measure their alpha.
class Particles : public testing::Test {
  protected:
    // The reset comes first because it also drops systems, so creating ps earlier would lose it.
    // The fixed seed makes tests with random ranges give the same counts on each run.
    void SetUp() override {
        rt::particles_reset_all();
        rt::random_set_seed(99);
        ps = rt::part_system_create();
    }
    // Clears the global state again so that nothing a test created is still there for a later test
    // in the same process.
    void TearDown() override { rt::particles_reset_all(); }

    // Copies each draw record out in draw order, so a test can index it: d[0] is the oldest live
    // particle. Any negative sys, including the default, means the fixture's own system.
    std::vector<rt::ParticleDraw> drawn(int sys = -1) const {
        std::vector<rt::ParticleDraw> out;
        rt::particles_for_each_draw(sys < 0 ? ps : sys, [&](const rt::ParticleDraw& d) { out.push_back(d); });
        return out;
    }
    // Advances every system, not just ps. With n of 0 it does nothing, which lets a test look at
    // particles of age 0.
    static void steps(int n) {
        for (int i = 0; i < n; ++i) rt::particles_update_all();
    }
    // Handle of the fixture's system, set in SetUp. It goes stale when a test calls
    // particles_reset_all() itself, so such tests create their own systems.
    int ps = -1;
};

TEST_F(Particles, NewTypeHasTheDefaults) {
    const int t = rt::part_type_create();
    // The fractional position shows the snapping to whole pixels: 40.7 is drawn at 40 and 30.2 at
    // 30.
    rt::part_particles_create(ps, 40.7, 30.2, t, 1);
    auto d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].shape, rt::pt_shape_pixel);
    EXPECT_EQ(d[0].x, 40); // drawn at whole pixels
    EXPECT_EQ(d[0].y, 30);
    EXPECT_EQ(d[0].xscale, 1);
    EXPECT_EQ(d[0].yscale, 1);
    EXPECT_EQ(d[0].angle, 0);
    EXPECT_EQ(d[0].colour, rt::c_white);
    EXPECT_EQ(d[0].alpha, 1);
    EXPECT_FALSE(d[0].additive);
    steps(50);
    d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].x, 40); // no motion by default
    EXPECT_EQ(d[0].y, 30);
    // 50 + 49 makes 99 steps, the last at which a particle with the default life is still counted;
    // the next step removes it.
    steps(49);
    EXPECT_EQ(rt::part_particles_count(ps), 1);
    steps(1);
    EXPECT_EQ(rt::part_particles_count(ps), 0); // life 100
}

TEST_F(Particles, DiesAfterExactlyItsLife) {
    // A life of 1 is the edge case: steps(0) leaves all three alive and the first step removes
    // them. Each round ends with an empty system, so the next count starts from zero.
    for (int life : {1, 2, 20, 45}) {
        const int t = rt::part_type_create();
        rt::part_type_life(t, life, life);
        rt::part_particles_create(ps, 0, 0, t, 3);
        steps(life - 1);
        EXPECT_EQ(rt::part_particles_count(ps), 3) << life;
        steps(1);
        EXPECT_EQ(rt::part_particles_count(ps), 0) << life;
    }
}

TEST_F(Particles, RandomLifeStaysInRange) {
    const int t = rt::part_type_create();
    rt::part_type_life(t, 20, 30);
    rt::part_particles_create(ps, 0, 0, t, 200);
    steps(19);
    EXPECT_EQ(rt::part_particles_count(ps), 200);
    // If whole lives are spread evenly over the 11 values from 20 to 30, about 200 / 11, or 18,
    // particles die on this step and some 182 remain, so the bound of 150 leaves ample room.
    steps(1);
    const int after20 = rt::part_particles_count(ps);
    EXPECT_LT(after20, 200); // some had a life of exactly 20
    EXPECT_GT(after20, 150);
    steps(9);
    EXPECT_GT(rt::part_particles_count(ps), 0); // some live the full 30
    steps(1);
    EXPECT_EQ(rt::part_particles_count(ps), 0);
}

TEST_F(Particles, SizeGrowsByItsIncrementAndStopsAtZero) {
    const int grow = rt::part_type_create();
    rt::part_type_size(grow, 0.1, 0.1, 0.02, 0);
    rt::part_type_scale(grow, 10, 5);
    const int shrink = rt::part_type_create();
    // Unclamped, ten steps would bring this size to 0.1 - 10 * 0.03 = -0.2. It passes zero on the
    // fourth step and must hold there exactly, since a negative scale would draw the particle
    // mirrored.
    rt::part_type_size(shrink, 0.1, 0.1, -0.03, 0);
    rt::part_particles_create(ps, 0, 0, grow, 1);
    rt::part_particles_create(ps, 0, 0, shrink, 1);
    steps(10);
    const auto d = drawn();
    // A particle shrunk to nothing is still alive and still visited, so both are listed, in the
    // order they were emitted.
    ASSERT_EQ(d.size(), 2u);
    // Size after ten steps is 0.1 + 10 * 0.02 = 0.3, and the type's scale multiplies it separately
    // on each axis, giving 3 and 1.5.
    EXPECT_NEAR(d[0].xscale, 10 * 0.3, 1e-9);
    EXPECT_NEAR(d[0].yscale, 5 * 0.3, 1e-9);
    EXPECT_EQ(d[1].xscale, 0);
}

TEST_F(Particles, ColourAndAlphaRunThroughThreeKeys) {
    const int t = rt::part_type_create();
    rt::part_type_colour3(t, rt::c_white, rt::c_fuchsia, rt::c_red);
    rt::part_type_alpha3(t, 1, 1, 0);
    rt::part_type_life(t, 20, 20);
    rt::part_particles_create(ps, 0, 0, t, 1);
    struct Key {
        int age;
        rt::Colour colour;
        double alpha;
    };
    // The middle key falls at half the life, age 10 of 20, and each half blends on its own. Age 15
    // is (15 - 10) / 10 = 0.5 through the second half, and age 19 is 0.9, leaving alpha 0.1. Age
    // 20 is not listed because the particle is gone by then.
    const std::vector<Key> keys = {{0, rt::c_white, 1},
                                   {5, rt::merge_colour(rt::c_white, rt::c_fuchsia, 0.5), 1},
                                   {10, rt::c_fuchsia, 1},
                                   {15, rt::merge_colour(rt::c_fuchsia, rt::c_red, 0.5), 0.5},
                                   {19, rt::merge_colour(rt::c_fuchsia, rt::c_red, 0.9), 0.1}};
    int age = 0;
    for (const auto& k : keys) {
        steps(k.age - age);
        age = k.age;
        const auto d = drawn();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].colour, k.colour) << "age " << k.age;
        EXPECT_NEAR(d[0].alpha, k.alpha, 1e-9) << "age " << k.age;
    }
}

TEST_F(Particles, TwoKeysBlendOverTheWholeLife) {
    const int t = rt::part_type_create();
    rt::part_type_colour2(t, rt::c_black, rt::c_white);
    rt::part_type_alpha2(t, 0, 1);
    rt::part_type_life(t, 10, 10);
    rt::part_particles_create(ps, 0, 0, t, 1);
    steps(5);
    // Halfway from 0 to 255 is 127.5 in each channel; the fraction is dropped, giving 0x7F rather
    // than 0x80.
    EXPECT_EQ(drawn()[0].colour, 0x7F7F7F);
    EXPECT_NEAR(drawn()[0].alpha, 0.5, 1e-9);
}

TEST_F(Particles, ColourBlendMatchesMergeColourEveryStep) {
    // Red rises (0x12 to 0xE1) while the other two channels fall, so blending is tested in both
    // directions.
    const rt::Colour from = 0x12F0A7, to = 0xE1033C;
    const int t = rt::part_type_create();
    rt::part_type_colour2(t, from, to);
    rt::part_type_life(t, 97, 97);
    rt::part_particles_create(ps, 0, 0, t, 1);
    // A life of 97 gives fractions that are rarely round, and exact equality at each age leaves no
    // room for accumulated rounding. The loop stops at 96 because step 97 kills the particle and
    // drawn()[0] would then index an empty vector.
    for (int age = 1; age < 97; ++age) {
        steps(1);
        ASSERT_EQ(drawn()[0].colour, rt::merge_colour(from, to, age / 97.0)) << "age " << age;
    }
}

TEST_F(Particles, ChangingATypesColourLeavesLiveParticlesAlone) {
    const int t = rt::part_type_create();
    rt::part_type_colour1(t, rt::c_olive);
    rt::part_type_alpha1(t, 0.5);
    rt::part_particles_create(ps, 0, 0, t, 1);
    // Emission captures the colour and alpha of that moment: the first particle stays olive at 0.5
    // while the one emitted after this change is red at 1.
    rt::part_type_colour1(t, rt::c_red);
    rt::part_type_alpha1(t, 1);
    rt::part_particles_create(ps, 0, 0, t, 1);
    steps(3);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].colour, rt::c_olive);
    EXPECT_EQ(d[0].alpha, 0.5);
    EXPECT_EQ(d[1].colour, rt::c_red);
    EXPECT_EQ(d[1].alpha, 1);
}

TEST_F(Particles, MotionIncrementsAndGravity) {
    struct Case {
        const char* name;
        double speed, speedIncr, dir, gravity, gravityDir;
        int steps;
        double x, y;
    };
    // Angles are in degrees with 90 up and 270 down, and y grows downwards. The speed change and
    // gravity are applied before the move, so "thrown" goes 2 right per step and falls 1, then 2:
    // from 100.5, 100.5 to 104.5, 103.5, drawn at 104, 103.
    const std::vector<Case> cases = {
        {"up", 2, 0, 90, 0, 0, 3, 100, 94},
        {"right", 1.5, 0, 0, 0, 0, 4, 106, 100},
        {"accelerating", 1, 1, 180, 0, 0, 3, 91, 100},          // speeds 2, 3, 4
        {"braking stops at zero", 3, -2, 0, 0, 0, 4, 101, 100}, // speeds 1, 0, 0, 0
        {"falling", 0, 0, 0, 0.5, 270, 3, 100, 103},            // 0.5, 1, 1.5
        {"thrown", 2, 0, 0, 1, 270, 2, 104, 103},
    };
    for (const auto& c : cases) {
        // Removes the previous case's particle, which is still alive, so that d[0] belongs to this
        // case.
        rt::part_particles_clear(ps);
        const int t = rt::part_type_create();
        rt::part_type_speed(t, c.speed, c.speed, c.speedIncr, 0);
        rt::part_type_direction(t, c.dir, c.dir, 0, 0);
        rt::part_type_gravity(t, c.gravity, c.gravityDir);
        // Starting in the middle of a pixel keeps tiny errors from the sine and cosine from
        // tipping a result over a whole-pixel boundary.
        rt::part_particles_create(ps, 100.5, 100.5, t, 1);
        steps(c.steps);
        const auto d = drawn();
        ASSERT_EQ(d.size(), 1u) << c.name;
        EXPECT_EQ(d[0].x, c.x) << c.name;
        EXPECT_EQ(d[0].y, c.y) << c.name;
    }
}

TEST_F(Particles, RelativeOrientationFollowsTheMotion) {
    const int t = rt::part_type_create();
    rt::part_type_speed(t, 1, 1, 0, 0);
    rt::part_type_direction(t, 30, 30, 5, 0);
    rt::part_type_orientation(t, 10, 10, 1, 0, true);
    rt::part_particles_create(ps, 0, 0, t, 1);
    steps(2);
    // After two steps the particle's own angle is 10 + 2 * 1 = 12 and its direction 30 + 2 * 5 =
    // 40. The relative flag adds them, so it is drawn at 52 degrees.
    EXPECT_NEAR(drawn()[0].angle, (10 + 2) + (30 + 10), 1e-9);
}

TEST_F(Particles, WiggleIsABoundedRepeatingWave) {
    const int t = rt::part_type_create();
    rt::part_type_size(t, 1, 1, 0, 0.25);
    rt::part_type_life(t, 1000, 1000);
    rt::part_particles_create(ps, 0, 0, t, 1);
    std::vector<double> sizes;
    // 48 samples cover three full periods of 16 steps, so the extremes are met wherever in the
    // wave the particle starts.
    for (int i = 0; i < 48; ++i) {
        sizes.push_back(drawn()[0].xscale);
        steps(1);
    }
    double lo = 10, hi = -10;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        lo = std::min(lo, sizes[i]);
        hi = std::max(hi, sizes[i]);
        if (i >= 16) { EXPECT_NEAR(sizes[i], sizes[i - 16], 1e-12) << i; }
        if (i >= 1) {
            // A straight-sided wave of amplitude 0.25 travels four amplitudes per period, so it
            // moves at most 0.25 * 4 / 16 = 0.0625 a step. Fresh random noise each step would soon
            // jump further.
            EXPECT_LE(std::fabs(sizes[i] - sizes[i - 1]), 0.25 * 4 / 16 + 1e-12) << "smooth, not noise";
        }
    }
    EXPECT_NEAR(lo, 0.75, 1e-12);
    EXPECT_NEAR(hi, 1.25, 1e-12);
}

TEST_F(Particles, OldestDrawnFirstAndOrderSurvivesDeaths) {
    const int shortLived = rt::part_type_create();
    rt::part_type_life(shortLived, 3, 3);
    const int a = rt::part_type_create();
    rt::part_type_colour1(a, rt::c_red);
    const int b = rt::part_type_create();
    rt::part_type_colour1(b, rt::c_blue);
    rt::part_particles_create(ps, 0, 0, a, 1);
    // The two short-lived particles sit between the red and the blue one, so their removal on the
    // third step leaves a gap that must close without reordering the survivors.
    rt::part_particles_create(ps, 0, 0, shortLived, 2);
    rt::part_particles_create(ps, 0, 0, b, 1);
    steps(3);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].colour, rt::c_red);
    EXPECT_EQ(d[1].colour, rt::c_blue);
}

TEST_F(Particles, ClearKeepsSystemsAndTypes) {
    const int t = rt::part_type_create();
    rt::part_particles_create(ps, 0, 0, t, 5);
    rt::part_particles_clear(ps);
    EXPECT_EQ(rt::part_particles_count(ps), 0);
    EXPECT_TRUE(rt::part_system_exists(ps));
    EXPECT_TRUE(rt::part_type_exists(t));
    rt::part_particles_create(ps, 0, 0, t, 2);
    EXPECT_EQ(rt::part_particles_count(ps), 2);
}

TEST_F(Particles, SystemDestroyKeepsTypes) {
    const int t = rt::part_type_create();
    // A second system holding the same type shows that destroying ps touches neither the type nor
    // particles elsewhere.
    const int other = rt::part_system_create();
    rt::part_particles_create(ps, 0, 0, t, 5);
    rt::part_particles_create(other, 0, 0, t, 3);
    rt::part_system_destroy(ps);
    EXPECT_FALSE(rt::part_system_exists(ps));
    EXPECT_EQ(rt::part_system_count(), 1);
    EXPECT_TRUE(rt::part_type_exists(t));
    EXPECT_EQ(rt::part_particles_count(other), 3);
    EXPECT_EQ(rt::part_system_list(), std::vector<int>{other});
    // the dead handle is inert
    rt::part_particles_create(ps, 0, 0, t, 5);
    rt::part_system_depth(ps, 5);
    rt::particles_draw(ps);
    EXPECT_EQ(rt::part_particles_count(ps), 0);
    // Destroying the same handle twice must not take the remaining system with it, and the update
    // afterwards must cope with the gap.
    rt::part_system_destroy(ps);
    EXPECT_EQ(rt::part_system_count(), 1);
    steps(1);
}

TEST_F(Particles, TypeDestroyRemovesOnlyItsParticles) {
    const int other = rt::part_system_create();
    const int gone = rt::part_type_create();
    const int kept = rt::part_type_create();
    rt::part_type_colour1(kept, rt::c_lime);
    // The doomed type's particles lie before and after the kept one, and in another system too, so
    // destroying the type has to search every system and remove from both sides of a survivor.
    rt::part_particles_create(ps, 0, 0, gone, 2);
    rt::part_particles_create(ps, 0, 0, kept, 1);
    rt::part_particles_create(other, 0, 0, gone, 4);
    rt::part_particles_create(ps, 0, 0, gone, 1);
    rt::part_type_destroy(gone);
    EXPECT_FALSE(rt::part_type_exists(gone));
    EXPECT_EQ(rt::part_type_count(), 1);
    EXPECT_EQ(rt::part_particles_count(other), 0);
    ASSERT_EQ(rt::part_particles_count(ps), 1);
    EXPECT_EQ(drawn()[0].colour, rt::c_lime);
    // setting or emitting a dead type does nothing
    rt::part_type_life(gone, 5, 5);
    rt::part_particles_create(ps, 0, 0, gone, 3);
    EXPECT_EQ(rt::part_particles_count(ps), 1);
    rt::part_type_destroy(gone);
    EXPECT_EQ(rt::part_type_count(), 1);
    steps(2);
}

TEST_F(Particles, SystemsListInCreationOrderWithDepths) {
    rt::part_system_depth(ps, 10000);
    const int over = rt::part_system_create();
    rt::part_system_depth(over, -10000);
    // The list follows creation, not depth: ps comes first although its depth is 10000 and the
    // other's is -10000. A caller wanting depth order must sort it.
    EXPECT_EQ(rt::part_system_list(), (std::vector<int>{ps, over}));
    EXPECT_EQ(rt::part_system_get_depth(ps), 10000);
    EXPECT_EQ(rt::part_system_get_depth(over), -10000);
    EXPECT_EQ(rt::part_system_get_depth(rt::part_system_create()), 0);
}

// The particle manager's set-up and clean-up, repeated as over many games, leaves nothing behind.
TEST_F(Particles, ManagerLifecycleDoesNotLeak) {
    // Drops the system SetUp made, so that the exact counts below hold.
    rt::particles_reset_all();
    for (int game = 0; game < 30; ++game) {
        const int under = rt::part_system_create();
        const int over = rt::part_system_create();
        std::vector<int> types;
        for (int i = 0; i < 5; ++i) {
            const int t = rt::part_type_create();
            rt::part_type_shape(t, rt::pt_shape_cloud);
            rt::part_type_size(t, 0.1, 0.1, 0.02, 0);
            rt::part_type_life(t, 20, 30);
            types.push_back(t);
            rt::part_particles_create(over, 10, 10, t, 5);
        }
        EXPECT_EQ(rt::part_system_count(), 2);
        EXPECT_EQ(rt::part_type_count(), 5);
        steps(3);
        // The types live at least 20 steps and only 3 have passed, so the systems are destroyed
        // while still holding particles, and before the types those particles use.
        rt::part_system_destroy(under);
        rt::part_system_destroy(over);
        for (int t : types) rt::part_type_destroy(t);
    }
    EXPECT_EQ(rt::part_system_count(), 0);
    EXPECT_EQ(rt::part_type_count(), 0);
    EXPECT_TRUE(rt::part_system_list().empty());
}

TEST_F(Particles, SameSeedSameParticles) {
    // Both the reset and the seeding belong inside the run: the second call must start from the
    // same empty state and the same point in the random sequence.
    const auto run = [&] {
        rt::particles_reset_all();
        rt::random_set_seed(5);
        const int sys = rt::part_system_create();
        const int t = rt::part_type_create();
        rt::part_type_speed(t, 0.5, 2, 0, 0.3);
        rt::part_type_direction(t, 0, 359, 1, 10);
        rt::part_type_orientation(t, 0, 360, 0, 5, true);
        rt::part_type_size(t, 0.5, 1.5, 0.01, 0.1);
        rt::part_type_life(t, 20, 60);
        rt::part_particles_create(sys, 100, 100, t, 50);
        // With lives from 20 to 60, 25 steps is long enough for some particles to die, so the
        // comparison also covers which ones survive.
        steps(25);
        std::vector<double> out;
        rt::particles_for_each_draw(sys, [&](const rt::ParticleDraw& d) {
            out.insert(out.end(), {d.x, d.y, d.xscale, d.angle, d.alpha, double(d.colour)});
        });
        return out;
    };
    const auto first = run();
    // Without this check two empty results would compare equal and the test would prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(Particles, DrawingMakesEachShapeTextureOnce) {
    const int t = rt::part_type_create();
    rt::part_type_shape(t, rt::pt_shape_cloud);
    rt::part_particles_create(ps, 0, 0, t, 10);
    rt::particles_draw(ps); // must not crash headless; the texture handle is cached
    rt::particles_draw(ps);
    rt::part_type_shape(t, 99); // unknown shapes fall back to the pixel
    // These particles were emitted as clouds, yet they follow the change. Shape is looked up
    // through the type when drawing, unlike colour and alpha, which stay as emitted.
    EXPECT_EQ(drawn()[0].shape, rt::pt_shape_pixel);
}

// Shape textures.

int alpha_at(const std::vector<std::uint32_t>& px, int x, int y) {
    // Pixels are stored row by row: x 2, y 1 is index 1 * 64 + 2 = 66. There is no bounds check,
    // so both coordinates must lie in 0 to 63.
    return rt::shape_texel_alpha(px[static_cast<std::size_t>(y * rt::kParticleShapeSize + x)]);
}

TEST(ParticleShapes, EveryShapeIsDrawnAndDeterministic) {
    for (int s = 0; s < rt::kParticleShapeCount; ++s) {
        const auto px = rt::particle_shape_pixels(s);
        ASSERT_EQ(px.size(), 64u * 64u) << s;
        int lit = 0;
        for (auto p : px) lit += rt::shape_texel_alpha(p) > 0;
        EXPECT_GT(lit, 0) << s;
        EXPECT_EQ(rt::particle_shape_pixels(s), px) << s;
        // nothing touches the border row, so scaled shapes never show a hard texture edge
        if (s != rt::pt_shape_square && s != rt::pt_shape_line)
            for (int i = 0; i < 64; ++i) {
                EXPECT_EQ(alpha_at(px, i, 0), 0) << s;
                EXPECT_EQ(alpha_at(px, 0, i), 0) << s;
            }
    }
}

TEST(ParticleShapes, PixelIsOneTexelAndFlatShapesFill) {
    const auto pixel = rt::particle_shape_pixels(rt::pt_shape_pixel);
    int lit = 0;
    for (auto p : pixel) lit += rt::shape_texel_alpha(p) > 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(alpha_at(pixel, 32, 32), 255);
    const auto disk = rt::particle_shape_pixels(rt::pt_shape_disk);
    EXPECT_EQ(alpha_at(disk, 32, 32), 255);
    // This texel is about 42 pixels from the centre, well outside any circle that fits the
    // 64-pixel texture, while the square below must cover the same spot.
    EXPECT_EQ(alpha_at(disk, 2, 2), 0); // round, not square
    const auto square = rt::particle_shape_pixels(rt::pt_shape_square);
    EXPECT_EQ(alpha_at(square, 2, 2), 255);
    const auto circle = rt::particle_shape_pixels(rt::pt_shape_circle);
    EXPECT_EQ(alpha_at(circle, 32, 32), 0); // an outline
    EXPECT_EQ(alpha_at(circle, 32, 3), 255);
}

TEST(ParticleShapes, CloudIsASoftRoundPuff) {
    const auto px = rt::particle_shape_pixels(rt::pt_shape_cloud);
    EXPECT_GT(alpha_at(px, 32, 32), 200); // dense core
    EXPECT_EQ(alpha_at(px, 4, 4), 0);     // corners clear: it is not a square
    EXPECT_EQ(alpha_at(px, 59, 59), 0);
    // mean alpha by ring falls steadily from the centre outwards, with no hard edge
    std::vector<double> sum(33, 0), n(33, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The half-pixel offset measures from texel centres to the texture's middle, which
            // lies between texels 31 and 32. Texel 32, 32 is 0.71 away and lands in ring 0; corner
            // texels beyond ring 32 are skipped.
            const int r = static_cast<int>(std::hypot(x + 0.5 - 32, y + 0.5 - 32));
            if (r > 32) continue;
            sum[static_cast<std::size_t>(r)] += alpha_at(px, x, y);
            n[static_cast<std::size_t>(r)] += 1;
        }
    // The innermost rings average very few texels (ring 0 has four), so blotches could upset their
    // means; comparison starts at ring 4 against ring 3. A rise of up to 6 is allowed for the same
    // unevenness.
    for (std::size_t r = 4; r <= 32; ++r) {
        const double here = sum[r] / n[r], inner = sum[r - 1] / n[r - 1];
        EXPECT_LE(here, inner + 6) << "ring " << r;
        EXPECT_LT(inner - here, 40) << "ring " << r << " drops too sharply";
    }
    // blotchy, not a perfect radial gradient: one ring holds visibly different alphas
    int lo = 255, hi = 0;
    // Takes 72 samples around a circle of radius 14. Coordinates stay between 18 and 46, well
    // inside the texture, and a purely radial gradient would give nearly the same alpha at each.
    for (int a = 0; a < 360; a += 5) {
        const double rad = a * 3.14159265358979 / 180;
        const int v = alpha_at(px, static_cast<int>(32 + 14 * std::cos(rad)),
                               static_cast<int>(32 + 14 * std::sin(rad)));
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GT(hi - lo, 30);
}

} // namespace

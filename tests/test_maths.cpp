// Maths conventions (degrees, y down, snapping, rounding), the seeded generator and colour merging.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "base/core.h"
#include "base/maths.h"
#include "case_name.h"

namespace {

// dx and dy are the offset from the start point, dir the angle expected in degrees. Y grows
// downwards, so a dy of -5 points up the screen and means 90, not 270.
struct DirCase {
    double dx, dy, dir;
};

class PointDirection : public testing::TestWithParam<DirCase> {};

// Starts from (10, 20) rather than the origin, so the result has to come from the difference of
// the two points.
TEST_P(PointDirection, IsDegreesWithYDown) {
    const auto& c = GetParam();
    const double d = rt::point_direction(10, 20, 10 + c.dx, 20 + c.dy);
    EXPECT_NEAR(d, c.dir, 1e-9);
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 360);
}

// The four axes, the four diagonals and a zero offset. For {3, -3} the target is 3 right and 3 up
// on screen, hence 45. Two equal points have no direction and are expected to give 0.
INSTANTIATE_TEST_SUITE_P(Table, PointDirection,
                         testing::Values(DirCase{5, 0, 0}, DirCase{0, -5, 90}, DirCase{-5, 0, 180},
                                         DirCase{0, 5, 270}, DirCase{3, -3, 45}, DirCase{-3, -3, 135},
                                         DirCase{-3, 3, 225}, DirCase{3, 3, 315}, DirCase{0, 0, 0}),
                         [](const testing::TestParamInfo<DirCase>& i) {
                             // GoogleTest needs each name to be unique within its suite, so the
                             // row's index is passed along with the offset.
                             return case_name(i.index, i.param.dx, i.param.dy);
                         });

// A plain TEST can share the name of the parameterised suite, because the rows of that one are
// registered under Table/PointDirection. Here the axes must be exact, with none of the 1e-9
// tolerance of the table.
TEST(PointDirection, AxesAreExactAndSamePointIsPositiveZero) {
    EXPECT_EQ(rt::point_direction(0, 0, 1, 0), 0.0);
    EXPECT_EQ(rt::point_direction(0, 0, 0, -1), 90.0);
    EXPECT_EQ(rt::point_direction(0, 0, -1, 0), 180.0);
    EXPECT_EQ(rt::point_direction(0, 0, 0, 1), 270.0);
    // -0.0 == 0.0 holds in floating point, so only the sign bit can tell a negative zero from a
    // positive one.
    EXPECT_FALSE(std::signbit(rt::point_direction(3, 3, 3, 3)));
    // a point just below the x axis wraps to just under 360, never to 360 itself
    EXPECT_LT(rt::point_direction(0, 0, 1, 1e-17), 360.0);
}

// len and dir go in; x and y are the components expected back, y again growing downwards.
struct LenCase {
    double len, dir, x, y;
};

class LengthDir : public testing::TestWithParam<LenCase> {};

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so a value that was merely close to
// an integer and not snapped to it would fail.
TEST_P(LengthDir, SnapsNearIntegers) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(rt::lengthdir_x(c.len, c.dir), c.x);
    EXPECT_DOUBLE_EQ(rt::lengthdir_y(c.len, c.dir), c.y);
}

const double kHalfRoot2 = std::sqrt(0.5);

// The last three rows bracket the snapping distance: 1.00009 is 0.00009 from 1 and becomes 1,
// while 1.0002 is 0.0002 away and stays as it is. The 360 and -90 rows show that directions
// outside 0 to 360 wrap, giving the results of 0 and 270.
INSTANTIATE_TEST_SUITE_P(Table, LengthDir,
                         testing::Values(LenCase{10, 0, 10, 0}, LenCase{10, 90, 0, -10},
                                         LenCase{10, 180, -10, 0}, LenCase{10, 270, 0, 10},
                                         LenCase{10, 360, 10, 0}, LenCase{10, -90, 0, 10},
                                         LenCase{2, 45, 2 * kHalfRoot2, -2 * kHalfRoot2},
                                         LenCase{2, 135, -2 * kHalfRoot2, -2 * kHalfRoot2},
                                         LenCase{2, 225, -2 * kHalfRoot2, 2 * kHalfRoot2},
                                         LenCase{2, 315, 2 * kHalfRoot2, 2 * kHalfRoot2},
                                         LenCase{2, 60, 1, -std::sqrt(3.0)}, LenCase{0.00005, 0, 0, 0},
                                         LenCase{1.00009, 0, 1, 0}, LenCase{1.0002, 0, 1.0002, 0}),
                         [](const testing::TestParamInfo<LenCase>& i) {
                             return case_name(i.index, i.param.len, std::string("at"), i.param.dir);
                         });

// With y down the sine is negated, and plain arithmetic would turn the 0 at direction 0 into -0.0.
// Snapping a tiny negative cosine at 90 could do the same to x.
TEST(LengthDir, ExactAxesNeverGiveNegativeZero) {
    EXPECT_FALSE(std::signbit(rt::lengthdir_y(10, 0)));
    EXPECT_FALSE(std::signbit(rt::lengthdir_x(10, 90)));
    EXPECT_FALSE(std::signbit(rt::lengthdir_x(-10, 90)));
}

// -7 / 2 is -3.5 and gives -3, where flooring would give -4. -1 / 2 is -0.5, which truncates to
// -0.0 in floating point, so the sign bit is checked as well.
TEST(Maths, WholeDivisionCutsTowardZero) {
    EXPECT_EQ(rt::div_whole(7, 2), 3);
    EXPECT_EQ(rt::div_whole(-7, 2), -3);
    EXPECT_EQ(rt::div_whole(7.5, 2.5), 3);
    EXPECT_FALSE(std::signbit(rt::div_whole(-1, 2)));
    // by zero the game keeps running on 0 instead of NaN
    EXPECT_EQ(rt::div_whole(3, 0), 0);
}

// The arguments of clamp are value, low, high. The two points are 3 and 4 apart along the axes, so
// the distance is 5.
TEST(Maths, ClampAndDistance) {
    EXPECT_EQ(rt::clamp(5, 0, 3), 3);
    EXPECT_EQ(rt::clamp(-1, 0, 3), 0);
    EXPECT_EQ(rt::clamp(2, 0, 3), 2);
    EXPECT_DOUBLE_EQ(rt::point_distance(1, 1, 4, 5), 5);
}

// The generator is state shared by the whole program. Each test therefore starts from the same
// seed with forcing off, which makes the statistical checks below repeatable, and leaves forcing
// off for whatever runs next.
class Random : public testing::Test {
  protected:
    void SetUp() override {
        rt::force_seed(false, 0);
        rt::random_set_seed(12345);
    }
    void TearDown() override { rt::force_seed(false, 0); }
};

// a and b are the arguments, lo and hi the lowest and highest integers expected, both included.
// The irandom test passes only a.
struct IntRange {
    double a, b;
    int lo, hi;
};

// The bound is cut toward zero: 9.7 allows 0 to 9 and -3.9 allows -3 to 0. Every draw is inside
// the bounds, so a set of hi - lo + 1 values means that each integer came up.
TEST_F(Random, IrandomStaysInBoundsAndCoversThem) {
    const std::vector<IntRange> cases = {
        {9.7, 0, 0, 9}, {0, 0, 0, 0}, {1, 0, 0, 1}, {-3.9, 0, -3, 0}, {0.99, 0, 0, 0}};
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = rt::irandom(c.a);
            ASSERT_GE(v, c.lo) << c.a;
            ASSERT_LE(v, c.hi) << c.a;
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.a;
    }
}

// Unlike irandom, both ends are floored: -2.5 to 2.5 becomes -3 to 2, six values. Swapped ends, as
// in {4, 1}, give the same range.
TEST_F(Random, IrandomRangeFloorsAndIgnoresOrder) {
    const std::vector<IntRange> cases = {{1, 4, 1, 4}, {4, 1, 1, 4},     {-2.5, 2.5, -3, 2},
                                         {5, 5, 5, 5}, {0.2, 0.9, 0, 0}, {-10, -7, -10, -7}};
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = rt::irandom_range(c.a, c.b);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.a << " " << c.b;
    }
}

// Each of the ten values is expected 10000 times with a standard deviation of about 95, so 500
// leaves some five deviations of room.
TEST_F(Random, IrandomIsRoughlyUniform) {
    std::vector<int> hist(10, 0);
    for (int i = 0; i < 100000; ++i) ++hist[static_cast<std::size_t>(rt::irandom(9))];
    for (int h : hist) EXPECT_NEAR(h, 10000, 500);
}

TEST_F(Random, RealsStayInTheirRanges) {
    // Each starts at the opposite end, so the first draw replaces both.
    double lo = 1, hi = 0;
    for (int i = 0; i < 10000; ++i) {
        const double r = rt::random(1);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 1);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        const double rr = rt::random_range(5, -3);
        ASSERT_GE(rr, -3);
        ASSERT_LE(rr, 5);
    }
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
    EXPECT_EQ(rt::random_range(2, 2), 2);
}

// An equal set proves both that each argument was picked and that nothing else was. An empty list
// of int yields 0.
TEST_F(Random, ChoosePicksEveryArgument) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(rt::choose({4, 7, 9}));
    EXPECT_EQ(seen, (std::set<int>{4, 7, 9}));
    EXPECT_EQ(rt::choose<int>({}), 0);
}

// Each element mixes a real and an integer draw, so both kinds must repeat. C++ leaves the order
// of the two calls open: compare these lists with each other within one build, not with literal
// numbers.
std::vector<double> draw_some() {
    std::vector<double> v;
    for (int i = 0; i < 20; ++i) v.push_back(rt::random(100) + rt::irandom(50));
    return v;
}

TEST_F(Random, SameSeedSameSequence) {
    rt::random_set_seed(77);
    const auto a = draw_some();
    rt::random_set_seed(77);
    EXPECT_EQ(draw_some(), a);
    rt::random_set_seed(78);
    EXPECT_NE(draw_some(), a);
    // The seed reported is the one that was set, unchanged by the draws made since.
    EXPECT_EQ(rt::random_get_seed(), 78u);
}

TEST_F(Random, GoldenSequenceNeverChanges) {
    // Pins the generator itself: a library upgrade or refactor must not change replays.
    rt::random_set_seed(1);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(rt::irandom(999));
    rt::random_set_seed(1);
    EXPECT_EQ(got[0], rt::irandom(999));
    // Literal values hold across builds, whereas the test above only compares sequences within one
    // run.
    EXPECT_EQ(got, (std::vector<int>{702, 520, 574, 391, 697, 143, 71, 381}));
}

// Forcing takes effect at once, before any call to randomize. While it is on, randomize returns
// the forced seed and restarts the sequence, so the second list equals the first.
TEST_F(Random, ForcedSeedMakesRandomizeReproducible) {
    rt::force_seed(true, 4242);
    EXPECT_EQ(rt::random_get_seed(), 4242u);
    const auto a = draw_some();
    EXPECT_EQ(rt::randomize(), 4242u);
    EXPECT_EQ(draw_some(), a);
    rt::force_seed(false, 0);
    const std::uint64_t s1 = rt::randomize();
    const std::uint64_t s2 = rt::randomize();
    EXPECT_NE(s1, s2); // the clock moves on and the seeds are mixed
    EXPECT_EQ(rt::random_get_seed(), s2);
}

// An amount of 0 gives c1 and 1 gives c2; amounts outside that range are clamped to it.
struct MergeCase {
    rt::Colour c1, c2;
    double amount;
    rt::Colour out;
};

class MergeColour : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeColour, TruncatesAndClamps) {
    const auto& c = GetParam();
    EXPECT_EQ(rt::merge_colour(c.c1, c.c2, c.amount), c.out);
}

INSTANTIATE_TEST_SUITE_P(Table, MergeColour,
                         testing::Values(MergeCase{rt::c_black, rt::c_white, 0, rt::c_black},
                                         MergeCase{rt::c_black, rt::c_white, 1, rt::c_white},
                                         MergeCase{rt::c_black, rt::c_white, 0.5, 0x7F7F7F},
                                         MergeCase{rt::c_white, rt::c_black, 0.5, 0x7F7F7F},
                                         MergeCase{rt::c_red, rt::c_blue, 0.25, 191 + (63 << 16)},
                                         MergeCase{rt::c_black, rt::c_white, 1.7, rt::c_white},
                                         MergeCase{rt::c_black, rt::c_white, -0.3, rt::c_black},
                                         MergeCase{0xC8C8C8, 0xC8C8C8, 0.3, 0xC8C8C8},
                                         MergeCase{rt::c_white, rt::c_fuchsia, 0.99, 0xFF00FF + (2 << 8)},
                                         MergeCase{rt::c_maroon, rt::c_red, 0.5, 191}),
                         [](const testing::TestParamInfo<MergeCase>& i) {
                             return case_name(i.index, hex_part(i.param.c1), hex_part(i.param.c2),
                                              i.param.amount);
                         });

// Red sits in the lowest byte and blue in the highest. Fractions are dropped, 128.9 to 128, and
// channels are held to 0-255, so (300, -5, 256) equals (255, 0, 255).
TEST(MakeColour, PacksBlueHighAndClamps) {
    EXPECT_EQ(rt::make_colour_rgb(255, 0, 0), rt::c_red);
    EXPECT_EQ(rt::make_colour_rgb(0, 0, 255), rt::c_blue);
    EXPECT_EQ(rt::make_colour_rgb(128.9, 128.2, 0), rt::c_olive);
    EXPECT_EQ(rt::make_colour_rgb(300, -5, 256), rt::c_fuchsia);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast;
    // the channel becomes 0.
    EXPECT_EQ(rt::make_colour_rgb(NAN, 0, 0), rt::c_black);
}

} // namespace

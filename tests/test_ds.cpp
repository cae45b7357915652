// Grids and lists: indexing, resizing, stable row sorting, stale handles and live counts.
#include <gtest/gtest.h>

#include <vector>

#include "base/ds.h"

namespace {

// Drives the grid and list calls through integer handles alone, so each check sees what a caller
// of the runtime would see. Every test runs between two calls to ds_reset_all, which lets the
// count checks expect exact numbers and lets tests leave handles undestroyed. For the sorting
// tests, grid_of turns a table of pairs into a grid and rows reads it back, so whole tables are
// compared at once.
class Ds : public testing::Test {
  protected:
    void SetUp() override { rt::ds_reset_all(); }
    void TearDown() override { rt::ds_reset_all(); }

    // Rows of a two-column grid as (key, tag) pairs, top to bottom.
    static std::vector<std::pair<double, double>> rows(int g) {
        std::vector<std::pair<double, double>> out;
        // A grid of height 0 skips the loop and yields an empty vector, which is what the "empty"
        // sort case compares against.
        for (int y = 0; y < rt::ds_grid_height(g); ++y)
            out.emplace_back(rt::ds_grid_get(g, 0, y), rt::ds_grid_get(g, 1, y));
        return out;
    }
    static int grid_of(const std::vector<std::pair<double, double>>& r) {
        // The height comes from the number of pairs, so an empty table makes a live grid of 2 by
        // 0. The caller gets the handle, and TearDown clears it away.
        const int g = rt::ds_grid_create(2, static_cast<int>(r.size()));
        for (std::size_t y = 0; y < r.size(); ++y) {
            rt::ds_grid_set(g, 0, static_cast<double>(y), r[y].first);
            rt::ds_grid_set(g, 1, static_cast<double>(y), r[y].second);
        }
        return g;
    }
};

TEST_F(Ds, GridStartsAtZeroAndFloorsIndices) {
    const int g = rt::ds_grid_create(3, 2);
    EXPECT_EQ(rt::ds_grid_width(g), 3);
    EXPECT_EQ(rt::ds_grid_height(g), 2);
    EXPECT_EQ(rt::ds_grid_get(g, 2, 1), 0);
    // Both indices are fractional: (1.9, 0.99) must land in cell (1, 0), whereas rounding to
    // nearest would pick (2, 1).
    rt::ds_grid_set(g, 1.9, 0.99, 7);
    EXPECT_EQ(rt::ds_grid_get(g, 1, 0), 7);
    EXPECT_EQ(rt::ds_grid_get(g, 1.5, 0.2), 7);
    rt::ds_grid_clear(g, 4);
    EXPECT_EQ(rt::ds_grid_get(g, 0, 0), 4);
    EXPECT_EQ(rt::ds_grid_get(g, 2, 1), 4);
}

TEST_F(Ds, OutOfRangeGridAccessIsHarmless) {
    const int g = rt::ds_grid_create(2, 2);
    rt::ds_grid_clear(g, 1);
    // The small negatives tell flooring from truncation: -0.5 floors to row -1 and is outside, but
    // cut towards zero it would hit row 0. 1e12 does not fit a 32-bit int, so it must be rejected
    // and not wrapped onto a real cell.
    const std::vector<std::pair<double, double>> outside = {{-1, 0},   {2, 0},     {0, 2},
                                                            {0, -0.5}, {-0.01, 0}, {1e12, 0}};
    for (auto [x, y] : outside) {
        rt::ds_grid_set(g, x, y, 9);
        EXPECT_EQ(rt::ds_grid_get(g, x, y), 0) << x << "," << y;
    }
    // Every cell was filled with 1, so a stray write of 9 from the loop above would show here.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(rt::ds_grid_get(g, x, y), 1);
}

TEST_F(Ds, ResizeKeepsOverlapAndZeroesNewCells) {
    const int g = rt::ds_grid_create(3, 3);
    // Each cell gets its own nonzero value, 22 for (1, 2), so a misplaced cell is noticed. If the
    // width changed without moving the rows, (1, 2) would be the sixth stored value, 13, which
    // belonged to (2, 1).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) rt::ds_grid_set(g, x, y, 10 * y + x + 1);
    rt::ds_grid_resize(g, 2, 4);
    EXPECT_EQ(rt::ds_grid_width(g), 2);
    EXPECT_EQ(rt::ds_grid_height(g), 4);
    EXPECT_EQ(rt::ds_grid_get(g, 0, 0), 1);
    EXPECT_EQ(rt::ds_grid_get(g, 1, 0), 2);
    EXPECT_EQ(rt::ds_grid_get(g, 1, 2), 22);
    EXPECT_EQ(rt::ds_grid_get(g, 0, 3), 0);
    EXPECT_EQ(rt::ds_grid_get(g, 2, 0), 0); // column 2 is gone
    // Column 2 once held 3 in its top row. Growing back to width 4 must give 0 there, since cells
    // cut off by the earlier shrink are forgotten.
    rt::ds_grid_resize(g, 4, 1);
    EXPECT_EQ(rt::ds_grid_get(g, 1, 0), 2);
    EXPECT_EQ(rt::ds_grid_get(g, 2, 0), 0);
    EXPECT_EQ(rt::ds_grid_get(g, 3, 0), 0);
    // Shrinking to nothing keeps the handle usable: reads give 0, and a later resize brings back
    // zeroed cells.
    rt::ds_grid_resize(g, 0, 0);
    EXPECT_EQ(rt::ds_grid_get(g, 0, 0), 0);
    rt::ds_grid_resize(g, 2, 2);
    EXPECT_EQ(rt::ds_grid_get(g, 1, 1), 0);
}

// The second number of each pair is the row's position in the input, so rows with equal keys can
// still be told apart after sorting.
struct SortCase {
    const char* name;
    bool ascending;
    std::vector<std::pair<double, double>> in, out;
};

TEST_F(Ds, SortMovesWholeRowsAndIsStableBothWays) {
    // A descending sort is not an ascending one reversed. In "ties descending" the key 5 rows keep
    // tags 1, 3, 5, while reversing the ascending result would give 5, 3, 1.
    const std::vector<SortCase> cases = {
        {"ascending", true, {{3, 1}, {1, 2}, {2, 3}}, {{1, 2}, {2, 3}, {3, 1}}},
        {"descending", false, {{3, 1}, {1, 2}, {2, 3}}, {{3, 1}, {2, 3}, {1, 2}}},
        {"ties ascending",
         true,
         {{5, 1}, {2, 2}, {5, 3}, {2, 4}, {5, 5}},
         {{2, 2}, {2, 4}, {5, 1}, {5, 3}, {5, 5}}},
        {"ties descending",
         false,
         {{5, 1}, {2, 2}, {5, 3}, {2, 4}, {5, 5}},
         {{5, 1}, {5, 3}, {5, 5}, {2, 2}, {2, 4}}},
        {"negative and fractional", true, {{0.5, 1}, {-3, 2}, {0.25, 3}}, {{-3, 2}, {0.25, 3}, {0.5, 1}}},
        {"empty", true, {}, {}},
    };
    for (const auto& c : cases) {
        const int g = grid_of(c.in);
        rt::ds_grid_sort(g, 0, c.ascending);
        EXPECT_EQ(rows(g), c.out) << c.name;
        // sorting again must not reorder anything (no flicker from frame to frame)
        rt::ds_grid_sort(g, 0, c.ascending);
        EXPECT_EQ(rows(g), c.out) << c.name << " twice";
    }
}

TEST_F(Ds, SortByAnotherColumnAndBadColumnIgnored) {
    const int g = grid_of({{1, 30}, {2, 10}, {3, 20}});
    rt::ds_grid_sort(g, 1, true);
    EXPECT_EQ(rows(g), (std::vector<std::pair<double, double>>{{2, 10}, {3, 20}, {1, 30}}));
    // Columns run from 0 to 1, so 2 and -1 are the nearest bad ones on either side. The -1 call
    // asks for descending order, which would visibly change the rows if it were applied to either
    // real column.
    rt::ds_grid_sort(g, 2, true);
    rt::ds_grid_sort(g, -1, false);
    EXPECT_EQ(rows(g), (std::vector<std::pair<double, double>>{{2, 10}, {3, 20}, {1, 30}}));
}

TEST_F(Ds, ListValuesAndPastTheEnd) {
    const int l = rt::ds_list_create();
    // The value 8 goes in twice and both copies count. Lookup is by position, so index 2 gives 15
    // and index 4, one past the end, gives 0.
    for (double v : {4.0, 8.0, 15.0, 8.0}) rt::ds_list_add(l, v);
    EXPECT_EQ(rt::ds_list_size(l), 4);
    EXPECT_EQ(rt::ds_list_find_value(l, 2), 15);
    EXPECT_EQ(rt::ds_list_find_value(l, 4), 0);
    EXPECT_EQ(rt::ds_list_find_value(l, -1), 0);
    EXPECT_TRUE(rt::ds_list_exists(l));
}

TEST_F(Ds, DestroyedHandlesAreInertAndNotReused) {
    const int g = rt::ds_grid_create(2, 2);
    const int l = rt::ds_list_create();
    rt::ds_grid_destroy(g);
    rt::ds_list_destroy(l);
    EXPECT_FALSE(rt::ds_grid_exists(g));
    EXPECT_FALSE(rt::ds_list_exists(l));
    // every call on a dead or never-made handle is a quiet no-op
    for (int h : {g, -1, 999}) {
        rt::ds_grid_set(h, 0, 0, 5);
        EXPECT_EQ(rt::ds_grid_get(h, 0, 0), 0);
        EXPECT_EQ(rt::ds_grid_width(h), 0);
        rt::ds_grid_resize(h, 3, 3);
        rt::ds_grid_sort(h, 0, true);
        rt::ds_grid_clear(h, 1);
        rt::ds_grid_destroy(h);
    }
    for (int h : {l, -1, 999}) {
        rt::ds_list_add(h, 1);
        EXPECT_EQ(rt::ds_list_size(h), 0);
        EXPECT_EQ(rt::ds_list_find_value(h, 0), 0);
        rt::ds_list_destroy(h);
    }
    EXPECT_EQ(rt::ds_grid_count(), 0);
    EXPECT_EQ(rt::ds_list_count(), 0);
    // If handle numbers were recycled, the new grid could take g's number, and the write of 3
    // through g below would change it.
    const int g2 = rt::ds_grid_create(1, 1);
    EXPECT_NE(g2, g);
    rt::ds_grid_set(g, 0, 0, 3); // the stale handle does not reach the new grid
    EXPECT_EQ(rt::ds_grid_get(g2, 0, 0), 0);
}

TEST_F(Ds, CountsTrackLiveHandlesAcrossManyGames) {
    for (int game = 0; game < 50; ++game) {
        const int plants = rt::ds_grid_create(30, 16);
        const int sort = rt::ds_grid_create(2, 0);
        const int a = rt::ds_list_create();
        const int b = rt::ds_list_create();
        // Checking for exactly two in each round makes a leak or a miscount fail in the round
        // after it happens.
        EXPECT_EQ(rt::ds_grid_count(), 2);
        EXPECT_EQ(rt::ds_list_count(), 2);
        rt::ds_grid_destroy(plants);
        rt::ds_grid_destroy(sort);
        rt::ds_list_destroy(a);
        rt::ds_list_destroy(b);
        rt::ds_list_destroy(b); // a double destroy must not drive the count negative
    }
    EXPECT_EQ(rt::ds_grid_count(), 0);
    EXPECT_EQ(rt::ds_list_count(), 0);
    // These two are left alive so that ds_reset_all has something to clear, the behaviour SetUp
    // and TearDown depend on.
    rt::ds_grid_create(1, 1);
    rt::ds_list_create();
    rt::ds_reset_all();
    EXPECT_EQ(rt::ds_grid_count(), 0);
    EXPECT_EQ(rt::ds_list_count(), 0);
}

} // namespace

// Grids and lists behind integer handles. A destroyed handle is never handed out again, so a stale
// handle in game code warns and does nothing instead of reaching someone else's data.
#include "base/ds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

#include "base/core.h"

namespace rt {

namespace {

struct Grid {
    int w = 0;
    int h = 0;
    std::vector<double> cells; // row-major: cells[y * w + x]
};

struct Store {
    std::vector<std::unique_ptr<Grid>> grids; // index = handle; null once destroyed
    std::vector<std::unique_ptr<std::vector<double>>> lists;
    int liveGrids = 0;
    int liveLists = 0;
};

Store& store() {
    static Store s;
    return s;
}

// Each kind of misuse is reported once per run; the game carries on.
void warn_once(bool& warned, const std::string& what) {
    if (warned) return;
    warned = true;
    std::fprintf(stderr, "nightacre: %s (reported once)\n", what.c_str());
}

Grid* grid(int g) {
    auto& v = store().grids;
    if (g >= 0 && static_cast<std::size_t>(g) < v.size() && v[static_cast<std::size_t>(g)])
        return v[static_cast<std::size_t>(g)].get();
    static bool warned = false;
    warn_once(warned, "grid " + std::to_string(g) + " does not exist");
    return nullptr;
}

std::vector<double>* list(int l) {
    auto& v = store().lists;
    if (l >= 0 && static_cast<std::size_t>(l) < v.size() && v[static_cast<std::size_t>(l)])
        return v[static_cast<std::size_t>(l)].get();
    static bool warned = false;
    warn_once(warned, "list " + std::to_string(l) + " does not exist");
    return nullptr;
}

int size_arg(int n) { return std::max(n, 0); }

// Indices are floored; anything outside the grid (or NaN) gives -1.
int index_of(const Grid& g, double x, double y) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    if (!(fx >= 0 && fx < g.w && fy >= 0 && fy < g.h)) return -1;
    return static_cast<int>(fy) * g.w + static_cast<int>(fx);
}

// Strict weak order for sort keys: NaN sorts below every number.
bool key_less(double a, double b) { return std::isnan(a) ? !std::isnan(b) : a < b; }

} // namespace

int ds_grid_create(int w, int h) {
    auto g = std::make_unique<Grid>();
    g->w = size_arg(w);
    g->h = size_arg(h);
    g->cells.assign(static_cast<std::size_t>(g->w) * static_cast<std::size_t>(g->h), 0.0);
    store().grids.push_back(std::move(g));
    ++store().liveGrids;
    return static_cast<int>(store().grids.size()) - 1;
}

void ds_grid_destroy(int g) {
    if (!grid(g)) return;
    store().grids[static_cast<std::size_t>(g)].reset();
    --store().liveGrids;
}

bool ds_grid_exists(int g) {
    const auto& v = store().grids;
    return g >= 0 && static_cast<std::size_t>(g) < v.size() && v[static_cast<std::size_t>(g)];
}

void ds_grid_resize(int g, int w, int h) {
    Grid* p = grid(g);
    if (!p) return;
    w = size_arg(w);
    h = size_arg(h);
    if (w == p->w && h == p->h) return; // a grid resized every frame to the size it has
    std::vector<double> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0);
    const int cw = std::min(w, p->w);
    const int ch = std::min(h, p->h);
    for (int y = 0; y < ch; ++y) std::copy_n(p->cells.begin() + y * p->w, cw, cells.begin() + y * w);
    p->cells = std::move(cells);
    p->w = w;
    p->h = h;
}

int ds_grid_width(int g) {
    const Grid* p = grid(g);
    return p ? p->w : 0;
}

int ds_grid_height(int g) {
    const Grid* p = grid(g);
    return p ? p->h : 0;
}

void ds_grid_set(int g, double x, double y, double v) {
    Grid* p = grid(g);
    if (!p) return;
    const int i = index_of(*p, x, y);
    if (i >= 0) p->cells[static_cast<std::size_t>(i)] = v;
}

double ds_grid_get(int g, double x, double y) {
    const Grid* p = grid(g);
    if (!p) return 0;
    const int i = index_of(*p, x, y);
    if (i < 0) {
        static bool warned = false;
        warn_once(warned, "ds_grid_get outside grid " + std::to_string(g) + " (" + std::to_string(p->w) +
                              "x" + std::to_string(p->h) + "), read as 0");
        return 0;
    }
    return p->cells[static_cast<std::size_t>(i)];
}

void ds_grid_clear(int g, double v) {
    if (Grid* p = grid(g)) std::fill(p->cells.begin(), p->cells.end(), v);
}

// Both directions are stable: rows with equal keys keep their current order, so sorting the same
// draw list every frame never swaps two instances standing at the same depth.
void ds_grid_sort(int g, int column, bool ascending) {
    Grid* p = grid(g);
    if (!p) return;
    if (column < 0 || column >= p->w) {
        static bool warned = false;
        warn_once(warned,
                  "ds_grid_sort column " + std::to_string(column) + " outside grid " + std::to_string(g));
        return;
    }
    std::vector<int> rows(static_cast<std::size_t>(p->h));
    std::iota(rows.begin(), rows.end(), 0);
    const auto key = [&](int row) { return p->cells[static_cast<std::size_t>(row * p->w + column)]; };
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return key_less(key(a), key(b)); });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return key_less(key(b), key(a)); });
    std::vector<double> cells(p->cells.size());
    for (std::size_t y = 0; y < rows.size(); ++y)
        std::copy_n(p->cells.begin() + rows[y] * p->w, p->w, cells.begin() + static_cast<long>(y) * p->w);
    p->cells = std::move(cells);
}

int ds_list_create() {
    store().lists.push_back(std::make_unique<std::vector<double>>());
    ++store().liveLists;
    return static_cast<int>(store().lists.size()) - 1;
}

void ds_list_destroy(int l) {
    if (!list(l)) return;
    store().lists[static_cast<std::size_t>(l)].reset();
    --store().liveLists;
}

bool ds_list_exists(int l) {
    const auto& v = store().lists;
    return l >= 0 && static_cast<std::size_t>(l) < v.size() && v[static_cast<std::size_t>(l)];
}

void ds_list_add(int l, double v) {
    if (auto* p = list(l)) p->push_back(v);
}

int ds_list_size(int l) {
    const auto* p = list(l);
    return p ? static_cast<int>(p->size()) : 0;
}

double ds_list_find_value(int l, int pos) {
    const auto* p = list(l);
    if (!p || pos < 0 || static_cast<std::size_t>(pos) >= p->size()) return 0;
    return (*p)[static_cast<std::size_t>(pos)];
}

int ds_grid_count() { return store().liveGrids; }
int ds_list_count() { return store().liveLists; }

// Handle numbering starts over, as in a fresh run.
void ds_reset_all() { store() = Store{}; }

} // namespace rt

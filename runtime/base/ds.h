// Grids and lists addressed by integer handles, as the game creates and frees them. Handles are
// counted so tests can prove nothing leaks across many games.
#pragma once

#include <vector>

namespace rt {

int ds_grid_create(int w, int h);
void ds_grid_destroy(int grid);
bool ds_grid_exists(int grid);
void ds_grid_resize(int grid, int w, int h);
int ds_grid_width(int grid);
int ds_grid_height(int grid);
void ds_grid_set(int grid, double x, double y, double v); // out of range: ignored
double ds_grid_get(int grid, double x, double y);         // out of range: 0 and one warning
void ds_grid_clear(int grid, double v);
// Reorders whole rows by the value in `column`; stable (equal keys keep their order).
void ds_grid_sort(int grid, int column, bool ascending);

int ds_list_create();
void ds_list_destroy(int list);
bool ds_list_exists(int list);
void ds_list_add(int list, double v);
int ds_list_size(int list);
double ds_list_find_value(int list, int pos); // past the end: 0

// Live handle counts, for leak checks.
int ds_grid_count();
int ds_list_count();
// Frees every grid and list (engine shutdown).
void ds_reset_all();

} // namespace rt

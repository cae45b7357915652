// Particle systems and types. Particles are plain data in per-system arrays, updated in bulk once
// per step and drawn at the system's depth between the instance layers.
#pragma once

#include <vector>

namespace rt {

// Built-in shapes (64x64 white textures tinted by the particle colour).
inline constexpr int pt_shape_pixel = 0;
inline constexpr int pt_shape_disk = 1;
inline constexpr int pt_shape_square = 2;
inline constexpr int pt_shape_line = 3;
inline constexpr int pt_shape_star = 4;
inline constexpr int pt_shape_circle = 5;
inline constexpr int pt_shape_ring = 6;
inline constexpr int pt_shape_sphere = 7;
inline constexpr int pt_shape_flare = 8;
inline constexpr int pt_shape_spark = 9;
inline constexpr int pt_shape_explosion = 10;
inline constexpr int pt_shape_cloud = 11;
inline constexpr int pt_shape_smoke = 12;
inline constexpr int pt_shape_snow = 13;

int part_system_create();
void part_system_depth(int ps, double depth);
void part_system_destroy(int ps);
bool part_system_exists(int ps);

int part_type_create();
void part_type_destroy(int t); // also removes its live particles
bool part_type_exists(int t);
void part_type_shape(int t, int shape);
void part_type_size(int t, double min, double max, double incr, double wiggle);
void part_type_scale(int t, double xs, double ys);
void part_type_colour1(int t, int c);
void part_type_colour2(int t, int c1, int c2);
void part_type_colour3(int t, int c1, int c2, int c3);
inline void part_type_color1(int t, int c) { part_type_colour1(t, c); }
inline void part_type_color3(int t, int c1, int c2, int c3) { part_type_colour3(t, c1, c2, c3); }
void part_type_alpha1(int t, double a);
void part_type_alpha2(int t, double a1, double a2);
void part_type_alpha3(int t, double a1, double a2, double a3);
void part_type_speed(int t, double min, double max, double incr, double wiggle);
void part_type_direction(int t, double min, double max, double incr, double wiggle);
void part_type_orientation(int t, double min, double max, double incr, double wiggle, bool relative);
void part_type_gravity(int t, double amount, double dir);
void part_type_blend(int t, bool additive);
void part_type_life(int t, double min, double max);

void part_particles_create(int ps, double x, double y, int type, int count);
void part_particles_clear(int ps);
int part_particles_count(int ps);

// Engine hooks.
void particles_update_all();         // once per step, after End Step
void particles_draw(int ps);         // draws one system (called at its depth)
std::vector<int> part_system_list(); // live systems in creation order
double part_system_get_depth(int ps);
int part_system_count();
int part_type_count();
void particles_reset_all(); // frees everything (engine shutdown)

} // namespace rt

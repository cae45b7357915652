// Maths and random numbers with the runtime's conventions: degrees, y pointing down, a seeded
// generator shared by the whole game so every run with the same seed plays the same.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace rt {

// Seeds the one generator. randomize() picks a seed from the clock (unless a fixed seed was
// forced with force_seed, which the --seed option does) and returns it.
void random_set_seed(std::uint64_t seed);
std::uint64_t random_get_seed();
std::uint64_t randomize();
void force_seed(bool forced, std::uint64_t seed);

double random(double n);                 // real in [0, n)
double random_range(double a, double b); // real between a and b, order irrelevant
int irandom(double n);                   // integer 0..n inclusive (n truncated; negative n gives n..0)
int irandom_range(double a, double b);   // integer a..b inclusive
// 0..count-1 from a side stream seeded with the game's seed: for choices outside the rules (which
// music track plays), so they never shift the game's own sequence.
int irandom_aside(int count);
template <class T> T choose(std::initializer_list<T> items) {
    if (items.size() == 0) return T{};
    return *(items.begin() + irandom(double(items.size() - 1)));
}

inline double point_distance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}
double point_direction(double x1, double y1, double x2, double y2); // degrees in [0, 360)
double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);
double clamp(double v, double lo, double hi);
double div_whole(double a, double b); // the whole quotient, cut toward zero (0, with a warning, by zero)

} // namespace rt

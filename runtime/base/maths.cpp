// The game's one random generator (xoshiro256** seeded through splitmix64, written out here so the
// sequence never depends on the standard library's version) and the runtime's maths conventions.
#include "base/maths.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/compat.h"
#include "base/rounded_maths.h"

namespace rt {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
// lengthdir results this close to a whole number are snapped to it.
constexpr double kSnap = 0.0001;

struct Generator {
    std::uint64_t s[4] = {};
    std::uint64_t seed = 0;
    bool forced = false;
    std::uint64_t forcedSeed = 0;
    std::uint64_t aside[4] = {}; // the side stream, reseeded with the game's seed
};

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The side stream starts from a different point of the same seed, so it never repeats the game's.
constexpr std::uint64_t kAsideSalt = 0x6E69676874616372ull;

void seed_state(Generator& g, std::uint64_t seed) {
    g.seed = seed;
    std::uint64_t x = seed;
    for (auto& w : g.s) w = splitmix64(x);
    std::uint64_t y = seed ^ kAsideSalt;
    for (auto& w : g.aside) w = splitmix64(y);
}

// The game starts on a fixed seed: until randomize() is called every run draws the same numbers.
Generator& gen() {
    static Generator g = [] {
        Generator init;
        seed_state(init, 0);
        return init;
    }();
    return g;
}

std::uint64_t next_u64(std::uint64_t (&s)[4]) {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}
std::uint64_t next_u64() { return next_u64(gen().s); }

// Real in [0, 1) with 53 random bits.
double next_unit() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

// Unbiased integer in [0, bound) (bound >= 1), by multiply-and-reject.
std::uint64_t next_below(std::uint64_t bound) {
    unsigned __int128 m = static_cast<unsigned __int128>(next_u64()) * bound;
    auto low = static_cast<std::uint64_t>(m);
    if (low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(next_u64()) * bound;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

// Whole number in the int range (NaN becomes 0), so integer draws never overflow.
long long to_int_range(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<long long>(v < lo ? lo : (v > hi ? hi : v));
}

int int_between(long long lo, long long hi) {
    if (lo > hi) std::swap(lo, hi);
    return static_cast<int>(lo + static_cast<long long>(next_below(static_cast<std::uint64_t>(hi - lo) + 1)));
}

double snap(double v) {
    const double r = std::round(v);
    return (std::fabs(v - r) < kSnap ? r : v) + 0.0; // + 0.0 turns -0 into 0
}

void warn_once(bool& warned, const char* what) {
    if (warned) return;
    warned = true;
    std::fprintf(stderr, "nightacre: %s by zero; the result is 0\n", what);
}

} // namespace

void random_set_seed(std::uint64_t seed) { seed_state(gen(), seed); }
std::uint64_t random_get_seed() { return gen().seed; }

std::uint64_t randomize() {
    Generator& g = gen();
    std::uint64_t seed = g.forcedSeed;
    if (!g.forced) {
        const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
        const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
        std::uint64_t mix = static_cast<std::uint64_t>(wall) ^ rotl(static_cast<std::uint64_t>(mono), 32);
        seed = splitmix64(mix);
    }
    seed_state(g, seed);
    return seed;
}

// A forced seed also takes effect at once, so a run that never calls randomize() uses it too.
void force_seed(bool forced, std::uint64_t seed) {
    gen().forced = forced;
    gen().forcedSeed = seed;
    if (forced) seed_state(gen(), seed);
}

double random(double n) { return next_unit() * n; }

double random_range(double a, double b) {
    if (a > b) std::swap(a, b);
    return a + next_unit() * (b - a);
}

int irandom(double n) { return int_between(0, to_int_range(std::trunc(n))); }

int irandom_aside(int count) {
    if (count <= 1) return 0;
    unsigned __int128 m = static_cast<unsigned __int128>(next_u64(gen().aside)) * unsigned(count);
    return static_cast<int>(m >> 64); // the tiny bias of one multiply does not matter for music
}

int irandom_range(double a, double b) {
    return int_between(to_int_range(std::floor(a)), to_int_range(std::floor(b)));
}

// Most angles asked for repeat from step to step (a gun held still, a walk along one of eight
// directions), so the last turns are kept, keyed on the exact bits of the angle: a hit returns what
// the game's own rounded sine and cosine give. Only the game's own thread asks (the drawing threads never
// do).
namespace {

constexpr int kMemoBits = 9;
inline std::size_t memo_slot(std::uint64_t k) {
    return std::size_t((k * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits));
}
inline std::uint64_t bits_of(double v) { return rt::bit_cast<std::uint64_t>(v); }

struct Turn {
    double c, s;
};
struct TurnSlot {
    std::uint64_t key = bits_of(std::numeric_limits<double>::quiet_NaN());
    Turn t{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
};
TurnSlot turns[std::size_t(1) << kMemoBits];

inline Turn turn_of(double rad) {
    const std::uint64_t k = bits_of(rad);
    TurnSlot& slot = turns[memo_slot(k)];
    if (slot.key != k) slot.key = k, rounded::sincos(rad, slot.t.s, slot.t.c);
    return slot.t;
}

// Directions repeat too (a shot or a walker keeps its heading for many steps): the last ones are
// kept, keyed on both sides' bits.
struct DirectionSlot {
    std::uint64_t y = bits_of(std::numeric_limits<double>::quiet_NaN()), x = y;
    double angle = 0;
};
DirectionSlot directions[std::size_t(1) << kMemoBits];

inline double angle_of(double y, double x) {
    const std::uint64_t ky = bits_of(y), kx = bits_of(x);
    DirectionSlot& slot = directions[memo_slot(ky ^ (kx * 0xD6E8FEB86659FD93ull))];
    if (slot.y != ky || slot.x != kx) slot.y = ky, slot.x = kx, slot.angle = rounded::atan2(y, x);
    return slot.angle;
}

} // namespace

// Plain Euclid: game distances are small, so the overflow care of hypot buys nothing and costs a lot
// (distances are taken thousands of times a step).
// y grows downward on screen, so the angle is taken against -dy: 90 points up.
double point_direction(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    double deg = angle_of(-dy, dx) * kRadToDeg;
    if (deg < 0) deg += 360;
    if (deg >= 360) deg -= 360;
    return deg + 0.0;
}

double lengthdir_x(double len, double dir) { return snap(len * turn_of(dir * kDegToRad).c); }
double lengthdir_y(double len, double dir) { return snap(-len * turn_of(dir * kDegToRad).s); }

double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Division by zero would stop the game; it yields 0 and one warning instead.
double div_whole(double a, double b) {
    static bool warned = false;
    if (b == 0) {
        warn_once(warned, "div");
        return 0;
    }
    return std::trunc(a / b) + 0.0;
}

} // namespace rt

// The game's own correctly rounded maths against the C library's, a call at a time, over the kinds
// of argument the game gives them (angles of a turn, the differences of room positions).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/rounded_maths.h"

namespace {

std::vector<double> angles() {
    std::vector<double> v;
    for (int i = 0; i < 4096; ++i)
        v.push_back((i * 0.7371 + 0.013 * (i % 7)) * (3.14159265358979323846 / 180));
    return v;
}
std::vector<double> sides() {
    std::vector<double> v;
    for (int i = 0; i < 4096; ++i) v.push_back((i % 960) - 480 + 0.37 * (i % 11));
    return v;
}

template <double (*F)(double)> void one_argument(benchmark::State& state) {
    const std::vector<double> v = angles();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(F(v[i++ & 4095]));
}
template <double (*F)(double, double)> void two_arguments(benchmark::State& state) {
    const std::vector<double> v = sides();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(v[i & 4095], v[(i * 7 + 3) & 4095]));
        ++i;
    }
}
double libm_sin(double x) { return std::sin(x); }
double libm_atan2(double y, double x) { return std::atan2(y, x); }

} // namespace

BENCHMARK(one_argument<rt::rounded::sin>)->Name("BM_RoundedSin");
BENCHMARK(one_argument<libm_sin>)->Name("BM_LibrarySin");
BENCHMARK(two_arguments<rt::rounded::atan2>)->Name("BM_RoundedAtan2");
BENCHMARK(two_arguments<libm_atan2>)->Name("BM_LibraryAtan2");

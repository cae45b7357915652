// Size of the built game data (sprite pages, sounds, music, rooms): target at most 30 MB.
#include "bench_game_support.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Adds up file sizes under the data folder and reports the total in megabytes against the target,
// with the music's share as a separate counter.
constexpr double kTargetDataMb = 30;

void BM_BuiltDataSize(benchmark::State& state) {
    namespace fs = std::filesystem;
    double mb = 0, music_mb = 0;
    for (auto _ : state) {
        uintmax_t bytes = 0, music = 0;
        for (const auto& e : fs::recursive_directory_iterator(NA_TEST_DATA_DIR)) {
            if (!e.is_regular_file()) continue;
            bytes += e.file_size();
            // Music is added to both sums, so music_MB is a part of the MB figure, not extra to
            // it.
            if (e.path().filename().string().starts_with("mus_")) music += e.file_size();
        }
        mb = double(bytes) / (1024 * 1024), music_mb = double(music) / (1024 * 1024);
    }
    state.counters["music_MB"] = music_mb;
    benchgame::report(state, "MB", mb, kTargetDataMb, true);
}
BENCHMARK(BM_BuiltDataSize)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

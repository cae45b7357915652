// Cost of one mixer step (800 frames) with 16 voices playing, sounds held in memory and streamed.
#include "runtime/audio.h"
#include "runtime/audio_wav.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

void write_tone(const std::string& path, int channels, int frames) {
    std::vector<int16_t> s(size_t(frames * channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(6000 * std::sin(double(i) * 0.05));
    rt::wav::Writer w;
    w.open(path, channels, rt::kAudioRate);
    w.write(s.data(), frames);
}

void BM_MixStep16Voices(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path().string() + "/na_bench_audio";
    std::filesystem::create_directories(dir);
    write_tone(dir + "/short.wav", 1, rt::kAudioRate / 2);
    write_tone(dir + "/music.wav", 2, rt::kAudioRate * 10);
    std::string error;
    if (!rt::audio_load_sounds(dir, {"short", "music"}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::audio_open(false, "");
    const bool streamed = state.range(0) != 0;
    for (int i = 0; i < 16; ++i)
        rt::audio_sound_gain(rt::audio_play_sound(streamed ? 1 : 0, 0, true), 0.5, 0);
    for (auto _ : state) rt::audio_step(rt::kAudioRate / 60);
    state.SetItemsProcessed(state.iterations() * 16 * (rt::kAudioRate / 60));
    rt::audio_close();
}
BENCHMARK(BM_MixStep16Voices)->Arg(0)->Arg(1)->ArgName("streamed");

} // namespace

// Cost of one mixer step (800 frames) with 16 voices playing, sounds held in memory and streamed;
// the farm's two music tracks decoded from Ogg Vorbis; and the farm's resident memory while its
// music plays (target under 64 MB).
#include "audio/mixer.h"
#include "audio/wav.h"
#include "bench_game_support.h"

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
    rt::audio_open(false, "/dev/null"); // an output, so every step is really mixed
    const bool streamed = state.range(0) != 0;
    for (int i = 0; i < 16; ++i)
        rt::audio_sound_gain(rt::audio_play_sound(streamed ? 1 : 0, 0, true), 0.5, 0);
    for (auto _ : state) rt::audio_step(rt::kAudioRate / 60);
    state.SetItemsProcessed(state.iterations() * 16 * (rt::kAudioRate / 60));
    rt::audio_close();
}
BENCHMARK(BM_MixStep16Voices)->Arg(0)->Arg(1)->ArgName("streamed");

// The farm's music as it plays: two looped Ogg tracks decoded and mixed, one step at a time.
void BM_MixStepTwoOggTracks(benchmark::State& state) {
    std::string error;
    if (!rt::audio_load_sounds(NA_TEST_DATA_DIR "/sounds", {"mus_chipunch", "mus_goodthoughts"}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::audio_open(false, "/dev/null");
    for (int i = 0; i < 2; ++i) rt::audio_sound_gain(rt::audio_play_sound(i, 100, true), 0.75, 0);
    for (auto _ : state) rt::audio_step(rt::kAudioRate / 60);
    state.SetItemsProcessed(state.iterations() * (rt::kAudioRate / 60));
    rt::audio_close();
}
BENCHMARK(BM_MixStepTwoOggTracks)->Unit(benchmark::kMicrosecond);

// The game process's peak while the farm's music is decoded and recorded, over dusk (a phase is
// 10 800 steps), so the day and night tracks both play.
void BM_FarmResidentMemoryWithMusic(benchmark::State& state) {
    const std::string out = std::filesystem::temp_directory_path().string() + "/na_bench_farm_music.wav";
    double mb = 0;
    for (auto _ : state) {
        benchgame::Child c =
            benchgame::run_game({"--headless", "--autoplay", "--seed", "2", "--room", "room_farm", "--frames",
                                 "11400", "--audio-out", out, "--data-dir", benchgame::data_dir()},
                                true);
        if (!c.ok) {
            state.SkipWithError("the game failed");
            return;
        }
        mb = double(c.max_rss_kb) / 1024;
    }
    std::filesystem::remove(out);
    benchgame::report(state, "MB", mb, 64, true);
}
BENCHMARK(BM_FarmResidentMemoryWithMusic)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

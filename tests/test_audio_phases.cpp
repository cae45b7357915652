// The farm's mix as the player hears it, rendered by the game: the music never drops out from the
// first day through the first dusk and dawn, and nothing in the mix reaches full scale while the mix
// keeps its loudness.
#include "run_command.h"

#include "audio/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(FarmMix, MusicCarriesOnThroughDuskAndDawnWithoutClipping) {
    const std::string wav = testing::TempDir() + "/na_farm_mix_" + std::to_string(getpid()) + ".wav";
    // The bot keeps the farmer alive past the first dawn (a phase is 10 800 steps).
    const Outcome r =
        run_command(std::string(NA_GAME_BINARY) +
                    " --headless --autoplay --seed 2 --room room_farm --frames 22000 --audio-out " + wav);
    ASSERT_EQ(r.status, 0) << r.out;
    rt::wav::Info info;
    std::string error;
    ASSERT_TRUE(rt::wav::read_info(wav, info, error)) << error;
    ASSERT_EQ(info.channels, 2);
    std::vector<int16_t> mix(size_t(info.frames * 2));
    std::FILE* f = std::fopen(wav.c_str(), "rb");
    std::fseek(f, long(info.data_offset), SEEK_SET);
    ASSERT_EQ(std::fread(mix.data(), 2, mix.size(), f), mix.size());
    std::fclose(f);
    std::remove(wav.c_str());
    ASSERT_GE(info.frames, int64_t(366) * 48000);

    int at_full_scale = 0;
    double sum = 0;
    for (int16_t v : mix) at_full_scale += v == 32767 || v == -32768, sum += double(v) * v;
    EXPECT_EQ(at_full_scale, 0);
    // The limiter only rounds the loudest moments off: the night's fight keeps its weight.
    const double overall_db = 10 * std::log10(sum / double(mix.size()) / (32768.0 * 32768.0));
    EXPECT_GE(overall_db, -22);

    // RMS of each second, in dBFS over both channels.
    auto second_db = [&](int64_t s) {
        double sum = 0;
        for (int64_t i = 2 * s * 48000; i < 2 * (s + 1) * 48000; ++i)
            sum += double(mix[size_t(i)]) * mix[size_t(i)];
        return 10 * std::log10(sum / (2 * 48000.0) / (32768.0 * 32768.0) + 1e-30);
    };
    // The day track is clearly there within a few seconds of the start, while it still fades in.
    EXPECT_GT(second_db(5), -40);
    // Dusk is at 180 s and dawn at 360 s: the old track fades out under the new one fading in.
    for (int64_t s = 20; s + 1 <= info.frames / 48000; ++s) EXPECT_GT(second_db(s), -50) << "second " << s;
}

} // namespace

// The weapons' sounds as the player hears them: each fired at its weapon's cadence through the mixer
// (the limiter included), none lost under the others nor towering over them.
#include "audio/mixer.h"
#include "audio/wav.h"
#include "game/assets.h"
#include "game/player/weapon_sound_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// RMS level in dBFS of the left channel of a recording, from `skip` frames on.
double rms_db(const std::string& path, int64_t skip) {
    rt::wav::Info info;
    std::string error;
    EXPECT_TRUE(rt::wav::read_info(path, info, error)) << error;
    std::vector<int16_t> s(size_t(info.frames * 2));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, long(info.data_offset), SEEK_SET);
    EXPECT_EQ(std::fread(s.data(), 2, s.size(), f), s.size());
    std::fclose(f);
    double sum = 0;
    for (int64_t i = skip; i < info.frames; ++i) sum += double(s[size_t(2 * i)]) * s[size_t(2 * i)];
    return 10 * std::log10(sum / double(info.frames - skip) / (32768.0 * 32768.0));
}

// Every weapon, held down at its cadence and at its own level, lies within 6 dB RMS of the others,
// weapons that share a sound included.
TEST(WeaponSounds, HeldAtTheirCadenceSitWithinSixDecibelsOfEachOther) {
    namespace lvl = weapon_sound_level;
    struct Weapon {
        const char* name;
        int sound;
        int steps;    // steps between firings (the weapon's shotDelayBase)
        double level; // the weapon's share of the effect volume
    };
    const Weapon weapons[] = {
        {"pitchfork", snd_melee, 50, 1},
        {"axe", snd_melee2, 40, 1},
        {"chainsaw", snd_chainsaw1, 1, lvl::kChainsaw},
        {"revolver", snd_pistol, 40, 1},
        {"pistol", snd_pistol, 20, 1},
        {"beagle", snd_pistol, 90, lvl::kBeagle},
        {"shotgun", snd_shotgun1, 120, 1},
        {"double", snd_shotgun2, 180, 1},
        {"autoshotgun", snd_shotgun1, 30, lvl::kAutoshotgun},
        {"uzi", snd_pistol, 10, lvl::kUzi},
        {"rifle", snd_pistol, 15, 1},
        {"minigun", snd_pistol, 5, lvl::kMinigun},
    };
#define NA_NAME(name) #name,
    const std::vector<std::string> names = {NA_SOUNDS(NA_NAME)};
#undef NA_NAME
    std::string error;
    ASSERT_TRUE(rt::audio_load_sounds(NA_TEST_DATA_DIR "/sounds", names, error)) << error;
    const std::string out = testing::TempDir() + "/na_weapons_" + std::to_string(getpid()) + ".wav";
    constexpr double kEffectVolume = 0.75; // the game's starting volume
    std::vector<std::pair<double, std::string>> levels;
    for (const Weapon& w : weapons) {
        rt::audio_open(false, out);
        const int firings = std::max(2, 360 / w.steps); // about six seconds of firing
        for (int i = 0; i < firings * w.steps; ++i) {
            if (i % w.steps == 0)
                rt::audio_sound_gain(rt::audio_play_sound(w.sound, 0, false), kEffectVolume * w.level, 0);
            rt::audio_step();
        }
        rt::audio_close();
        const double level = rms_db(out, 0);
        std::printf("%-12s %6.1f dB RMS\n", w.name, level);
        levels.emplace_back(level, w.name);
    }
    std::remove(out.c_str());
    const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(hi->first - lo->first, 6.0) << "quietest " << lo->second << " " << lo->first << " dB, loudest "
                                          << hi->second << " " << hi->first << " dB";
}

} // namespace

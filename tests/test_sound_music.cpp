// Effects at the effect volume, the volume steps, and the day/night cross-fade as heard in the mix.
#include "game/flow/levelcontroller.h"
#include "game/presentation/sound.h"
#include "test_flow_fixture.h"

namespace {

using flowtest::kDayHz;
using flowtest::kEffectHz;
using flowtest::kNightHz;
using flowtest::kToneAmp;
using flowtest::placed;

constexpr int kStepFrames = rt::kAudioRate / 60;

// Amplitude of a sine of `hz` in the left channel of frames [first, first + n) of a stereo mix.
double tone_amplitude(const std::vector<int16_t>& mix, int64_t first, int64_t n, double hz) {
    double re = 0, im = 0;
    for (int64_t i = 0; i < n; ++i) {
        double s = mix[std::size_t(2 * (first + i))];
        double ph = 2 * M_PI * hz * double(first + i) / rt::kAudioRate;
        re += s * std::cos(ph);
        im += s * std::sin(ph);
    }
    return 2 * std::hypot(re, im) / double(n);
}

std::vector<int16_t> read_mix(const std::string& path) {
    rt::wav::Info info;
    std::string error;
    EXPECT_TRUE(rt::wav::read_info(path, info, error)) << error;
    EXPECT_EQ(info.channels, 2);
    std::vector<int16_t> mix(std::size_t(info.frames * 2));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, long(info.data_offset), SEEK_SET);
    EXPECT_EQ(std::fread(mix.data(), 2, mix.size(), f), mix.size());
    std::fclose(f);
    return mix;
}

// Records the whole mix of a test to a WAV file, with music long enough for a full fade.
class MixTest : public flowtest::GameTest {
  protected:
    double musicSeconds() const override { return 45; }
    void SetUp() override {
        GameTest::SetUp();
        wav = testing::TempDir() + "/na_flow_mix_" + std::to_string(getpid()) + ".wav";
        rt::audio_close();
        rt::audio_open(false, wav);
    }
    void TearDown() override {
        GameTest::TearDown();
        std::remove(wav.c_str());
    }
    // Finishes the recording and returns it.
    std::vector<int16_t> finish() {
        rt::audio_close();
        return read_mix(wav);
    }
    // Amplitude of a tone in the mix of step k (k = 1 is the first step after start()).
    double at_step(const std::vector<int16_t>& mix, long long k, double hz) {
        return tone_amplitude(mix, (startFrames + k - 1) * kStepFrames, kStepFrames, hz);
    }
    std::string wav;
    long long startFrames = 1; // start-up's frame is mixed before the farm's first step
};

TEST_F(MixTest, DayMusicFadesInAndTheDuskCrossFadeRunsAtItsRatesInTheMix) {
    std::vector<rt::PlacedInstance> farm{placed("Control", "obj_levelcontroller", 0, 0),
                                         placed("Instances", "par_player", 480, 300)};
    start(room_farm, &farm);
    // Both tracks start silent: neither is heard at its default gain before the first fade step.
    EXPECT_EQ(rt::audio_sound_get_gain(global.dayMusic), 0);
    EXPECT_EQ(rt::audio_sound_get_gain(global.nightMusic), 0);
    steps(1500);
    rt::first<obj_levelcontroller>()->timeTillNextPhase = 1;
    steps(1100); // the dusk is step 1501
    auto mix = finish();
    const double full = kToneAmp * global.volumeMusic, tol = 0.02 * kToneAmp;

    // Dawn of the game: the day track rises 0.001 a step (full after 1000), the night one is silent.
    for (long long k : {1, 250, 500, 1000, 1500}) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(at_step(mix, k, kDayHz), full * std::min(1.0, 0.001 * double(k)), tol);
        EXPECT_NEAR(at_step(mix, k, kNightHz), 0, tol);
    }
    // Dusk: the day track falls 0.002 a step (silent after 500), the night one rises 0.001.
    for (long long d : {1, 250, 500, 750, 1000, 1100}) {
        SCOPED_TRACE(d);
        EXPECT_NEAR(at_step(mix, 1500 + d, kDayHz), full * std::max(0.0, 1 - 0.002 * double(d)), tol);
        EXPECT_NEAR(at_step(mix, 1500 + d, kNightHz), full * std::min(1.0, 0.001 * double(d)), tol);
    }
}

TEST_F(MixTest, MusicVolumeScalesTheTracksAtOnceAndLeavingTheFarmStopsThem) {
    std::vector<rt::PlacedInstance> farm{placed("Control", "obj_levelcontroller", 0, 0),
                                         placed("Instances", "par_player", 480, 300)};
    start(room_farm, &farm);
    steps(1000);
    global.volumeMusic = 1.25; // above unity: the mixer honours gains up to 1.25
    steps(10);
    global.volumeMusic = 0;
    steps(10);
    int day = global.dayMusic, night = global.nightMusic;
    quit_farm();
    EXPECT_EQ(rt::room(), room_menu);
    EXPECT_FALSE(rt::audio_is_playing(day));
    EXPECT_FALSE(rt::audio_is_playing(night));
    auto mix = finish();
    EXPECT_NEAR(at_step(mix, 1008, kDayHz), kToneAmp * 1.25, 0.02 * kToneAmp);
    EXPECT_NEAR(at_step(mix, 1018, kDayHz), 0, 0.02 * kToneAmp);
}

TEST_F(MixTest, EffectsPlayAtTheEffectVolumeSetWhenTheyStart) {
    start(room_menu);
    struct Case {
        double volume;
    };
    std::vector<long long> at;
    long long k = 0;
    for (Case c : {Case{0}, Case{0.75}, Case{1.25}}) {
        global.volumeSFX = c.volume;
        scr_sound(snd_bonk);
        global.volumeSFX = 0.5; // a change after the start leaves the playing effect alone
        at.push_back(k);
        steps(10); // the 0.1-s effect ends within 6 steps
        k += 10;
    }
    auto mix = finish();
    const double volumes[] = {0, 0.75, 1.25};
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(volumes[i]);
        // The middle of the effect; the mono effect is heard on both channels.
        EXPECT_NEAR(at_step(mix, at[i] + 3, kEffectHz), kToneAmp * volumes[i], 0.02 * kToneAmp);
    }
}

struct VolumeCase {
    const char* name;
    rt::Script script;
    double* volume;
    int presses;
    double expected;
};

TEST(SoundVolume, StepsAreClampedToZeroAndOnePointTwoFive) {
    rt::Instance self;
    for (VolumeCase c : {VolumeCase{"music up 10", scr_vol_music_up, &global.volumeMusic, 10, 1.25},
                         VolumeCase{"music up 11", scr_vol_music_up, &global.volumeMusic, 11, 1.25},
                         VolumeCase{"music down 15", scr_vol_music_down, &global.volumeMusic, 15, 0},
                         VolumeCase{"music down 20", scr_vol_music_down, &global.volumeMusic, 20, 0},
                         VolumeCase{"sound up 1", scr_vol_sound_up, &global.volumeSFX, 1, 0.8},
                         VolumeCase{"sound up 30", scr_vol_sound_up, &global.volumeSFX, 30, 1.25},
                         VolumeCase{"sound down 3", scr_vol_sound_down, &global.volumeSFX, 3, 0.6},
                         VolumeCase{"sound down 16", scr_vol_sound_down, &global.volumeSFX, 16, 0}}) {
        SCOPED_TRACE(c.name);
        global.volumeMusic = global.volumeSFX = 0.75;
        for (int i = 0; i < c.presses; ++i) c.script(self);
        // Repeated additions of 0.05 may carry rounding; the clamps are exact.
        EXPECT_NEAR(*c.volume, c.expected, 1e-9);
        EXPECT_GE(*c.volume, 0);
        EXPECT_LE(*c.volume, 1.25);
    }
    global = Globals{};
}

} // namespace

namespace {

TEST_F(MixTest, PausingHoldsTheEffectsWhereTheyAreAndLowersTheMusic) {
    std::vector<rt::PlacedInstance> farm{placed("Control", "obj_levelcontroller", 0, 0),
                                         placed("Instances", "par_player", 480, 300)};
    start(room_farm, &farm);
    steps(1000); // the day track is at full level now
    scr_sound(snd_bonk);
    step();                   // step 1001: the effect's first step, of six
    press_key(rt::vk_escape); // step 1002: the pause takes effect at its end
    steps(120);               // steps 1003 .. 1122 paused
    press_key(rt::vk_escape); // step 1123: the game goes on after it
    steps(20);
    auto mix = finish();
    const double full = kToneAmp * global.volumeMusic, tol = 0.03 * kToneAmp;
    EXPECT_GT(at_step(mix, 1001, kEffectHz), 0.5 * kToneAmp);
    for (long long k : {1003, 1050, 1120}) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(at_step(mix, k, kEffectHz), 0, tol);
    }
    // The music goes on, quieter, once its short fade down is over.
    EXPECT_NEAR(at_step(mix, 1100, kDayHz), 0.4 * full, tol);
    // Afterwards the rest of the effect is heard, and the music is back at its level.
    double rest = 0;
    for (long long k = 1124; k < 1132; ++k) rest += at_step(mix, k, kEffectHz);
    EXPECT_GT(rest, 2 * kToneAmp);
    EXPECT_NEAR(at_step(mix, 1140, kDayHz), full, tol);
}

} // namespace

// The mixer run headless: gains, ramps, saturation, voice bookkeeping, streaming and file checks,
// read back from the WAV it records.
#include "audio/mixer.h"
#include "audio/wav.h"
#include "capture_stderr.h"
#include "game/assets.h"
#include "set_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Plays made-up sounds through the mixer and checks the samples it records. The fixture writes
// small WAV files, loads them and opens the mixer with no device, so time moves only when a test
// calls audio_step with a number of frames. A test then calls recorded(), which closes the mixer
// to finish the file and reads back the left channel. Sample positions in the checks are therefore
// sums of the steps before them, at 48 frames a millisecond. Two tests open a device instead, and
// the last one checks the game's real sound files rather than made-up ones.
constexpr int kFlat = 10000; // level of the constant test sound

// Returns the samples interleaved, so a stereo file gives two entries a frame. The header is
// parsed first because the samples start at data_offset, not at a fixed place.
std::vector<int16_t> read_wav(const std::string& path, int& channels) {
    rt::wav::Info info;
    std::string error;
    EXPECT_TRUE(rt::wav::read_info(path, info, error)) << error;
    std::vector<int16_t> data(size_t(info.frames * info.channels));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, long(info.data_offset), SEEK_SET);
    EXPECT_EQ(std::fread(data.data(), 2, data.size(), f), data.size());
    std::fclose(f);
    channels = info.channels;
    return data;
}

// The mixer's frame count is per channel, hence the division: 480000 stereo samples are 240000
// frames. The ASSERT leaves only this helper, so a caller carries on after a failed open.
void write_wav(const std::string& path, int channels, const std::vector<int16_t>& samples) {
    rt::wav::Writer w;
    ASSERT_TRUE(w.open(path, channels, rt::kAudioRate));
    w.write(samples.data(), int64_t(samples.size()) / channels);
}

// Stereo samples of the long streamed test file, a pattern that differs on every frame.
int16_t long_sample(int frame, int channel) {
    // Values run from -10000 to 9999 and step by 7 a frame, repeating after 20000 frames. Frame 0
    // gives -10000 on the left and, from 5003 - 10000 = -4997 negated, 4997 on the right, so
    // swapped channels or a slip of one frame show up.
    const int v = (frame * 7 + channel * 5003) % 20000 - 10000;
    return int16_t(channel ? -v : v);
}

class AudioMixer : public testing::Test {
  protected:
    static constexpr int kLongFrames = 5 * rt::kAudioRate;

    void SetUp() override {
        // ctest runs each test in its own process at the same time: one folder per test.
        dir = testing::TempDir() + "/na_audio_" + std::to_string(getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
        // 14400 frames are 0.3 s, and the 4800 of the two loud sounds are 0.1 s. Many positions in
        // the tests rely on these lengths.
        write_wav(dir + "/flat.wav", 1, std::vector<int16_t>(14400, kFlat));
        write_wav(dir + "/loud.wav", 1, std::vector<int16_t>(4800, 30000));
        write_wav(dir + "/quiet_neg.wav", 1, std::vector<int16_t>(4800, -30000));
        // Half a second of 440 Hz is 220 whole cycles, so the tone joins up with itself when
        // looped.
        std::vector<int16_t> tone(24000);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = int16_t(8000 * std::cos(2 * std::numbers::pi * 440 * i / 48000.0));
        write_wav(dir + "/tone.wav", 1, tone);
        std::vector<int16_t> stream(size_t(2 * kLongFrames));
        for (int i = 0; i < kLongFrames; ++i)
            stream[size_t(2 * i)] = long_sample(i, 0), stream[size_t(2 * i + 1)] = long_sample(i, 1);
        write_wav(dir + "/long.wav", 2, stream);
        std::string error;
        // The order of this list gives each sound its index and must match the enum below.
        ASSERT_TRUE(rt::audio_load_sounds(dir, {"flat", "loud", "quiet_neg", "tone", "long"}, error))
            << error;
        out = dir + "/mix.wav";
        rt::audio_open(false, out);
    }
    void TearDown() override { rt::audio_close(); }

    // Finishes the recording and returns its left channel (the test sounds are centred).
    std::vector<int16_t> recorded() {
        // The file is read only after closing, so a test that wants to play more must open the
        // mixer again. TearDown then closes a second time, which has to stay harmless.
        rt::audio_close();
        int channels = 0;
        std::vector<int16_t> all = read_wav(out, channels);
        EXPECT_EQ(channels, 2);
        std::vector<int16_t> left(all.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) left[i] = all[2 * i];
        return left;
    }
    // Largest change between neighbouring samples, the measure of a click. The subtraction is done
    // in int, so a swing from -32768 to 32767 does not overflow.
    static int max_jump(const std::vector<int16_t>& s) {
        int jump = 0;
        for (size_t i = 1; i < s.size(); ++i) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
        return jump;
    }

    // Indexes into the list loaded in SetUp. The calls take either one of these or a handle from
    // audio_play_sound; handles start at kFirstSoundHandle, which keeps the two apart.
    enum { flat, loud, quiet_neg, tone, long_ };
    std::string dir, out;
};

TEST_F(AudioMixer, GainIsAssetGainTimesHandleGain) {
    struct Case {
        double asset, handle;
        int expected;
    };
    // Each gain is clamped to 0..1.25 before they are multiplied: asset 2.0 counts as 1.25 and
    // gives 12500, while 1.25 on both sides gives 10000 * 1.5625 = 15625.
    const Case cases[] = {
        {1, 1, 10000},    {0.5, 1, 5000},          {1, 0.5, 5000}, {0.5, 0.5, 2500},
        {1.25, 1, 12500}, {1.25, 1.25, 15625},     {0, 1, 0},      {2.0, 1, 12500},
        {-1, 1, 0},       {1, std::nan(""), 10000}}; // out of range clamps, not-a-number is ignored
    for (const Case& c : cases) {
        rt::audio_open(false, out);
        rt::audio_sound_gain(flat, c.asset, 0);
        const int h = rt::audio_play_sound(flat, 0, false);
        rt::audio_sound_gain(h, c.handle, 0);
        if (!std::isnan(c.handle)) {
            EXPECT_DOUBLE_EQ(rt::audio_sound_get_gain(h), std::min(c.handle, 1.25));
        }
        rt::audio_step(1600);
        const auto s = recorded();
        EXPECT_NEAR(s[1000], c.expected, 2) << "asset " << c.asset << " handle " << c.handle;
        // Back to unity, so that no case can leave its asset gain to whatever plays next.
        rt::audio_sound_gain(flat, 1, 0);
    }
}

// Expected levels by step: two voices make 20000, the halved asset gain 10000, silencing the first
// voice 5000, and the new voice at half gain brings it back to 10000. Each check sits 100 frames
// before the end of its step, clear of the gain ramps.
TEST_F(AudioMixer, AssetGainReachesPlayingVoicesAndHandleGainOnlyItsOwn) {
    const int a = rt::audio_play_sound(flat, 0, false);
    rt::audio_play_sound(flat, 0, false);
    rt::audio_step(800);
    rt::audio_sound_gain(flat, 0.5, 0); // both voices
    rt::audio_step(800);
    rt::audio_sound_gain(a, 0, 0); // only the first
    rt::audio_step(800);
    const int later = rt::audio_play_sound(flat, 0, false); // future plays keep the asset gain
    rt::audio_sound_gain(later, 1, 0);
    rt::audio_step(800);
    const auto s = recorded();
    EXPECT_NEAR(s[700], 2 * kFlat, 2);
    EXPECT_NEAR(s[1500], kFlat, 2);
    EXPECT_NEAR(s[2300], kFlat / 2, 2);
    EXPECT_NEAR(s[3100], kFlat, 2);
}

TEST_F(AudioMixer, FadesOverTheGivenTime) {
    const int h = rt::audio_play_sound(flat, 0, false);
    rt::audio_step(800);
    rt::audio_sound_gain(h, 0, 100); // 100 ms = 4800 frames
    rt::audio_step(2400);
    EXPECT_NEAR(rt::audio_sound_get_gain(h), 0.5, 0.01);
    rt::audio_step(4800);
    const auto s = recorded();
    // The fade starts at frame 800, so frame 3200 is its middle. The level falls by about 2 a
    // frame there, so a tolerance of 30 allows some 14 frames of drift.
    EXPECT_NEAR(s[800 + 2400], kFlat / 2, 30);
    EXPECT_EQ(s[800 + 4900], 0);
}

// Starting, stopping and gain changes in the middle of a step never jump by more than a ramp step.
TEST_F(AudioMixer, StartsStopsAndGainChangesDoNotClick) {
    int h = 0; // a steady voice the events act on
    const std::vector<std::pair<const char*, std::function<void()>>> events = {
        {"start another", [] { rt::audio_play_sound(flat, 0, true); }},
        {"gain up", [&] { rt::audio_sound_gain(h, 1.25, 0); }},
        {"gain down", [&] { rt::audio_sound_gain(h, 0.1, 0); }},
        {"asset gain", [] { rt::audio_sound_gain(flat, 1.2, 0); }},
        {"stop", [&] { rt::audio_stop_sound(h); }},
    };
    for (const auto& [name, event] : events) {
        rt::audio_open(false, out);
        h = rt::audio_play_sound(flat, 0, true);
        // An odd number of frames, so the event does not land on a round millisecond.
        rt::audio_step(333);
        event();
        rt::audio_step(1200);
        rt::audio_stop_all();
        rt::audio_step(1200);
        const auto s = recorded();
        // A voice starting over 48 frames climbs about 208 a frame, within the limit, while a hard
        // cut would jump by 10000. In the first case two voices stop together, so their 20000 must
        // fade over at least 67 frames.
        EXPECT_LE(max_jump(s), 300) << name;
        // Keeps a silent recording from passing the check above.
        EXPECT_GT(max_jump(s), 0) << name;
        EXPECT_EQ(s.back(), 0) << name;
        rt::audio_sound_gain(flat, 1, 0);
    }
}

// However many loud sounds pile up, the master limiter keeps the sum just under full scale, on the
// right side of zero, and the level comes back once they have gone.
TEST_F(AudioMixer, LoudSumsAreHeldJustBelowFullScale) {
    for (int sound : {int(loud), int(quiet_neg)}) {
        rt::audio_open(false, out);
        // Four voices at 30000 * 1.25 sum to 150000 either way, far beyond 16 bits; plain wrapping
        // could flip the sign, which the signed check below would catch.
        for (int i = 0; i < 4; ++i) rt::audio_sound_gain(rt::audio_play_sound(sound, 0, false), 1.25, 0);
        rt::audio_play_sound(flat, 0, false);
        rt::audio_step(4800 + 14400);
        const auto s = recorded();
        const int sign = sound == loud ? 1 : -1;
        for (size_t i = 100; i < 4800; ++i) {
            ASSERT_LT(std::abs(int(s[i])), 32000) << "frame " << i;
            ASSERT_GT(sign * s[i], 27000) << "frame " << i;
        }
        // The loud sounds end at frame 4800 and the flat one at 14400, so this frame is late
        // enough for the limiter to recover but still inside the flat sound.
        EXPECT_EQ(s[14300], kFlat) << "the limiter lets go once the loud sounds end";
    }
}

TEST_F(AudioMixer, StoppingASoundStopsAllItsVoices) {
    const int h[3] = {rt::audio_play_sound(flat, 0, true), rt::audio_play_sound(flat, 0, true),
                      rt::audio_play_sound(flat, 0, true)};
    const int other = rt::audio_play_sound(tone, 0, true);
    rt::audio_step(800);
    EXPECT_TRUE(rt::audio_is_playing(flat));
    rt::audio_stop_sound(flat);
    // Checked before any further step: a stopped voice counts as gone at once, both here and in
    // the voice count, even though its sound still has to fade out.
    EXPECT_FALSE(rt::audio_is_playing(flat));
    for (int v : h) EXPECT_FALSE(rt::audio_is_playing(v));
    EXPECT_TRUE(rt::audio_is_playing(other));
    EXPECT_EQ(rt::audio_voice_count(), 1);
    rt::audio_step(800);
    rt::audio_stop_sound(other);
    rt::audio_step(800);
    EXPECT_EQ(rt::audio_voice_count(), 0);
}

TEST_F(AudioMixer, FinishedAndUnknownHandlesAreNotPlaying) {
    EXPECT_EQ(rt::audio_play_sound(99, 0, false), -1);
    const int once = rt::audio_play_sound(flat, 0, false);
    const int looped = rt::audio_play_sound(flat, 0, true);
    EXPECT_GE(once, rt::kFirstSoundHandle);
    EXPECT_GT(looped, once);
    rt::audio_step(14400 + 800); // past the end of the 0.3 s sound
    EXPECT_FALSE(rt::audio_is_playing(once));
    EXPECT_TRUE(rt::audio_is_playing(looped));
    rt::audio_sound_gain(once, 0.3, 0); // ignored
    rt::audio_stop_sound(once);
    EXPECT_EQ(rt::audio_sound_get_gain(once), 0);
    EXPECT_FALSE(rt::audio_is_playing(rt::kFirstSoundHandle + 12345));
    EXPECT_EQ(rt::audio_voice_count(), 1);
    const auto s = recorded();
    // One voice only, 400 frames into the second pass of the loop; 20000 here would mean the
    // finished voice was still sounding.
    EXPECT_NEAR(s[14400 + 400], kFlat, 2); // the looped voice carries on alone
}

TEST_F(AudioMixer, VoiceLimitKeepsTheHigherPriority) {
    std::vector<int> handles;
    for (int i = 0; i < 128; ++i) handles.push_back(rt::audio_play_sound(flat, 5, true));
    rt::audio_step(100);
    EXPECT_EQ(rt::audio_play_sound(flat, 1, false), -1); // lower priority loses
    const int high = rt::audio_play_sound(tone, 9, false);
    EXPECT_NE(high, -1);
    EXPECT_FALSE(rt::audio_is_playing(handles[0])); // the oldest of the lowest made room
    EXPECT_TRUE(rt::audio_is_playing(handles[1]));
    const int same = rt::audio_play_sound(flat, 5, false); // a tie goes to the new sound
    EXPECT_NE(same, -1);
    EXPECT_FALSE(rt::audio_is_playing(handles[1]));
    // Both newcomers replaced a voice rather than adding one, so the total stays at the limit.
    EXPECT_EQ(rt::audio_voice_count(), 128);
}

TEST_F(AudioMixer, LongFilesStreamTheirExactSamples) {
    rt::audio_play_sound(long_, 0, true);
    rt::audio_step(kLongFrames + 20000); // through several chunks and round the loop
    // Reads the file directly instead of through recorded(), which would drop the right channel.
    rt::audio_close();
    int channels = 0;
    const auto s = read_wav(out, channels);
    ASSERT_EQ(s.size(), size_t(2 * (kLongFrames + 20000)));
    // Skips the 48 frames of the fade-in. After that the match is exact, and frame 240000 must be
    // the file's frame 0 again.
    for (int i = 48; i < kLongFrames + 20000; ++i) {
        const int frame = i % kLongFrames;
        ASSERT_EQ(s[size_t(2 * i)], long_sample(frame, 0)) << "frame " << i;
        ASSERT_EQ(s[size_t(2 * i + 1)], long_sample(frame, 1)) << "frame " << i;
    }
}

// Without a usable device the game warns once and runs on silently, its voices still finishing.
TEST_F(AudioMixer, MissingDeviceWarnsOnceAndRunsSilent) {
    // SDL picks its driver when its audio starts, so the variable set below would have no effect
    // if it were already running.
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio already running in this process";
    set_env("SDL_AUDIODRIVER", "no_such_driver");
    StderrCapture capture;
    rt::audio_open(true, "");
    const std::string warning = capture.text();
    unset_env("SDL_AUDIODRIVER");
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    EXPECT_NE(warning.find("silent"), std::string::npos) << warning;
    const int h = rt::audio_play_sound(flat, 0, false);
    EXPECT_TRUE(rt::audio_is_playing(h));
    // The sound lasts 14400 frames, so the test passes only if a default step moves silent voices
    // on by at least 720 frames on average.
    for (int i = 0; i < 20; ++i) rt::audio_step();
    EXPECT_FALSE(rt::audio_is_playing(h));
}

// On a device the callback mixes, and the recording holds what it played.
TEST_F(AudioMixer, DeviceCallbackMixesAndRecords) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio already running in this process";
    set_env("SDL_AUDIODRIVER", "dummy");
    rt::audio_open(true, out);
    unset_env("SDL_AUDIODRIVER");
    const int h = rt::audio_play_sound(flat, 0, false);
    rt::audio_sound_gain(rt::audio_play_sound(loud, 0, false), 0, 0); // silent from its first sample
    rt::audio_step(); // lets this step's voices start together
    // Playback runs in real time here, so this waits for the 0.3 s sound, giving up after about 5
    // s.
    for (int i = 0; i < 500 && rt::audio_is_playing(h); ++i) SDL_Delay(10);
    EXPECT_FALSE(rt::audio_is_playing(h));
    const auto s = recorded();
    ASSERT_GE(s.size(), 14400u);
    // Counts samples instead of looking at positions, as the frame where the callback starts the
    // voice is not fixed. The ramp reaches full level on its 48th frame, leaving 47 below it;
    // anything heard from the muted loud voice would lower the count.
    EXPECT_EQ(std::count(s.begin(), s.end(), int16_t(kFlat)), 14400 - 47); // all but the 1 ms fade-in
}

TEST_F(AudioMixer, BadFilesAreRefusedNamingTheFile) {
    // Builds a 44-byte PCM header with little-endian fields. The RIFF size is left as filler, so
    // each case fails for the reason it names only while the reader ignores that size.
    const auto header = [](int channels, int rate, int bits, uint32_t data_bytes) {
        std::string h = "RIFF____WAVEfmt ";
        auto put = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) h += char((v >> (8 * i)) & 0xFF);
        };
        put(16, 4), put(1, 2), put(uint32_t(channels), 2), put(uint32_t(rate), 4);
        put(uint32_t(rate * channels * bits / 8), 4), put(uint32_t(channels * bits / 8), 2),
            put(uint32_t(bits), 2);
        h += "data";
        put(data_bytes, 4);
        return h;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"garbage", "this is not a sound file at all", "not a RIFF/WAVE"},
        {"truncated", header(1, 48000, 16, 48000) + std::string(1000, '\0'), "truncated"},
        {"headonly", "RIFF____WAVE", "truncated"},
        {"eightbit", header(1, 48000, 8, 10) + std::string(10, '\0'), "16-bit"},
        {"slow", header(1, 44100, 16, 10) + std::string(10, '\0'), "rate"},
        {"surround", header(6, 48000, 16, 12) + std::string(12, '\0'), "mono or stereo"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir + "/" + c.name + ".wav", std::ios::binary) << c.bytes;
        std::string error;
        // The good "flat" comes first, so one bad file must fail the whole list and the error must
        // name the bad one.
        EXPECT_FALSE(rt::audio_load_sounds(dir, {"flat", c.name}, error)) << c.name;
        EXPECT_NE(error.find(dir + "/" + c.name + ".wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(rt::audio_load_sounds(dir, {"missing"}, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
    EXPECT_EQ(rt::audio_sound_count(), 5); // a failed load keeps the sounds already loaded
    EXPECT_EQ(rt::audio_sound_index("long"), 4);
}

} // namespace

namespace {

// Physical memory held by the process, in KiB. Linux reports it in pages as the second number of
// statm, so with 4096-byte pages each one counts as 4.
long resident_kib() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return long(counters.WorkingSetSize / 1024);
#else
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// Every sound and track the game names is built into the data folder and loads; effects are short
// mono WAV files peaking between -6 and -1 dBFS, so none is lost under the others or needs the
// limiter alone; the music is Ogg Vorbis, streamed rather than held in memory.
TEST(AudioAssets, EveryGameSoundIsBuiltAndLoads) {
// NA_SOUNDS applies this macro to each entry of the game's sound list, turning the names into
// strings, so a sound added there is checked here too.
#define NA_NAME(name) #name,
    const std::vector<std::string> names = {NA_SOUNDS(NA_NAME)};
#undef NA_NAME
    const std::string dir = NA_TEST_DATA_DIR "/sounds";
    for (const auto& name : names) {
        if (name.starts_with("mus_")) {
            EXPECT_TRUE(fs::exists(dir + "/" + name + ".ogg")) << name;
            EXPECT_FALSE(fs::exists(dir + "/" + name + ".wav")) << name << ": music ships compressed";
            continue;
        }
        rt::wav::Info info;
        std::string error;
        ASSERT_TRUE(rt::wav::read_info(dir + "/" + name + ".wav", info, error)) << error;
        const double seconds = double(info.frames) / rt::kAudioRate;
        int channels = 0;
        const std::vector<int16_t> samples = read_wav(dir + "/" + name + ".wav", channels);
        int peak = 0;
        for (int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
        // Level relative to full scale: a peak of 16384 is -6.02 dB, which passes thanks to the
        // 0.05 dB of slack on each limit.
        const double peak_db = 20 * std::log10(peak / 32768.0);
        EXPECT_EQ(samples.front(), 0) << name << " starts with a click";
        EXPECT_LE(std::abs(samples.back()), 4) << name << " ends with a click";
        EXPECT_GE(peak_db, -6.05) << name;
        EXPECT_LE(peak_db, -0.95) << name;
        EXPECT_EQ(info.channels, 1) << name;
        EXPECT_LT(seconds, 1.0) << name;
    }
    std::string error;
    // Taken just before loading, so that the difference covers the load and not the files read in
    // the loop above.
    const long before = resident_kib();
    ASSERT_TRUE(rt::audio_load_sounds(dir, names, error)) << error;
    EXPECT_LT(resident_kib() - before, 20 * 1024) << "music must be streamed, not held in memory";
    EXPECT_EQ(rt::audio_sound_count(), int(names.size()));
    EXPECT_EQ(rt::audio_sound_index("mus_breaklife"), int(names.size()) - 1);
}

} // namespace

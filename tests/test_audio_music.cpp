// The six music tracks as built: Ogg Vorbis with a loop region that repeats without a seam, at one
// loudness; and the mixer playing such a track looped, streaming and decoding only when heard.
#include "audio/mixer.h"
#include "audio/ogg.h"
#include "audio/wav.h"
#include "capture_stderr.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kTracks = {"mus_alwaystheteasmade", "mus_goodthoughts", "mus_youreright",
                                          "mus_chipunch",          "mus_squarewave",   "mus_breaklife"};

std::string track_path(const std::string& name) { return NA_TEST_DATA_DIR "/sounds/" + name + ".ogg"; }

std::vector<int16_t> decode_all(const std::string& path, const rt::ogg::Info& info) {
    rt::ogg::Decoder d;
    EXPECT_TRUE(d.open(path)) << path;
    std::vector<int16_t> pcm(size_t(info.frames * info.channels));
    const int64_t got = d.read(pcm.data(), info.frames, info.channels);
    EXPECT_EQ(got, info.frames) << path << " decodes to fewer frames than it claims";
    return pcm;
}

// Largest step between neighbouring samples of one channel in frames [from, to).
int largest_step(const std::vector<int16_t>& pcm, int64_t from, int64_t to, int ch) {
    int step = 0;
    for (int64_t i = from + 1; i < to; ++i)
        step = std::max(step, std::abs(pcm[size_t(2 * i + ch)] - pcm[size_t(2 * (i - 1) + ch)]));
    return step;
}

// Every track is stereo, keeps an intro it plays once, and loops a body long enough to carry a whole
// phase; the jump from the loop's end back to its start continues the waveform as if no jump were
// made; and all six play at one loudness (EBU R128), so no phase is louder than another.
TEST(MusicTracks, LoopSeamlesslyAtOneLoudness) {
    std::vector<double> loudness;
    for (const auto& name : kTracks) {
        SCOPED_TRACE(name);
        rt::ogg::Info info;
        std::string error;
        ASSERT_TRUE(rt::ogg::read_info(track_path(name), info, error)) << error;
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.rate, rt::kAudioRate);
        const double intro = double(info.loop_start) / rt::kAudioRate;
        const double body = double(info.loop_end - info.loop_start) / rt::kAudioRate;
        EXPECT_GE(intro, 10);
        EXPECT_LE(intro, 30);
        EXPECT_GE(body, 120);
        EXPECT_EQ(info.loop_end, info.frames);
        const std::vector<int16_t> pcm = decode_all(track_path(name), info);
        ASSERT_EQ(pcm.size(), size_t(2 * info.frames));
        EXPECT_LE(std::abs(pcm[0]), 1024) << "starts with a click"; // -30 dBFS: coding noise at most
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(peak, 32000) << "clips on its own";
        const int64_t s = info.loop_start, e = info.loop_end;
        for (int ch = 0; ch < 2; ++ch) {
            // The jump back is no bigger a step than the music takes around it.
            const int around = std::max(largest_step(pcm, e - 480, e, ch), largest_step(pcm, s, s + 480, ch));
            const int jump = std::abs(pcm[size_t(2 * s + ch)] - pcm[size_t(2 * (e - 1) + ch)]);
            EXPECT_LE(jump, around + 200) << "channel " << ch;
            // And the moments before the loop's end are those before its start (up to the coding
            // noise): the loop is one body long, not a beat off.
            double diff = 0, level = 0;
            for (int64_t k = 1; k <= 96; ++k) {
                const double a = pcm[size_t(2 * (e - k) + ch)], b = pcm[size_t(2 * (s - k) + ch)];
                diff += (a - b) * (a - b), level += b * b;
            }
            EXPECT_LT(diff, 0.25 * level + 96 * 400.0) << "channel " << ch;
        }
        ebur128_state* meter = ebur128_init(2, unsigned(rt::kAudioRate), EBUR128_MODE_I);
        ASSERT_NE(meter, nullptr);
        ebur128_add_frames_short(meter, pcm.data(), size_t(info.frames));
        double lufs = 0;
        ebur128_loudness_global(meter, &lufs);
        ebur128_destroy(&meter);
        loudness.push_back(lufs);
        std::printf("%-22s %.2f LUFS, intro %.1f s, body %.1f s\n", name.c_str(), lufs, intro, body);
        EXPECT_NEAR(lufs, -16, 1.5);
    }
    const auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*hi - *lo, 1.0) << "quietest " << *lo << " LUFS, loudest " << *hi << " LUFS";
}

// A damaged music track does not stop the game: it is warned about once, naming the file and the
// fault, and dropped, whether the damage shows at loading or only once it plays. (Cutting 100 bytes
// off a track once gave "bad loop region" and exit status 1.)
TEST(MusicTracks, ADamagedTrackIsDroppedWithOneWarningNamingTheFile) {
    const std::string dir = testing::TempDir() + "/na_audio_badogg_" + std::to_string(getpid());
    fs::create_directories(dir);
    std::string whole;
    {
        std::FILE* f = std::fopen(track_path("mus_chipunch").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        whole.resize(fs::file_size(track_path("mus_chipunch")));
        ASSERT_EQ(std::fread(whole.data(), 1, whole.size(), f), whole.size());
        std::fclose(f);
    }
    std::string scribbled = whole; // the middle third noise: only decoding finds it
    for (std::size_t i = whole.size() / 3; i < 2 * whole.size() / 3; ++i) scribbled[i] = char(i * 7919 >> 3);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
        bool at_load; // the damage is seen before anything plays
    };
    const Case cases[] = {
        {"garbage", "OggS but not really a stream of anything", "not an Ogg Vorbis file", true},
        {"headers_only", whole.substr(0, 200), "not an Ogg Vorbis file", true},
        {"cut_by_100_bytes", whole.substr(0, whole.size() - 100), "bad loop region", true},
        {"scribbled_middle", scribbled, "cannot be decoded from frame", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name + ".ogg";
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        StderrCapture said;
        std::string error;
        ASSERT_TRUE(rt::audio_load_sounds(dir, {c.name}, error)) << error;
        EXPECT_EQ(rt::audio_sound_usable(0), !c.at_load);
        // Played to its end (the tracks are under three minutes) through a mixer that records, so
        // every frame is decoded; the recording itself goes nowhere.
        rt::audio_open(false, "/dev/null");
        rt::audio_play_sound(0, 0, false);
        rt::audio_step(int(200 * rt::kAudioRate));
        EXPECT_EQ(rt::audio_play_sound(0, 0, false), -1) << "a dropped track played again";
        rt::audio_close();
        const std::string text = said.text();
        EXPECT_FALSE(rt::audio_sound_usable(0));
        EXPECT_NE(text.find("warning: sound file " + path + ": " + c.says), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    fs::remove_all(dir);
}

// A copy of one built track in a folder of the test's own, played through the mixer.
class LoopedTrack : public testing::Test {
  protected:
    void SetUp() override {
        dir = testing::TempDir() + "/na_audio_loop_" + std::to_string(getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
        fs::copy_file(track_path("mus_squarewave"), dir + "/track.ogg", fs::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(rt::ogg::read_info(dir + "/track.ogg", info, error)) << error;
        ASSERT_TRUE(rt::audio_load_sounds(dir, {"track"}, error)) << error;
    }
    void TearDown() override { rt::audio_close(); }
    std::string dir;
    rt::ogg::Info info;
};

// Played looped, the track runs through once and then repeats its body, sample for sample; played
// once, it ends at its end.
TEST_F(LoopedTrack, PlaysItsIntroOnceThenRepeatsItsBody) {
    const std::string out = dir + "/mix.wav";
    rt::audio_open(false, out);
    constexpr double kGain = 0.4; // well under the limiter's knee, so the mix is the file scaled
    const int looped = rt::audio_play_sound(0, 0, true);
    rt::audio_sound_gain(looped, kGain, 0);
    const int once = rt::audio_play_sound(0, 0, false);
    rt::audio_sound_gain(once, 0, 0);
    const int64_t extra = 3 * rt::kAudioRate;
    rt::audio_step(int(info.frames + extra));
    EXPECT_TRUE(rt::audio_is_playing(looped));
    EXPECT_FALSE(rt::audio_is_playing(once));
    rt::audio_close();
    rt::wav::Info wi;
    std::string error;
    ASSERT_TRUE(rt::wav::read_info(out, wi, error)) << error;
    std::vector<int16_t> mix(size_t(2 * wi.frames));
    std::FILE* f = std::fopen(out.c_str(), "rb");
    std::fseek(f, long(wi.data_offset), SEEK_SET);
    ASSERT_EQ(std::fread(mix.data(), 2, mix.size(), f), mix.size());
    std::fclose(f);
    const std::vector<int16_t> pcm = decode_all(dir + "/track.ogg", info);
    int worst = 0;
    for (int64_t i = 0; i < extra; ++i) // after the end: the body from its start
        for (int ch = 0; ch < 2; ++ch) {
            const double want = kGain * pcm[size_t(2 * (info.loop_start + i) + ch)];
            worst = std::max(worst, int(std::fabs(mix[size_t(2 * (info.frames + i) + ch)] - want)));
        }
    EXPECT_LE(worst, 1);
    for (int64_t i = 48; i < rt::kAudioRate; ++i) // and the intro as it is, from the first second
        ASSERT_NEAR(mix[size_t(2 * i)], kGain * pcm[size_t(2 * i)], 1) << "frame " << i;
}

// With no sound output the mixer only keeps time: a looped track goes on playing through its loop
// without the file ever being opened, and the same voice with output would end once the file is gone.
TEST_F(LoopedTrack, ARunWithoutOutputNeverReadsTheFile) {
    rt::audio_open(false, "");
    const int h = rt::audio_play_sound(0, 0, true);
    fs::remove(dir + "/track.ogg");
    rt::audio_step(int(info.frames + 5 * rt::kAudioRate));
    EXPECT_TRUE(rt::audio_is_playing(h)) << "the voice keeps its time through the loop";
    rt::audio_close();
    rt::audio_open(false, dir + "/mix.wav");
    const int heard = rt::audio_play_sound(0, 0, true);
    rt::audio_step(800);
    EXPECT_FALSE(rt::audio_is_playing(heard)) << "a voice whose file has gone ends when it is heard";
}

// A voice held silent is not decoded either, while it keeps its place: the file is needed only
// once the voice is raised.
TEST_F(LoopedTrack, ASilentVoiceIsNotDecoded) {
    rt::audio_open(false, dir + "/mix.wav");
    const int h = rt::audio_play_sound(0, 0, true);
    rt::audio_sound_gain(h, 0, 0);
    rt::audio_step(800);
    fs::remove(dir + "/track.ogg");
    rt::audio_step(int(info.frames + 5 * rt::kAudioRate));
    EXPECT_TRUE(rt::audio_is_playing(h));
    rt::audio_sound_gain(h, 1, 0);
    rt::audio_step(800);
    EXPECT_FALSE(rt::audio_is_playing(h)) << "raised, it needs the file it no longer finds";
}

} // namespace

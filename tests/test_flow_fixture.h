// A whole-game fixture for the flow, HUD, menu and sound tests: the real sprites and rooms, sounds
// made here (so no test depends on the music having been rendered), and a farm room built in code.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/wav.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "draw/font.h"
#include "draw/frame.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "game/menus/buttons.h"
#include "game/settings/assists.h"
#include "input/input.h"
#include "platform/font_find.h"
#include "world/world.h"

namespace flowtest {

// Frequencies of the made-up sounds: every day track one tone, every night track another, so the
// mix can be split into day and night music; effects have a third.
inline constexpr double kDayHz = 300, kNightHz = 1200, kEffectHz = 3000;
inline constexpr double kToneAmp = 16000;

inline void write_tone(const std::string& path, double hz, double seconds, int channels) {
    rt::wav::Writer w;
    ASSERT_TRUE(w.open(path, channels, rt::kAudioRate));
    const int64_t frames = int64_t(seconds * rt::kAudioRate);
    std::vector<int16_t> buf(std::size_t(channels) * 4800);
    for (int64_t f0 = 0; f0 < frames; f0 += 4800) {
        int64_t n = std::min<int64_t>(4800, frames - f0);
        for (int64_t i = 0; i < n; ++i) {
            auto v = int16_t(kToneAmp * std::sin(2 * M_PI * hz * double(f0 + i) / rt::kAudioRate));
            for (int c = 0; c < channels; ++c) buf[std::size_t(i * channels + c)] = v;
        }
        w.write(buf.data(), n);
    }
    w.finish();
}

// Writes every sound of the game as a tone (music `musicSeconds` long) into `dir` and loads them.
inline void load_test_sounds(const std::string& dir, double musicSeconds) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    for (const std::string& name : sound_names()) {
        std::string path = dir + "/" + name + ".wav";
        bool music = name.rfind("mus_", 0) == 0;
        bool night = name == "mus_chipunch" || name == "mus_squarewave" || name == "mus_breaklife";
        write_tone(path, music ? (night ? kNightHz : kDayHz) : kEffectHz, music ? musicSeconds : 0.1,
                   music ? 2 : 1);
    }
    std::string error;
    ASSERT_TRUE(rt::audio_load_sounds(dir, sound_names(), error)) << error;
}

// The farm as a test sees it: the three layers and whatever a test places on them.
inline rt::RoomDef farm_room(std::vector<rt::PlacedInstance> placed) {
    rt::RoomDef r;
    r.name = "room_farm";
    r.layers = {{"Background", 100, -1}, {"Instances", 0, -1}, {"Control", -100, -1}};
    r.instances = std::move(placed);
    return r;
}

class GameTest : public ::testing::Test {
  protected:
    // Length of the made-up music tracks; the fade tests need them longer than a fade.
    virtual double musicSeconds() const { return 1; }
    // Every test gets the real sprites and rooms, fresh globals, objects and input.
    void SetUp() override {
        rt::world_shutdown();
        rt::input_reset();
        global = Globals{};
        rt::force_seed(true, 1);
        assists_designed_look_for_run(true); // the designed game; a test of an assist turns it on
        std::string error;
        ASSERT_TRUE(rt::sprites_load(std::string(NA_TEST_DATA_DIR) + "/sprites/sprites.manifest",
                                     sprite_names(), error))
            << error;
        static int run = 0; // a fresh folder per test: the mixer may keep a streamed file's path
        soundDir =
            testing::TempDir() + "/na_flow_sounds_" + std::to_string(getpid()) + "_" + std::to_string(++run);
        load_test_sounds(soundDir, musicSeconds());
        rt::GameDef game = nightacre_game();
        ASSERT_TRUE(rt::fonts_load(game.fonts, game.fallback_font, NA_TEST_DATA_DIR, error)) << error;
        register_all_objects();
        ASSERT_TRUE(rt::rooms_load(std::string(NA_TEST_DATA_DIR) + "/rooms", room_names(), error)) << error;
        rt::audio_open(false, "");
    }
    void TearDown() override {
        rt::world_shutdown();
        canvas_close();
        rt::audio_close();
        std::error_code ec;
        std::filesystem::remove_all(soundDir, ec);
        rt::input_reset();
        rt::draw_log_enable(false);
        rt::force_seed(false, 0);
        global = Globals{};
        assists_designed_look_for_run(false);
        assists_set_all(assists_default());
    }
    // Runs start-up (room_setup) and goes straight on to `room`; with a farm layout given, that
    // replaces the farm room's instances.
    void start(int room, const std::vector<rt::PlacedInstance>* farm = nullptr) {
        if (farm) {
            std::vector<rt::RoomDef> defs;
            for (int r = 0; r < rt::room_count(); ++r) defs.push_back(rt::room_def(r));
            defs[std::size_t(room_farm)] = farm_room(*farm);
            rt::rooms_set(std::move(defs));
        }
        rt::world_redirect_first_change(room);
        rt::world_start();
        step(); // start-up's single frame; the target room is built at its end
        ASSERT_EQ(rt::room(), room);
    }
    // One whole step as the game loop runs it, the mixer included.
    bool step() {
        rt::world_step();
        rt::world_draw();
        rt::audio_step();
        return rt::world_finish_step();
    }
    void steps(long long n) {
        for (long long i = 0; i < n; ++i) step();
    }
    // A left click at a room position, seen by the next step.
    void click(double x, double y) {
        rt::input_mouse_move(x, y);
        rt::input_mouse_down(rt::mb_left);
        step();
        rt::input_mouse_up(rt::mb_left);
        step();
    }
    // A 960 x 512 software canvas that the draw calls paint on, for tests that look at pixels.
    void canvas_open() {
        std::string error;
        ASSERT_TRUE(rt::draw_open_frame(error)) << error;
        canvas = true;
    }
    void canvas_close() {
        if (!canvas) return;
        rt::draw_close();
        canvas = false;
    }
    // The canvas as 0xAABBGGRR pixels, row-major.
    std::vector<uint32_t> pixels() {
        const SDL_Surface* f = rt::draw_frame();
        std::vector<uint32_t> px(960 * 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 960; ++x) {
                uint32_t argb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(f->pixels) +
                                                                  y * f->pitch)[x];
                px[std::size_t(y) * 960 + std::size_t(x)] =
                    (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
            }
        return px;
    }
    std::string soundDir; // the made-up sounds, removed again after the test
    bool canvas = false;

    void press_key(int key) {
        rt::input_key_down(key);
        step();
        rt::input_key_up(key);
    }
    // Leaves the farm as a player does: Escape opens the pause screen, then its "Quit to menu".
    void quit_farm() {
        press_key(rt::vk_escape);
        step(); // paused: the pause screen makes its buttons
        double bx = -1, by = -1;
        rt::with<obj_button>([&](obj_button& b) {
            if (b.buttonText == "Quit to menu") bx = b.x, by = b.y + 18;
        });
        ASSERT_GE(bx, 0) << "no \"Quit to menu\" on the pause screen";
        click(bx, by);
    }
};

// The box around the pixels where two canvases differ (count 0 when they are the same).
struct Bounds {
    int l = 960, t = 512, r = -1, b = -1, count = 0;
    double cx = 0, cy = 0; // centroid of the differing pixels
};
inline Bounds diff_bounds(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Bounds out;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 960; ++x) {
            std::size_t i = std::size_t(y) * 960 + std::size_t(x);
            if (a[i] == b[i]) continue;
            out.l = std::min(out.l, x);
            out.r = std::max(out.r, x);
            out.t = std::min(out.t, y);
            out.b = std::max(out.b, y);
            out.cx += x;
            out.cy += y;
            ++out.count;
        }
    if (out.count) {
        out.cx /= out.count;
        out.cy /= out.count;
    }
    return out;
}

inline rt::PlacedInstance placed(const char* layer, const char* object, double x, double y) {
    return {layer, rt::objects().find(object), x, y, ""};
}

} // namespace flowtest

// Hours of game time under random input fed through the real input path, headless: no crash, no
// sanitizer report, and the live counts of instances, grids, lists, particle systems and voices stay
// bounded, and flat from one farm entry to the next. NA_SOAK_SECONDS sets the wall-clock budget
// (default 60 s, 120 s under the sanitizers), NA_SOAK_HOURS the game time to play (default 6 h),
// whichever ends first.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "audio/mixer.h"
#include "base/ds.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "draw/font.h"
#include "draw/frame.h"
#include "draw/sprite.h"
#include "game/assets.h"
#include "game/bot/autoplay.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "game/menus/buttons.h"
#include "input/input.h"
#include "input/script.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "test_faults_data.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

// Limits no sane game state comes near; a leak or runaway spawner crosses them within minutes.
constexpr int kMaxInstances = 20000;
constexpr int kMaxGrids = 64, kMaxLists = 64, kMaxSystems = 32, kMaxTypes = 256;
constexpr int kMaxVoices = 128;
// What may differ between one farm entry and any later one in the same run.
constexpr int kEntrySlack = 4;

double env_or(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

struct Counts {
    int instances = 0, grids = 0, lists = 0, systems = 0, types = 0, voices = 0;
    static Counts now() {
        return {rt::world_stats().instances, rt::ds_grid_count(),   rt::ds_list_count(),
                rt::part_system_count(),     rt::part_type_count(), rt::audio_voice_count()};
    }
};

const int kKeys[] = {'W', 'A', 'S', 'D',          '1', '2', '3', '4', rt::vk_space, rt::vk_escape,
                     'C', 'R', 'T', rt::vk_enter, 'E', 'Q', 'P', '0', '9',          'Z'};
const int kButtons[] = {rt::mb_left, rt::mb_right, rt::mb_middle};

// Random input in bursts of one flavour each: walking, clicking, held buttons, key mashing, Escape
// storms, button hopping (rapid room changes) and the bot. It only ever sends input events.
class Monkey {
  public:
    // `bot_steps` > 0 starts with the bot playing that long (into the nights and their aliens).
    Monkey(std::uint64_t seed, int bot_steps) : rng_(seed) {
        if (bot_steps > 0) mode_ = Bot, left_ = bot_steps;
    }

    void feed(long long step) {
        if (--left_ <= 0) next_burst();
        step_ = step;
        switch (mode_) {
        case Idle:
            break;
        case Walk:
            if (chance(0.05)) toggle(kKeys[below(4)]);
            wander(6);
            if (chance(0.03)) click(kButtons[below(2)]);
            break;
        case Click:
            if (chance(0.3)) move(real(-20, 980), real(-20, 530));
            if (chance(0.5)) click(kButtons[below(3)]);
            break;
        case Hold:
            if (chance(0.02)) toggle_button(kButtons[below(2)]);
            if (chance(0.03)) toggle(kKeys[below(4)]);
            wander(12);
            break;
        case Mash:
            for (int k = 0, n = int(below(4)); k < n; ++k) toggle(kKeys[below(std::size(kKeys))]);
            if (chance(0.2)) toggle_button(kButtons[below(3)]);
            if (chance(0.2)) move(real(0, 960), real(0, 512));
            break;
        case EscapeStorm:
            toggle(rt::vk_escape);
            break;
        case Hop:
            if (chance(0.15)) press_a_button();
            break;
        case Bot:
            if (!bot_) bot_ = std::make_unique<Autoplay>();
            bot_->before_step(step);
            if (chance(0.01)) click(kButtons[below(2)]);
            break;
        case kModes:
            break;
        }
    }

  private:
    enum Mode { Idle, Walk, Click, Hold, Mash, EscapeStorm, Hop, Bot, kModes };
    std::mt19937_64 rng_;
    Mode mode_ = Idle;
    int left_ = 0;
    long long step_ = 0;
    bool down_[256] = {};
    bool button_down_[4] = {};
    double mx_ = 480, my_ = 256;
    std::unique_ptr<Autoplay> bot_;

    std::size_t below(std::size_t n) { return std::size_t(rng_() % n); }
    bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng_) < p; }
    double real(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }

    void send(rt::InputEvent::Kind k, int a, double x = 0, double y = 0) {
        rt::InputEvent e;
        e.step = step_;
        e.kind = k;
        e.a = a;
        e.x = x;
        e.y = y;
        rt::app_feed(e);
    }
    void toggle(int key) {
        down_[key & 0xFF] = !down_[key & 0xFF];
        send(down_[key & 0xFF] ? rt::InputEvent::KeyDown : rt::InputEvent::KeyUp, key);
    }
    void toggle_button(int b) {
        button_down_[b & 3] = !button_down_[b & 3];
        send(button_down_[b & 3] ? rt::InputEvent::MouseDown : rt::InputEvent::MouseUp, b);
    }
    void click(int b) {
        if (!button_down_[b & 3])
            toggle_button(b); // down now, up on a later click or burst end
        else
            toggle_button(b);
    }
    void move(double x, double y) {
        mx_ = x, my_ = y;
        send(rt::InputEvent::MouseMove, 0, x, y);
    }
    void wander(double d) {
        move(std::clamp(mx_ + real(-d, d), 0.0, 959.0), std::clamp(my_ + real(-d, d), 0.0, 511.0));
    }

    // Points at a button on screen, found the way the eye would, and clicks it.
    void press_a_button() {
        std::vector<std::pair<double, double>> at;
        rt::with<obj_button>([&](obj_button& b) { at.push_back({b.x, b.y + 18}); });
        if (at.empty()) {
            toggle(rt::vk_escape);
            return;
        }
        auto [x, y] = at[below(at.size())];
        move(std::clamp(x, 0.0, 959.0), std::clamp(y, 0.0, 511.0));
        if (button_down_[rt::mb_left & 3]) toggle_button(rt::mb_left);
        toggle_button(rt::mb_left);
    }

    void next_burst() {
        // Now and then everything is let go; otherwise keys stay held into the next burst.
        if (chance(0.5)) {
            for (int k = 0; k < 256; ++k)
                if (down_[k]) toggle(k);
            for (int b : kButtons)
                if (button_down_[b & 3]) toggle_button(b);
        }
        mode_ = Mode(below(kModes));
        left_ = mode_ == Bot ? 2000 + int(below(20000)) : 1 + int(below(300));
        if (mode_ != Bot) bot_.reset();
    }
};

class Soak : public ::testing::Test {
  protected:
    std::string data_;

    void SetUp() override {
        data_ = faultdata::copy_data("soak");
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        std::string error;
        rt::GameDef game = nightacre_game();
        ASSERT_TRUE(rt::engine_load(game, data_, error)) << error;
        // Another test in this process may have loaded its own sprites and rooms since.
        ASSERT_TRUE(rt::sprites_load(data_ + "/sprites/sprites.manifest", game.sprites, error)) << error;
        register_all_objects();
        ASSERT_TRUE(rt::rooms_load(data_ + "/rooms", game.rooms, error)) << error;
        ASSERT_TRUE(rt::draw_open_frame(error)) << error;
        rt::audio_open(false, "");
    }
    void TearDown() override {
        rt::engine_end();
        rt::audio_close();
        rt::draw_close();
        rt::ds_reset_all();
        rt::particles_reset_all();
        rt::input_reset();
        rt::fonts_close();
        global = Globals{};
        std::filesystem::remove_all(data_);
    }
};

void expect_bounded(const Counts& c, long long step) {
    EXPECT_LE(c.instances, kMaxInstances) << "at step " << step;
    EXPECT_LE(c.grids, kMaxGrids) << "at step " << step;
    EXPECT_LE(c.lists, kMaxLists) << "at step " << step;
    EXPECT_LE(c.systems, kMaxSystems) << "at step " << step;
    EXPECT_LE(c.types, kMaxTypes) << "at step " << step;
    EXPECT_LE(c.voices, kMaxVoices) << "at step " << step;
}

TEST_F(Soak, HoursOfRandomInputNeitherCrashNorLeak) {
    using clock = std::chrono::steady_clock;
#if defined(__SANITIZE_ADDRESS__)
    const double budget = env_or("NA_SOAK_SECONDS", 120);
#else
    const double budget = env_or("NA_SOAK_SECONDS", 60);
#endif
    const long long target = (long long)(env_or("NA_SOAK_HOURS", 6) * 3600 * 60);
    const auto start = clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(clock::now() - start).count(); };

    // Each run stands for a fresh start of the game: its own seed, sometimes straight into a room.
    const int redirects[] = {-1, -1, room_farm, room_farm, room_menu, room_credits, room_intro};
    long long steps = 0, rendered = 0;
    int runs = 0, farm_entries = 0;
    Counts peak;
    std::mt19937_64 pick(1);
    while (steps < target && elapsed() < budget && !HasFailure()) {
        ++runs;
        global = Globals{};
        rt::ds_reset_all();
        rt::particles_reset_all();
        rt::force_seed(true, std::uint64_t(runs));
        // Every fifth run the bot plays the farm for a few game days first, so the soak also sees
        // nights full of aliens, shots and particles.
        const bool night_run = runs % 5 == 0;
        rt::engine_begin(night_run ? room_farm : redirects[pick() % std::size(redirects)]);
        Monkey monkey(std::uint64_t(runs) * 7919, night_run ? 20000 + int(pick() % 40000) : 0);
        // Some runs draw every frame in software, short ones and no more than a twentieth of all
        // steps (software drawing is slow, the more so under the sanitizers); the rest run the draw
        // events without output, as the headless game does.
        const bool render = runs % 4 == 0 && rendered * 20 <= steps;
        rt::draw_set_output(render);
        long long run_steps = 0,
                  run_len = (render ? 500 : 5000) + static_cast<long long>(pick() % (render ? 1000 : 200000));
        if (night_run && !render) run_len = std::max(run_len, 70000LL);
        int last_room = -1;
        bool have_entry = false;
        Counts first_entry;
        bool running = true;
        while (running && run_steps < run_len && steps < target && !HasFailure()) {
            ++run_steps, ++steps;
            monkey.feed(run_steps);
            running = rt::engine_step();
            rt::audio_step();
            rendered += render;
            if (rt::room() != last_room) {
                last_room = rt::room();
                if (last_room == room_farm) {
                    ++farm_entries;
                    Counts c = Counts::now();
                    if (!have_entry) first_entry = c, have_entry = true;
                    EXPECT_LE(c.grids, first_entry.grids + kEntrySlack) << "grids leak across farm entries";
                    EXPECT_LE(c.lists, first_entry.lists + kEntrySlack) << "lists leak across farm entries";
                    EXPECT_LE(c.systems, first_entry.systems + kEntrySlack) << "particle systems leak";
                    EXPECT_LE(c.types, first_entry.types + kEntrySlack) << "particle types leak";
                }
            }
            if (run_steps % 256 == 0) {
                Counts c = Counts::now();
                expect_bounded(c, run_steps);
                peak.instances = std::max(peak.instances, c.instances);
                peak.grids = std::max(peak.grids, c.grids);
                peak.lists = std::max(peak.lists, c.lists);
                peak.systems = std::max(peak.systems, c.systems);
                peak.voices = std::max(peak.voices, c.voices);
                if (elapsed() > budget) break;
            }
        }
        rt::engine_end();
        rt::input_reset();
    }
    std::printf("soak: %.2f h of game time (%lld steps, %lld drawn) in %d runs, %d farm entries, %.1f s; "
                "peaks: %d instances, %d grids, %d lists, %d particle systems, %d voices\n",
                steps / 216000.0, steps, rendered, runs, farm_entries, elapsed(), peak.instances, peak.grids,
                peak.lists, peak.systems, peak.voices);
}

} // namespace

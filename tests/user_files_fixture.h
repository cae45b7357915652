// The whole game in-process for tests of the player's files: settings and best-results folders of
// the test's own, a run started into the menu, and clicks on the menu's buttons.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/mixer.h"
#include "base/maths.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "game/menus/buttons.h"
#include "game/settings/assists.h"
#include "input/input.h"
#include "platform/engine.h"
#include "platform/userfiles.h"
#include "whole_game.h"
#include "world/world.h"

namespace userfiles_test {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// The whole game in-process, with its own settings and data folders.
class UserFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { load_whole_game(); }
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("na_userfiles_" + std::to_string(getpid()));
        fs::remove_all(dir);
        config = dir / "config" / "nightacre" / "settings.ini";
        data = dir / "data" / "nightacre" / "best.ini";
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        rt::userfiles_set_writable(true);
        assists_designed_look_for_run(true); // the designed game: "Quit to menu" quits at once
    }
    void TearDown() override {
        if (running) rt::engine_end();
        rt::userfiles_set_writable(false);
        assists_designed_look_for_run(false);
        fs::remove_all(dir);
    }
    // Starts a run and steps into the menu; returns what the game printed to stderr meanwhile.
    std::string begin() {
        global = Globals{};
        rt::force_seed(true, 5);
        testing::internal::CaptureStderr();
        rt::engine_begin();
        running = true;
        step();
        return testing::internal::GetCapturedStderr();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt::audio_step();
            rt::engine_step();
        }
    }
    // Clicks the first plus or minus button (the music's) as a player would.
    template <class T> void click_first() {
        rt::Box b{};
        bool found = false;
        rt::with<T>([&](T& i) {
            if (!found) found = rt::instance_bbox(i, b);
        });
        ASSERT_TRUE(found);
        rt::input_mouse_move((b.l + b.r) / 2, (b.t + b.b) / 2);
        rt::input_mouse_down(rt::mb_left);
        step();
        rt::input_mouse_up(rt::mb_left);
        step();
    }
    // Clicks the button that says `text`.
    void click_button(const std::string& text) {
        rt::Box b{};
        bool found = false;
        rt::with<obj_button>([&](obj_button& i) {
            if (!found && i.buttonText == text) found = rt::instance_bbox(i, b);
        });
        ASSERT_TRUE(found) << text;
        rt::input_mouse_move((b.l + b.r) / 2, (b.t + b.b) / 2);
        rt::input_mouse_down(rt::mb_left);
        step();
        rt::input_mouse_up(rt::mb_left);
        step();
    }
    void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    fs::path dir, config, data;
    bool running = false;
};

} // namespace userfiles_test

// A session in which the player rebinds a key and a controller button on the Options screen, played
// by hand (every press coming in as the window's and the controller's events bring it), recorded,
// and replayed by the game to the very same states, every check matching, settings untouched.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/controls/bindings.h"
#include "game/game.h"
#include "game/menus/buttons.h"
#include "game/menus/options_screen.h"
#include "game/menus/overlay.h"
#include "input/input.h"
#include "platform/app.h"
#include "platform/control_map.h"
#include "run_command.h"
#include "test_files.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

// One thing the player does: it waits until the screen shows what it needs (and twenty steps since
// the last), then the hands press, and three steps later they let go.
struct Move {
    const char* what;
    std::function<bool()> ready;
    std::function<void(long long step, bool down)> hands;
};

// The centre of the overlay's widget that says `text`, or of its `cell`th binding cell (two a row,
// the keyboard's first, in the order of the actions).
bool widget_centre(const std::string& text, int cell, double& x, double& y) {
    int cells = 0;
    for (const Widget& w : overlay_widgets()) {
        const bool cell_wanted = w.look == WidgetLook::Cell && cells++ == cell;
        if (cell_wanted || (cell < 0 && w.text == text)) {
            const rt::Box b = w.box();
            x = (b.l + b.r) / 2, y = (b.t + b.b) / 2;
            return true;
        }
    }
    return false;
}

bool button_centre(const std::string& text, double& x, double& y) {
    bool found = false;
    rt::with<obj_button>([&](obj_button& b) {
        if (b.buttonText == text) x = b.x, y = b.y + 18, found = true;
    });
    return found;
}

// The left mouse button at a place the screen gives when the press comes.
std::function<void(long long, bool)> click(std::function<bool(double&, double&)> where) {
    return [where](long long step, bool down) {
        double x = 0, y = 0;
        if (down && where(x, y)) {
            rt::InputEvent e;
            e.step = step, e.kind = rt::InputEvent::MouseMove, e.x = x, e.y = y;
            rt::app_feed(e); // as the window feeds the pointer
        }
        rt::control_mouse(rt::mb_left, down, step);
    };
}
std::function<void(long long, bool)> key(SDL_Scancode where, int own) {
    return [=](long long step, bool down) { rt::control_key(where, own, down, step); };
}
std::function<void(long long, bool)> pad(int button) {
    return [=](long long step, bool down) { rt::control_pad_button(button, down, step); };
}

class Hands {
  public:
    explicit Hands(std::vector<Move> moves) : moves_(std::move(moves)) {}
    void before_step(long long step) {
        step_ = step;
        if (rt::room() != room_) room_ = rt::room(), room_from_ = step;
        if (step == let_go_at_) moves_[done_ - 1].hands(step, false);
        if (done_ < moves_.size() && step >= not_before_ && moves_[done_].ready()) {
            moves_[done_++].hands(step, true);
            let_go_at_ = step + 3, not_before_ = step + 20;
        }
    }
    long long in_room() const { return step_ - room_from_; }
    // The first move that never came about ("" when all did).
    std::string missed() const { return done_ < moves_.size() ? moves_[done_].what : ""; }

  private:
    std::vector<Move> moves_;
    std::size_t done_ = 0;
    long long let_go_at_ = -1, not_before_ = 20, step_ = 0, room_from_ = 0;
    int room_ = -1;
};

int count(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const auto& l : lines) n += l.find(what) != std::string::npos;
    return n;
}

// The session's folder: named by the test, and handed down to the process of its own that plays it
// (which runs the test anew up to the session).
fs::path session_dir() {
    if (const char* given = std::getenv("NA_REBIND_SESSION")) return given;
    const fs::path dir = scratch_file("na_rebind_", "session");
    setenv("NA_REBIND_SESSION", dir.c_str(), 1);
    return dir;
}

// The player's session: a key and a controller button rebound for the jump on the Options screen,
// Escape back to the menu, into the farm through the letter, and a jump with each new control,
// recorded. It runs in a process started afresh for it (instance ids and every screen as a new game
// has them, as its replay will), which ends with the game's exit status, or 1 when the session did
// not go as played.
[[noreturn]] void play_session(const fs::path& dir) {
    std::error_code ec;
    fs::remove(fs::path(std::getenv("XDG_CONFIG_HOME")).parent_path(), ec); // this process's own, unused
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    const auto overlay_is = [](Overlay o) { return [o] { return overlay_current() == o; }; };
    const auto waiting = [](bool on) { return [on] { return rt::control_capturing() == on; }; };
    static Hands* hands = nullptr;
    const auto in_room = [](int room, long long steps) {
        return [=] { return rt::room() == room && hands->in_room() > steps; };
    };
    const int jump = int(Action::Jump);
    Hands player({
        {"open Options", [] { return rt::room() == room_menu && overlay_current() == Overlay::None; },
         click([](double& x, double& y) { return widget_centre("OPTIONS", -1, x, y); })},
        {"open Controls", overlay_is(Overlay::Options),
         click([](double& x, double& y) { return widget_centre("Controls", -1, x, y); })},
        {"choose the jump's key", [] { return options_screen_tab() == OptionsTab::Controls; },
         click([=](double& x, double& y) { return widget_centre("", 2 * jump, x, y); })},
        {"press J for it", waiting(true), key(SDL_SCANCODE_J, 'J')},
        {"choose the jump's controller button", waiting(false),
         click([=](double& x, double& y) { return widget_centre("", 2 * jump + 1, x, y); })},
        {"press x for it", waiting(true), pad(rt::pad_x)},
        {"leave Options with Escape", waiting(false), key(SDL_SCANCODE_ESCAPE, rt::vk_escape)},
        {"start the game", overlay_is(Overlay::None),
         click([](double& x, double& y) { return button_centre("START GAME", x, y); })},
        {"turn the letter's page", in_room(room_intro, 150),
         click([](double& x, double& y) { return button_centre("Turn Page Over", x, y); })},
        {"head outside", in_room(room_intro1, 150),
         click([](double& x, double& y) { return button_centre("Head Outside", x, y); })},
        {"jump with J", in_room(room_farm, 60), key(SDL_SCANCODE_J, 'J')},
        {"jump with x", in_room(room_farm, 120), pad(rt::pad_x)},
    });
    hands = &player;

    rt::GameDef game = nightacre_game();
    game.before_step = [](long long step) { hands->before_step(step); };
    std::vector<std::string> args = {"nightacre",    "--headless",
                                     "--seed",       "6",
                                     "--frames",     "1900",
                                     "--record",     (dir / "session.rec").string(),
                                     "--dump",       (dir / "session.jsonl").string(),
                                     "--dump-every", "100",
                                     "--data-dir",   NA_TEST_DATA_DIR};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int status = 1;
    if (rt::app_start(int(args.size()), argv.data(), game, status)) {
        for (double wait = 0; rt::app_tick(wait) != rt::AppTick::Ended;) {}
        status = rt::app_finish();
    }
    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        status = 1;
    };
    if (!player.missed().empty()) refuse("the session did not go as played: never did " + player.missed());
    if (binding(Action::Jump, rt::CaptureSide::Keyboard) !=
        rt::Control{rt::Control::Scancode, SDL_SCANCODE_J})
        refuse("J is not the jump's key");
    if (binding(Action::Jump, rt::CaptureSide::Pad) != rt::Control{rt::Control::PadButton, rt::pad_x})
        refuse("x is not the jump's button");
    std::fflush(stderr);
    std::exit(status);
}

// The presses that completed the rebinding are in the recording, and its replay follows it (the
// replay once left the screen waiting for them, and its menu went otherwise from there on).
TEST(ReplayRebinding, ASessionThatRebindsControlsReplaysWithEveryCheckMatching) {
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "this platform cannot start a test afresh in a process of its own";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts the test binary anew
    const fs::path dir = session_dir();
    const std::string rec = (dir / "session.rec").string(), d1 = (dir / "session.jsonl").string(),
                      d2 = (dir / "replay.jsonl").string();
    const fs::path settings = dir / "config" / "nightacre" / "settings.ini";
    fs::create_directories(dir);
    ASSERT_EXIT(play_session(dir), testing::ExitedWithCode(0), "");

    // The new controls are recorded as the jump's own defaults, never as themselves.
    const auto lines = file_lines(rec);
    EXPECT_EQ(count(lines, " rebind_key J"), 1);
    EXPECT_EQ(count(lines, " rebind_pad x"), 1);
    EXPECT_EQ(count(lines, " key_down SPACE"), 1);
    EXPECT_EQ(count(lines, " pad_down a"), 1);
    EXPECT_EQ(count(lines, " key_down J") + count(lines, " pad_down x"), 0) << "a player's own control";
    EXPECT_EQ(count(lines, "check "), 3);
    ASSERT_TRUE(fs::exists(settings)) << "the player's own session keeps its bindings";

    // Replayed with the player's settings gone: the same game, and still no settings written.
    fs::remove(settings);
    Outcome r = run_command("env XDG_CONFIG_HOME=" + (dir / "config").string() + " " + NA_GAME_BINARY +
                            " --headless --input " + rec + " --dump " + d2 + " --dump-every 100");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(file_lines(d1) == file_lines(d2)) << "the replay's states differ from the session's";
    EXPECT_FALSE(fs::exists(settings)) << "a replay wrote the settings";
    fs::remove_all(dir);
    unsetenv("NA_REBIND_SESSION");
#endif
}

} // namespace

// The player's settings and best results: the files' format, and the game reading them at start,
// saving them when the player changes something, and going on with one warning when it cannot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/mixer.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/best_results.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "game/menus/buttons.h"
#include "game/settings/settings.h"
#include "input/input.h"
#include "platform/control_map.h"
#include "platform/engine.h"
#include "platform/userfiles.h"
#include "platform/window.h"
#include "run_command.h"
#include "user_files_fixture.h"
#include "world/world.h"

namespace fs = std::filesystem;
using userfiles_test::count;
using userfiles_test::slurp;
using userfiles_test::UserFiles;

namespace {

// A refused line does not stop the parser: the result turns false, but good lines on either side
// still count. A well-formed line with an unknown key is no error, so a file written by a later
// version still loads.
TEST(SettingsFile, GoodLinesCountAndBadOnesAreRefused) {
    struct Case {
        const char* text;
        // False as soon as one line is refused, whatever the others gave: "fullscreen = maybe"
        // followed by "music_volume = 0.4" yields false and 0.4.
        bool ok;
        double music; // what the good lines give
    } cases[] = {
        {"", true, 0.75},
        {"# only a comment\n\n", true, 0.75},
        {"music_volume = 1.25\n", true, 1.25},
        {"  music_volume=0\r\nnew_key_of_a_later_version = 3\n", true, 0},
        {"music_volume = 1.3\n", false, 0.75},
        {"music_volume = -0.1\n", false, 0.75},
        {"music_volume = loud\n", false, 0.75},
        {"music_volume = nan\n", false, 0.75},
        {"music_volume = 0.5 0.6\n", false, 0.75},
        {"fullscreen = maybe\nmusic_volume = 0.4\n", false, 0.4},
        {"scale = blurry\n", false, 0.75},
        {"assist_quit_confirm = off\nassist_button_highlight = on\n", true, 0.75},
        {"assist_quit_confirm = maybe\nmusic_volume = 0.3\n", false, 0.3},
        {"music_volume 0.5\n", false, 0.75},
        {"= 0.5\n", false, 0.75},
        {"music_volume = 0.2\nfoo\n", false, 0.2},
        {"\xff\xfe\x01garbage", false, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings out;
        // 99 lies outside the accepted range (1.3 is already refused), so it can't pass for a
        // result. A case without a good volume line expects 0.75, which shows that the parser sets
        // the default itself instead of leaving the caller's old value.
        out.volumeMusic = 99;
        std::string why;
        EXPECT_EQ(settings_parse(c.text, out, why), c.ok) << why;
        EXPECT_EQ(out.volumeMusic, c.music);
    }
}

TEST(BestResultsFile, GoodLinesCountAndBadOnesAreRefused) {
    BestResults back;
    std::string why;
    ASSERT_TRUE(best_results_parse("furthest_day = 4\nbest_paycheck = 1234.5\n", back, why)) << why;
    EXPECT_EQ(back.furthestDay, 4);
    EXPECT_EQ(back.bestPaycheck, 1234.5);
    // In turn: a day past the range, a fraction, a negative, a word for a number, a key without a
    // value and a bare number.
    for (const char* bad : {"furthest_day = 7\n", "furthest_day = 2.5\n", "furthest_day = -1\n",
                            "best_paycheck = lots\n", "best_paycheck\n", "1e12\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(best_results_parse(std::string("best_paycheck = 7\n") + bad, back, why));
        EXPECT_NE(why.find("line 2"), std::string::npos) << why;
        EXPECT_EQ(back.bestPaycheck, 7) << "the good line above it still counts";
    }
}

TEST_F(UserFiles, AMissingFileGivesTheDefaultsAndAChangeWritesIt) {
    EXPECT_EQ(begin(), "");
    EXPECT_EQ(global.volumeMusic, 0.75);
    // Thirty quiet steps give a save that doesn't depend on a change the time to show itself.
    step(30);
    EXPECT_FALSE(fs::exists(config)) << "nothing is written while nothing changes";
    click_first<obj_button_plus>();
    EXPECT_DOUBLE_EQ(global.volumeMusic, 0.8);
    Settings saved;
    std::string why;
    ASSERT_TRUE(settings_parse(slurp(config), saved, why)) << why;
    // Exact equality holds here because 0.75 + 0.05 comes out as the same double as 0.8 read from
    // text; after more presses the file and the game may differ in the last digits.
    EXPECT_EQ(saved.volumeMusic, global.volumeMusic);
    EXPECT_EQ(saved.volumeSFX, 0.75);
    // Nothing else is left beside it (the temporary file was renamed over it).
    EXPECT_EQ(std::distance(fs::directory_iterator(config.parent_path()), fs::directory_iterator()), 1);
    // The next run starts with it.
    rt::engine_end();
    // The engine was ended directly, not through the fixture, so the fixture's flag is cleared by
    // hand before begin() starts the next run.
    running = false;
    begin();
    EXPECT_DOUBLE_EQ(global.volumeMusic, 0.8);
}

// The menu's steps do not land on round numbers (0.75 - 5 x 0.05 is 0.49999999999999983); the file
// holds them as the steps they are, while the game plays on with its own arithmetic.
TEST_F(UserFiles, VolumesAreWrittenInTheirStepsAndPlayOnUnrounded) {
    begin();
    for (int i = 0; i < 5; ++i) click_first<obj_button_plus>();
    double sfx = 0.75;
    // Repeats the subtraction one press at a time, since 0.75 - 0.25 in one go would give exactly
    // 0.5 and lose the rounding error this case is about.
    for (int i = 0; i < 5; ++i) sfx = rt::clamp(sfx - 0.05, 0, 1.25);
    ASSERT_NE(sfx, 0.5) << "the case must be one whose arithmetic misses the step";
    global.volumeSFX = sfx; // as five presses of the effects' minus leave it
    // The effects volume was set without a button, so a step has to run for the game to notice the
    // change and write the file.
    step();
    const std::string text = slurp(config);
    // The newlines on both sides pin the whole line: without the last one, "music_volume = 1.05"
    // would match as well.
    EXPECT_NE(text.find("\nmusic_volume = 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\neffects_volume = 0.5\n"), std::string::npos) << text;
    EXPECT_EQ(global.volumeSFX, sfx) << "only the file is rounded";
    EXPECT_NE(global.volumeMusic, 1.0) << "0.75 + 5 x 0.05 is not 1 in play either";
}

TEST_F(UserFiles, TheAssistsAreSavedWhenChangedAndADesignedLookRunLeavesThem) {
    // The designed look is a process-wide switch, so it is turned off before begin() in case an
    // earlier test left it on.
    assists_designed_look_for_run(false);
    begin();
    EXPECT_TRUE(assist_on(Assist::QuitConfirm)) << "on by default";
    assist_set(Assist::QuitConfirm, false); // as the Options screen does
    step();
    const std::string file = slurp(config);
    EXPECT_NE(file.find("assist_quit_confirm = off"), std::string::npos) << file;
    // A key still at its default stays out of the file; the assist left alone must therefore be
    // missing, though it is on.
    EXPECT_EQ(file.find("assist_button_highlight"), std::string::npos) << "only the key changed: " << file;
    rt::engine_end();
    running = false;
    begin();
    EXPECT_FALSE(assist_on(Assist::QuitConfirm)) << "the next run starts with it";
    EXPECT_TRUE(assist_on(Assist::ButtonHighlight));
    // A designed-look run has every assist off, and saves nothing of that.
    rt::engine_end();
    running = false;
    assists_designed_look_for_run(true);
    begin();
    EXPECT_TRUE(assists_all_off());
    step(30);
    // Compared with the text saved two runs earlier: all the assists being off for this run must
    // not reach the file, even after thirty steps.
    EXPECT_EQ(slurp(config), file);
}

TEST_F(UserFiles, TheControlsSurviveARestart) {
    begin();
    bindings_bind(Action::Jump, rt::CaptureSide::Keyboard, {rt::Control::Scancode, 13}); // J
    // Binding a control that another action holds swaps the two: Fire gets the pad's A, and Jump
    // receives the trigger Fire had. One call therefore changes two entries, and both must be in
    // the file.
    bindings_bind(Action::Fire, rt::CaptureSide::Pad,
                  {rt::Control::PadButton, rt::pad_a}); // jump takes the trigger
    step();
    const std::string file = slurp(config);
    for (const char* line : {"bind_key_jump = 13", "bind_pad_fire = a", "bind_pad_jump = righttrigger"})
        EXPECT_NE(file.find(line), std::string::npos) << line << " in " << file;
    EXPECT_EQ(file.find("bind_key_fire"), std::string::npos) << "only what changed: " << file;
    rt::engine_end();
    running = false;
    // The bindings outlive the engine's end. Without this reset the checks below would pass on
    // what is still in memory, even if the file were never read.
    bindings_set_all(bindings_default()); // as a new run starts
    begin();
    EXPECT_EQ(binding(Action::Jump, rt::CaptureSide::Keyboard), (rt::Control{rt::Control::Scancode, 13}));
    EXPECT_EQ(binding(Action::Jump, rt::CaptureSide::Pad),
              (rt::Control{rt::Control::PadTrigger, rt::pad_righttrigger}));
    EXPECT_EQ(binding(Action::Fire, rt::CaptureSide::Pad), (rt::Control{rt::Control::PadButton, rt::pad_a}));
    // The map is in force at once: J is the jump.
    rt::control_key(13, 'J', true, 1);
    // The key event shows in keyboard_check once a step has begun. J arrives as Space, the key the
    // game reads for a jump.
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check(rt::vk_space));
    rt::control_key(13, 'J', false, 1);
    // The control map and the bindings are shared by the whole process, so both go back to their
    // defaults for the tests that follow.
    rt::control_map_reset();
    bindings_set_all(bindings_default());
}

TEST_F(UserFiles, TheSavedSettingsAreReadAtStart) {
    // Written before begin(), as the file is read at start. The values differ from the defaults,
    // so a file that was ignored would show.
    write(config, "music_volume = 0.3\neffects_volume = 1.1\nfullscreen = no\nscale = integer\n");
    EXPECT_EQ(begin(), "");
    EXPECT_EQ(global.volumeMusic, 0.3);
    EXPECT_EQ(global.volumeSFX, 1.1);
    EXPECT_FALSE(rt::window_get_fullscreen());
    EXPECT_EQ(rt::window_get_scale_mode(), rt::ScaleMode::Integer);
}

TEST_F(UserFiles, AnUnwritableFolderWarnsOnceAndTheGameGoesOn) {
    // The settings folder would have to be made inside a file, which turned up after the start.
    EXPECT_EQ(begin(), "");
    // A plain file now has the folder's name, so creating the folder fails at each save. begin()
    // comes first, which keeps the start itself free of warnings.
    write(dir / "config", "a file where the folder should be");
    testing::internal::CaptureStderr();
    click_first<obj_button_plus>();
    // The second press fails to save too, yet the count below stays at one warning; the volume
    // still moves twice, 0.75 to 0.80 to 0.85.
    click_first<obj_button_plus>();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(said, "warning"), 1) << said;
    EXPECT_DOUBLE_EQ(global.volumeMusic, 0.85) << "the change holds for this run";
    EXPECT_EQ(rt::room(), room_menu);
}

TEST_F(UserFiles, ThePauseScreenSavesFullScreenAndTheScaleAndQuittingKeepsTheDayReached) {
    begin();
    rt::room_goto(room_farm);
    // Lets the room change take place before Escape is pressed, so that it pauses the farm and not
    // the room before it.
    step(2);
    rt::input_key_down(rt::vk_escape);
    step();
    rt::input_key_up(rt::vk_escape);
    step();
    ASSERT_TRUE(rt::world_paused());
    // Buttons are found by caption, and the caption names the current state: pressing "Scale:
    // Sharp" switches to Integer, after which the same button is "Scale: Integer".
    click_button("Scale: Sharp");
    click_button("Full screen: On");
    Settings saved;
    std::string why;
    ASSERT_TRUE(settings_parse(slurp(config), saved, why)) << why;
    EXPECT_EQ(saved.scale, rt::ScaleMode::Integer);
    EXPECT_FALSE(saved.fullscreen);
    EXPECT_EQ(rt::window_get_scale_mode(), rt::ScaleMode::Integer) << "and it takes effect now";
    click_button("Scale: Integer");
    ASSERT_TRUE(settings_parse(slurp(config), saved, why)) << why;
    EXPECT_EQ(saved.scale, rt::ScaleMode::Sharp);
    click_button("Quit to menu");
    // One more step for the room change that the button asked for.
    step();
    EXPECT_EQ(rt::room(), room_menu);
    EXPECT_EQ(best_results().furthestDay, 1) << "the run reached day 1";
    EXPECT_EQ(best_results().bestPaycheck, 0) << "but was paid nothing";
}

TEST_F(UserFiles, ReplaysAndDemosNeverWrite) {
    rt::userfiles_set_writable(false);
    begin();
    click_first<obj_button_plus>();
    // Would be a new best on both counts, so the zero checked below shows that read-only mode
    // keeps it out of memory as well as off the disk.
    best_results_record(3, 500);
    EXPECT_FALSE(fs::exists(config));
    EXPECT_FALSE(fs::exists(data));
    EXPECT_EQ(best_results().furthestDay, 0) << "a replayed game is nobody's best";
}

TEST_F(UserFiles, BestResultsKeepTheBestOfEachAndShowOnTheMenu) {
    begin();
    EXPECT_EQ(best_results_text(), "");
    // Day and paycheck are kept as separate maxima: (3, 500), (2, 800) and (1, 10) leave day 3 and
    // 800, a pair that no single run reached.
    best_results_record(3, 500);
    best_results_record(2, 800); // a better paycheck on an earlier day
    best_results_record(1, 10);
    BestResults saved;
    std::string why;
    ASSERT_TRUE(best_results_parse(slurp(data), saved, why)) << why;
    EXPECT_EQ(saved.furthestDay, 3);
    EXPECT_EQ(saved.bestPaycheck, 800);
    // Starting again makes the menu show what was read back from the file, not what the calls
    // above left in memory.
    rt::engine_end();
    running = false;
    begin();
    rt::draw_log_enable(true);
    rt::draw_log_clear();
    step();
    std::string drawn = rt::draw_log();
    rt::draw_log_enable(false);
    EXPECT_NE(drawn.find("Best: Day 3, paycheck $800"), std::string::npos) << drawn;
    // Day 6 means the fifth night is over, so the text stops naming a day; 900 also replaces the
    // 800.
    best_results_record(6, 900);
    EXPECT_EQ(best_results_text(), "Best: all five nights survived, paycheck $900");
}

// Through the binary: the command line's own choices for one run are not saved.
TEST(UserFilesBinary, ScaleAndWindowedFromTheCommandLineWinForTheRunAndAreNotSaved) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::path(testing::TempDir()) / ("na_userfiles_bin_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "nightacre");
    std::ofstream(dir / "config" / "nightacre" / "settings.ini") << "scale = integer\nfullscreen = no\n";
    const std::string env =
        "XDG_CONFIG_HOME=" + (dir / "config").string() + " XDG_DATA_HOME=" + (dir / "data").string();
    // Pause to read the screen's captions; the pause buttons are obj_button instances in the dump.
    std::ofstream(dir / "in.txt") << "10 key_down ESCAPE\n11 key_up ESCAPE\n";
    // Runs the game for 20 frames with Escape pressed at 10, so the pause screen is up at the end,
    // and returns the dump, where its captions can be searched.
    auto run = [&](const std::string& extra) {
        const std::string dump = (dir / "d.jsonl").string();
        Outcome r =
            run_command(env + " " + NA_GAME_BINARY + " --headless --room room_farm --frames 20 --input " +
                        (dir / "in.txt").string() + " --dump " + dump + " " + extra);
        EXPECT_EQ(r.status, 0) << r.out;
        return slurp(dump);
    };
    std::string d = run("");
    EXPECT_NE(d.find("Scale: Integer"), std::string::npos);
    EXPECT_NE(d.find("Full screen: Off"), std::string::npos);
    d = run("--scale sharp");
    EXPECT_NE(d.find("Scale: Sharp"), std::string::npos);
    // The file must be the same to the byte: neither the override nor a plain run may rewrite it.
    EXPECT_EQ(slurp(dir / "config" / "nightacre" / "settings.ini"), "scale = integer\nfullscreen = no\n");
    fs::remove_all(dir);
}

// Through the binary: a replay changes a volume and quits a run, yet writes nothing for the player.
TEST(UserFilesBinary, AReplayThatChangesAVolumeAndQuitsARunWritesNothing) {
    const fs::path dir = fs::path(testing::TempDir()) / ("na_userfiles_replay_" + std::to_string(getpid()));
    fs::remove_all(dir);
    // Neither "config" nor "data" is created here, so the mere existence of either at the end
    // proves that something was written.
    fs::create_directories(dir);
    const std::string env =
        "XDG_CONFIG_HOME=" + (dir / "config").string() + " XDG_DATA_HOME=" + (dir / "data").string();
    // Pause, "Quit to menu" (the fourth button, at 480, 362), then the music's plus (at 586, 380).
    std::ofstream(dir / "in.txt")
        << "30 key_down ESCAPE\n31 key_up ESCAPE\n40 mouse_move 480 362\n40 mouse_down left\n"
           "41 mouse_up left\n60 mouse_move 586 380\n60 mouse_down left\n61 mouse_up left\n";
    const std::string dump = (dir / "d.jsonl").string();
    // The designed look turns off the assists, the quit confirmation among them, so the single
    // click at step 40 is enough to leave the farm.
    Outcome r = run_command(env + " " + NA_GAME_BINARY +
                            " --headless --designed-look --room room_farm --frames 70 --input " +
                            (dir / "in.txt").string() + " --dump " + dump);
    ASSERT_EQ(r.status, 0) << r.out;
    // Only the record of the last step is searched, because earlier ones still show the farm and
    // the volume at 0.75.
    const std::string last = slurp(dump).substr(slurp(dump).rfind("{\"step\":70"));
    EXPECT_NE(last.find("\"room\":\"room_menu\""), std::string::npos);
    EXPECT_NE(last.find("\"volumeMusic\":0.8"), std::string::npos)
        << "the click must have reached the button";
    EXPECT_FALSE(fs::exists(dir / "config")) << "settings written by a replay";
    EXPECT_FALSE(fs::exists(dir / "data")) << "best results written by a replay";
    fs::remove_all(dir);
}

} // namespace

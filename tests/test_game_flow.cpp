// The whole game as a player meets it, in-process and only through keys and the mouse: every room
// by its button and out by Escape (the farm through its pause screen), a fresh game on every farm entry, the
// win and the loss screens with their texts, and nothing left behind after many games.
#include <gtest/gtest.h>

#include "audio/mixer.h"
#include "base/ds.h"
#include "base/maths.h"
#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/game.h"
#include "game/menus/buttons.h"
#include "game/player/par_player.h"
#include "game/settings/assists.h"
#include "input/script.h"
#include "platform/app.h"
#include "whole_game.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

class GameFlow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { load_whole_game(); }
    void SetUp() override {
        global = Globals{};
        rt::force_seed(true, 5);
        assists_designed_look_for_run(true); // the designed screens: "Quit to menu" quits at once
        rt::engine_begin();
        step(); // start-up moves on to the menu
        ASSERT_EQ(rt::room(), room_menu);
    }
    void TearDown() override {
        rt::engine_end();
        assists_designed_look_for_run(false);
    }

    long long now = 0;
    void feed(rt::InputEvent::Kind k, int a = 0, double x = 0, double y = 0) {
        rt::InputEvent e;
        e.step = now + 1;
        e.kind = k;
        e.a = a;
        e.x = x;
        e.y = y;
        rt::app_feed(e);
    }
    bool step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++now;
            rt::audio_step();
            if (!rt::engine_step()) return false;
        }
        return true;
    }
    void tap(int key) {
        feed(rt::InputEvent::KeyDown, key);
        step();
        feed(rt::InputEvent::KeyUp, key);
        step();
    }
    // Clicks the button with this caption, as a player would.
    void click(const std::string& text) {
        double bx = -1, by = -1;
        rt::with<obj_button>([&](obj_button& b) {
            if (b.buttonText == text) bx = b.x, by = b.y + 18;
        });
        ASSERT_GE(bx, 0) << "no button \"" << text << "\" in room " << rt::room();
        feed(rt::InputEvent::MouseMove, 0, bx, by);
        feed(rt::InputEvent::MouseDown, rt::mb_left);
        step();
        feed(rt::InputEvent::MouseUp, rt::mb_left);
        step();
    }
    void to_farm() {
        click("START GAME");
        ASSERT_EQ(rt::room(), room_intro);
        step(200);
        click("Turn Page Over");
        ASSERT_EQ(rt::room(), room_intro1);
        click("Head Outside");
        ASSERT_EQ(rt::room(), room_farm);
    }
    obj_levelcontroller* lc() { return rt::first<obj_levelcontroller>(); }
};

} // namespace

TEST_F(GameFlow, EveryRoomByItsButtonAndBackByEscape) {
    click("VIEW CREDITS");
    EXPECT_EQ(rt::room(), room_credits);
    tap(rt::vk_escape);
    EXPECT_EQ(rt::room(), room_menu);
    click("START GAME");
    EXPECT_EQ(rt::room(), room_intro);
    tap(rt::vk_escape);
    EXPECT_EQ(rt::room(), room_menu);
    to_farm();
    // In the farm Escape pauses and resumes; the pause screen's button leaves.
    tap(rt::vk_escape);
    EXPECT_TRUE(rt::world_paused());
    tap(rt::vk_escape);
    EXPECT_FALSE(rt::world_paused());
    EXPECT_EQ(rt::room(), room_farm);
    tap(rt::vk_escape);
    click("Quit to menu");
    EXPECT_EQ(rt::room(), room_menu);
    EXPECT_FALSE(rt::world_paused());
    // Escape in the menu ends the program.
    feed(rt::InputEvent::KeyDown, rt::vk_escape);
    EXPECT_FALSE(step());
}

TEST_F(GameFlow, EveryFarmEntryIsAFreshGameAndNothingPilesUpOverFiftyGames) {
    int instances = -1, grids = -1, lists = -1, systems = -1, types = -1, voices = -1;
    for (int game = 0; game < 50; ++game) {
        to_farm();
        ASSERT_NE(lc(), nullptr);
        EXPECT_EQ(lc()->money, 0);
        EXPECT_EQ(lc()->dayNumber, 1);
        step(game % 5 == 0 ? 600 : 30);
        tap(rt::vk_escape);
        click("Quit to menu");
        ASSERT_EQ(rt::room(), room_menu);
        step(2);
        if (game == 0) {
            instances = rt::instance_number(rt::all), grids = rt::ds_grid_count(),
            lists = rt::ds_list_count();
            systems = rt::part_system_count(), types = rt::part_type_count(),
            voices = rt::audio_voice_count();
            continue;
        }
        EXPECT_EQ(rt::instance_number(rt::all), instances) << "game " << game;
        EXPECT_EQ(rt::ds_grid_count(), grids) << "game " << game;
        EXPECT_EQ(rt::ds_list_count(), lists) << "game " << game;
        EXPECT_EQ(rt::part_system_count(), systems) << "game " << game;
        EXPECT_EQ(rt::part_type_count(), types) << "game " << game;
        EXPECT_LE(rt::audio_voice_count(), voices + 1) << "game " << game;
    }
    EXPECT_EQ(rt::audio_voice_count() <= 2, true);
}

TEST_F(GameFlow, LossTwoSecondsAfterDeathShowsTheDayAndCashAndIsKeptThroughTheMenu) {
    global.debug = 1; // the T key jumps to the last night, where the aliens are many
    to_farm();
    tap('T');
    step(10);
    ASSERT_EQ(lc()->isDay, 0);
    long long died = -1;
    for (int i = 0; i < 60 * 60 * 8 && rt::room() == room_farm; ++i) {
        if (died < 0 && !rt::first<par_player>()) died = now;
        step();
    }
    ASSERT_GE(died, 0) << "the idle farmer survived the last night";
    EXPECT_EQ(rt::room(), room_gameover);
    EXPECT_NEAR(double(now - died), 120, 2);
    EXPECT_EQ(global.playerday, 5);
    double cash = global.playercash;
    rt::draw_log_enable(true);
    rt::draw_log_clear();
    step();
    std::string drawn = rt::draw_log();
    rt::draw_log_enable(false);
    EXPECT_NE(drawn.find("GAME OVER!"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("You made it to Day 5"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("With $" + rt::string(cash)), std::string::npos) << drawn;
    click("Back to menu");
    EXPECT_EQ(rt::room(), room_menu);
    EXPECT_EQ(global.playerday, 5);
    EXPECT_EQ(global.playercash, cash);
}

TEST_F(GameFlow, WinSixSecondsAfterTheSixthDawnShowsThePaycheck) {
    global.debug = 1;
    to_farm();
    tap('T'); // to the last night
    step(10);
    ASSERT_EQ(lc()->isDay, 0);
    tap('T'); // and straight on to the sixth dawn
    step(10);
    ASSERT_NE(lc(), nullptr);
    ASSERT_EQ(lc()->dayNumber, 6);
    double money = lc()->money;
    long long dawn = now;
    while (rt::room() == room_farm && now - dawn < 1000) step();
    EXPECT_EQ(rt::room(), room_youwin);
    EXPECT_NEAR(double(now - dawn), 360, 12);
    EXPECT_EQ(global.playercash, money);
    EXPECT_EQ(global.playerday, 0); // a win does not write the day
    rt::draw_log_enable(true);
    rt::draw_log_clear();
    step();
    std::string drawn = rt::draw_log();
    rt::draw_log_enable(false);
    EXPECT_NE(drawn.find("AMAZING!!! YOU DID IT!"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("Friday Paycheck: $" + rt::string(money)), std::string::npos) << drawn;
}

// The player's controls: a clash swaps two actions' controls, a physical control is fed as its
// action's default (so the game and recordings never see the player's own keys), defaults left
// behind feed nothing while the farm is played, triggers stand for buttons and buttons for
// triggers, and a control pressed for the Options screen is kept for it rather than fed to the game.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "game/controls/bindings.h"
#include "input/input.h"
#include "input/script.h"
#include "platform/app.h"
#include "platform/control_map.h"

namespace {

using rt::Control;

Control scancode(int sc) { return {Control::Scancode, sc}; }
Control pad(int b) { return {Control::PadButton, b}; }
Control trigger(int axis) { return {Control::PadTrigger, axis}; }

class ControlMapTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    void reset() {
        bindings_set_all(bindings_default());
        rt::control_map_reset();
        rt::control_map_in_play(false);
        rt::control_capture_cancel();
        rt::input_reset();
    }
    // A physical key by its place, fed as the window feeds it.
    void key(SDL_Scancode sc, int own, bool down) { rt::control_key(sc, own, down, 1); }
    void latch() { rt::input_begin_step(); }
};

TEST_F(ControlMapTest, AClashSwapsTheTwoActionsOnThatSideOnly) {
    EXPECT_EQ(bindings_bind(Action::Jump, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_S)),
              int(Action::WalkDown));
    EXPECT_EQ(binding(Action::Jump, rt::CaptureSide::Keyboard), scancode(SDL_SCANCODE_S));
    EXPECT_EQ(binding(Action::WalkDown, rt::CaptureSide::Keyboard), scancode(SDL_SCANCODE_SPACE));
    EXPECT_EQ(binding(Action::Jump, rt::CaptureSide::Pad), pad(rt::pad_a)) << "the controller keeps its own";
    // A control no action holds swaps nothing; a trigger and a button swap like any two.
    EXPECT_EQ(bindings_bind(Action::Pause, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_P)), -1);
    EXPECT_EQ(bindings_bind(Action::Fire, rt::CaptureSide::Pad, pad(rt::pad_a)), int(Action::Jump));
    EXPECT_EQ(binding(Action::Jump, rt::CaptureSide::Pad), trigger(rt::pad_righttrigger));
    // Binding an action to the control it has changes nothing.
    const Bindings before = bindings_now();
    EXPECT_EQ(bindings_bind(Action::Use, rt::CaptureSide::Keyboard,
                            binding(Action::Use, rt::CaptureSide::Keyboard)),
              -1);
    EXPECT_EQ(bindings_now(), before);
}

TEST_F(ControlMapTest, AControlIsFedAsItsActionsDefaultAndWhatItLeftFeedsNothingInPlay) {
    bindings_bind(Action::Jump, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_J));
    bindings_bind(Action::Fire, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_F));
    bindings_bind(Action::PreviousWeapon, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_Q));
    bindings_bind(Action::Pause, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_P));
    struct Case {
        const char* name;
        SDL_Scancode sc;
        int own;      // what the key is on its own
        bool in_play; // the farm being played
        int key;      // a key code expected held, or -1
        bool fire;    // the left button expected held
    } cases[] = {
        {"J jumps", SDL_SCANCODE_J, 'J', true, rt::vk_space, false},
        {"Space, left by the jump, does nothing in play", SDL_SCANCODE_SPACE, rt::vk_space, true, -1, false},
        {"Space still presses a button on a menu", SDL_SCANCODE_SPACE, rt::vk_space, false, rt::vk_space,
         false},
        {"F fires", SDL_SCANCODE_F, 'F', true, -1, true},
        {"Q is the previous weapon", SDL_SCANCODE_Q, 'Q', true, rt::vk_pageup, false},
        {"P pauses", SDL_SCANCODE_P, 'P', true, rt::vk_escape, false},
        {"Escape always leaves a screen", SDL_SCANCODE_ESCAPE, rt::vk_escape, true, rt::vk_escape, false},
        {"an unbound key is itself", SDL_SCANCODE_W, 'W', true, 'W', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::input_reset();
        rt::control_map_in_play(c.in_play);
        key(c.sc, c.own, true);
        latch();
        int held = -1;
        for (int k = 2; k < rt::kKeyCount; ++k)
            if (rt::keyboard_check(k)) held = k;
        EXPECT_EQ(held, c.key);
        EXPECT_EQ(rt::mouse_check_button(rt::mb_left), c.fire);
        EXPECT_FALSE(rt::keyboard_check(c.own) && c.own != c.key) << "never fed as itself";
        key(c.sc, c.own, false);
        latch();
        EXPECT_FALSE(rt::keyboard_check(c.key)) << "let go";
    }
    // The left button, left by the fire, does nothing in play but still clicks on a menu.
    rt::control_map_in_play(true);
    rt::control_mouse(rt::mb_left, true, 1);
    latch();
    EXPECT_FALSE(rt::mouse_check_button(rt::mb_left));
    rt::control_mouse(rt::mb_left, false, 1);
    rt::control_map_in_play(false);
    rt::control_mouse(rt::mb_left, true, 1);
    latch();
    EXPECT_TRUE(rt::mouse_check_button(rt::mb_left));
}

TEST_F(ControlMapTest, AHeldControlLetsGoOfWhatItPressedWhateverTheMapSaysBy) {
    bindings_bind(Action::Jump, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_J));
    key(SDL_SCANCODE_J, 'J', true);
    latch();
    ASSERT_TRUE(rt::keyboard_check(rt::vk_space));
    bindings_set_all(bindings_default()); // the player resets the controls while holding J
    key(SDL_SCANCODE_J, 'J', false);
    latch();
    EXPECT_FALSE(rt::keyboard_check(rt::vk_space)) << "nothing stays held";
    // Two keys standing for one: it is held until both are let go.
    bindings_bind(Action::Pause, rt::CaptureSide::Keyboard, scancode(SDL_SCANCODE_P));
    key(SDL_SCANCODE_P, 'P', true);
    key(SDL_SCANCODE_ESCAPE, rt::vk_escape, true);
    key(SDL_SCANCODE_P, 'P', false);
    latch();
    EXPECT_TRUE(rt::keyboard_check(rt::vk_escape));
    key(SDL_SCANCODE_ESCAPE, rt::vk_escape, false);
    latch();
    EXPECT_FALSE(rt::keyboard_check(rt::vk_escape));
}

TEST_F(ControlMapTest, TriggersStandForButtonsAndButtonsForTriggers) {
    bindings_bind(Action::Jump, rt::CaptureSide::Pad, trigger(rt::pad_righttrigger)); // fire takes a
    bindings_bind(Action::Slot3, rt::CaptureSide::Pad, pad(rt::pad_x));
    rt::control_map_in_play(true);
    // The right trigger is pressed past half its travel and let go below a third.
    for (auto [value, a_held] : {std::pair{10000, false}, {20000, true}, {12000, true}, {9000, false}}) {
        SCOPED_TRACE(value);
        rt::control_pad_axis(rt::pad_righttrigger, value, 1);
        latch();
        EXPECT_EQ(rt::pad_check(rt::pad_a), a_held);
        EXPECT_EQ(rt::pad_axis_value(rt::pad_righttrigger), 0) << "never fed as itself";
    }
    rt::control_pad_button(rt::pad_a, true, 1);
    latch();
    EXPECT_EQ(rt::pad_axis_value(rt::pad_righttrigger), 1) << "a is the fire, fully pressed";
    EXPECT_FALSE(rt::pad_check(rt::pad_a));
    rt::control_pad_button(rt::pad_a, false, 1);
    rt::control_pad_button(rt::pad_x, true, 1);
    latch();
    EXPECT_TRUE(rt::keyboard_check('3')) << "a slot bound on the controller is its weapon key";
    // A trigger no one rebound passes its travel as it is.
    rt::control_pad_axis(rt::pad_lefttrigger, 9000, 1);
    latch();
    EXPECT_NEAR(rt::pad_axis_value(rt::pad_lefttrigger), 9000 / 32767.0, 1e-9);
}

TEST_F(ControlMapTest, AControlPressedForTheOptionsScreenIsKeptNotFed) {
    rt::control_capture(rt::CaptureSide::Keyboard);
    rt::control_pad_button(rt::pad_b, true, 1); // the other side plays on
    key(SDL_SCANCODE_K, 'K', true);
    latch();
    EXPECT_TRUE(rt::pad_check(rt::pad_b));
    EXPECT_FALSE(rt::keyboard_check('K'));
    Control got;
    ASSERT_TRUE(rt::control_captured(got));
    EXPECT_EQ(got, scancode(SDL_SCANCODE_K));
    EXPECT_FALSE(rt::control_captured(got)) << "once";
    key(SDL_SCANCODE_K, 'K', false);
    key(SDL_SCANCODE_K, 'K', true); // waiting is over: K is K again
    latch();
    EXPECT_TRUE(rt::keyboard_check('K'));
    // The controller's side takes a trigger too, and its release feeds nothing.
    rt::control_capture(rt::CaptureSide::Pad);
    rt::control_pad_axis(rt::pad_lefttrigger, 30000, 1);
    rt::control_pad_axis(rt::pad_lefttrigger, 0, 1);
    latch();
    EXPECT_EQ(rt::pad_axis_value(rt::pad_lefttrigger), 0);
    ASSERT_TRUE(rt::control_captured(got));
    EXPECT_EQ(got, trigger(rt::pad_lefttrigger));
}

// A rebinding press as a script or a recording feeds it: taken by a waiting on its side alone, and
// never the game's input (so a script's key is never rebound by it).
TEST_F(ControlMapTest, ARebindingPressIsTakenOnlyByAWaitingOnItsSide) {
    auto feed = [](rt::InputEvent::Kind kind, int a) {
        rt::InputEvent e;
        e.step = 1, e.kind = kind, e.a = a;
        rt::app_feed(e);
    };
    Control got;
    feed(rt::InputEvent::RebindKey, SDL_SCANCODE_K);
    EXPECT_FALSE(rt::control_captured(got)) << "nothing waited for it";
    rt::control_capture(rt::CaptureSide::Keyboard);
    feed(rt::InputEvent::RebindPad, rt::pad_y); // the other side's
    EXPECT_TRUE(rt::control_capturing());
    feed(rt::InputEvent::RebindKey, SDL_SCANCODE_K);
    latch();
    EXPECT_FALSE(rt::keyboard_check('K'));
    ASSERT_TRUE(rt::control_captured(got));
    EXPECT_EQ(got, scancode(SDL_SCANCODE_K));
    rt::control_capture(rt::CaptureSide::Pad);
    feed(rt::InputEvent::RebindMouse, rt::mb_middle);
    feed(rt::InputEvent::RebindTrigger, rt::pad_righttrigger);
    latch();
    EXPECT_EQ(rt::pad_axis_value(rt::pad_righttrigger), 0);
    ASSERT_TRUE(rt::control_captured(got));
    EXPECT_EQ(got, trigger(rt::pad_righttrigger)) << "the mouse is the keyboard's side";
}

TEST_F(ControlMapTest, ControlsAreWrittenByScancodeAndSdlNamesAndReadBackOnTheirSide) {
    struct Case {
        Control c;
        rt::CaptureSide side;
        const char* text;
    } cases[] = {
        {scancode(SDL_SCANCODE_SPACE), rt::CaptureSide::Keyboard, "44"},
        {{Control::Mouse, rt::mb_middle}, rt::CaptureSide::Keyboard, "mouse_middle"},
        {pad(rt::pad_leftshoulder), rt::CaptureSide::Pad, "leftshoulder"},
        {trigger(rt::pad_lefttrigger), rt::CaptureSide::Pad, "lefttrigger"},
        {{}, rt::CaptureSide::Pad, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::control_text(c.c), c.text);
        Control back{Control::Key, 99};
        ASSERT_TRUE(rt::control_from_text(c.text, c.side, back));
        EXPECT_EQ(back, c.c);
    }
    Control out;
    for (const char* bad : {"a", "0", "3", "99999", "-4", "lefttriger"})
        EXPECT_FALSE(rt::control_from_text(bad, rt::CaptureSide::Keyboard, out) &&
                     rt::control_from_text(bad, rt::CaptureSide::Pad, out))
            << bad;
    EXPECT_FALSE(rt::control_from_text("44", rt::CaptureSide::Pad, out)) << "a key is not a controller's";
    EXPECT_FALSE(rt::control_from_text("a", rt::CaptureSide::Keyboard, out)) << "nor a button a key";
    EXPECT_EQ(rt::control_name(scancode(SDL_SCANCODE_RETURN)), "Enter");
    EXPECT_EQ(rt::control_name({Control::Mouse, rt::mb_right}), "Right mouse");
}

} // namespace

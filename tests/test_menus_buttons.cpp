// Menu buttons through the real mouse path, the volume read-outs and the walk from menu to farm.
#include "audio/mixer.h"
#include "game/menus/buttons.h"
#include "test_flow_fixture.h"
#include "world/draw_self.h"

namespace {

class MenuTest : public flowtest::GameTest {
  protected:
    // Presses the left button at (x, y) for one step, once earlier sounds have ended; returns
    // whether the click sound started.
    bool press(double x, double y) {
        // Waits at most 30 steps for silence. A sound ending during the press would lower the
        // voice count and hide the click that started.
        for (int i = 0; i < 30 && rt::audio_voice_count() > 0; ++i) step();
        int before = rt::audio_voice_count();
        rt::input_mouse_move(x, y);
        rt::input_mouse_down(rt::mb_left);
        step();
        rt::input_mouse_up(rt::mb_left);
        // Both halves are needed: the sound alone might be left from an earlier press, and a
        // higher count alone might be some other sound.
        bool bonk = rt::audio_is_playing(snd_bonk) && rt::audio_voice_count() > before;
        // Lets the world see the button released, so that the next call counts as a new press.
        step();
        return bonk;
    }
    // The cast is unchecked and relies on instance_find returning an instance of T::type; a null
    // pointer stays null through it.
    template <class T> T* nth(int n) { return static_cast<T*>(rt::instance_find(T::type, n)); }
};

TEST_F(MenuTest, CreationCodeGivesEachMenuButtonItsCaptionAndScript) {
    start(room_menu);
    const char* captions[] = {"START GAME", "VIEW CREDITS", "EXIT"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nth<obj_button>(i), nullptr);
        EXPECT_EQ(nth<obj_button>(i)->buttonText, captions[i]);
        EXPECT_NE(nth<obj_button>(i)->buttonScript, nullptr);
    }
    // One plus and one minus for each of the two volumes.
    EXPECT_EQ(rt::instance_number(obj_button_plus::type), 2);
    EXPECT_EQ(rt::instance_number(obj_button_minus::type), 2);
    EXPECT_EQ(nth<obj_button_plus>(0)->buttonText, "button"); // never drawn on plus and minus
}

// The button is 160 wide, centred on x 480, and 36 high from y 208, so its last pixel is (559,
// 243). The misses are one pixel or so outside, which pins the edges of the mask.
TEST_F(MenuTest, APressOnTheMaskRunsTheScriptAndClicksBesideItNothingHappens) {
    start(room_menu);
    EXPECT_FALSE(press(480 + 81, 208 + 18)); // just right of START GAME (x 400-560)
    EXPECT_FALSE(press(480, 208 - 1));       // just above it
    EXPECT_EQ(rt::room(), room_menu);
    EXPECT_TRUE(press(560 - 1, 208 + 35)); // its bottom-right pixel
    EXPECT_EQ(rt::room(), room_intro);
}

TEST_F(MenuTest, AButtonWithoutAScriptIsSilentAndInert) {
    start(room_menu);
    auto* b = rt::instance_create_layer<obj_button>(150, 460, rt::layer_get_id("Instances"));
    EXPECT_EQ(b->buttonScript, nullptr);
    // Ten pixels below the top of the button, so the press does land on it and the silence comes
    // from the missing script.
    EXPECT_FALSE(press(150, 470));
    EXPECT_EQ(rt::room(), room_menu);
}

// Each press moves a volume by 0.05, so ten take 0.75 to the top at 1.25 and three take it down to
// 0.60. The latter is compared with a tolerance because repeated subtraction leaves rounding
// errors.
TEST_F(MenuTest, PlusAndMinusStepTheVolumesAndTheTopPressStillClicks) {
    start(room_menu);
    step();
    auto* music = rt::first<obj_volumebutton>();
    auto* sound = rt::first<obj_soundbutton>();
    EXPECT_EQ(music->buttonText, "Music Vol: 0.75");
    EXPECT_EQ(sound->buttonText, "SFX Vol: 0.75");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(press(586, 364 + 18));
    EXPECT_EQ(global.volumeMusic, 1.25);
    EXPECT_EQ(music->buttonText, "Music Vol: 1.25");
    EXPECT_TRUE(press(586, 364 + 18)); // at the top: still a click, the value stays
    EXPECT_EQ(music->buttonText, "Music Vol: 1.25");
    for (int i = 0; i < 3; ++i) press(374, 412 + 18);
    EXPECT_NEAR(global.volumeSFX, 0.6, 1e-9);
    EXPECT_EQ(sound->buttonText, "SFX Vol: 0.60");
}

// Whole numbers print without decimals, all others with two.
TEST_F(MenuTest, ReadOutsFormatTheVolumesAsTheRuntimePrintsNumbers) {
    start(room_menu);
    struct Case {
        double volume;
        const char* music;
        const char* sound;
    };
    for (Case c : {Case{0.75, "Music Vol: 0.75", "SFX Vol: 0.75"}, Case{1, "Music Vol: 1", "SFX Vol: 1"},
                   Case{0.5, "Music Vol: 0.50", "SFX Vol: 0.50"}, Case{0, "Music Vol: 0", "SFX Vol: 0"}}) {
        global.volumeMusic = global.volumeSFX = c.volume;
        // The captions are rewritten in the step, so the new volumes show only after one.
        step();
        EXPECT_EQ(rt::first<obj_volumebutton>()->buttonText, c.music);
        EXPECT_EQ(rt::first<obj_soundbutton>()->buttonText, c.sound);
    }
}

// The room is asserted after the first two clicks, since the next position only means something on
// the right screen.
TEST_F(MenuTest, ClickingThroughTheMenuAndTheLetterReachesTheFarm) {
    start(room_menu);
    press(480, 208 + 18);
    ASSERT_EQ(rt::room(), room_intro);
    press(480, 452 + 18);
    ASSERT_EQ(rt::room(), room_intro1);
    press(480, 452 + 18);
    EXPECT_EQ(rt::room(), room_farm);
}

TEST_F(MenuTest, CreditsAndBackAndExitEndsTheGame) {
    start(room_menu);
    press(480, 256 + 18);
    ASSERT_EQ(rt::room(), room_credits);
    press(480, 440 + 18);
    ASSERT_EQ(rt::room(), room_menu);
    // Not done through press(), which would run another step after the game has asked to end.
    rt::input_mouse_move(480, 304 + 18);
    rt::input_mouse_down(rt::mb_left);
    rt::world_step();
    EXPECT_TRUE(rt::game_end_requested());
}

TEST_F(MenuTest, CaptionsAreCentredOnTheirButtons) {
    start(room_menu);
    canvas_open();
    for (int i = 0; i < 3; ++i) {
        auto* b = nth<obj_button>(i);
        SCOPED_TRACE(b->buttonText);
        // The button is drawn bare first and its caption over it, so the pixels that differ are
        // the caption's alone.
        rt::draw_clear(0);
        rt::draw_self(*b);
        auto plain = pixels();
        scr_draw_button(*b);
        auto t = flowtest::diff_bounds(plain, pixels());
        ASSERT_GT(t.count, 0);
        // Half a pixel comes from captions of even width; the rest is slack for the glyphs' own
        // side spacing.
        EXPECT_NEAR((t.l + t.r) / 2.0, b->x, 1.5);
        EXPECT_GE(t.l, b->x - 80);
        EXPECT_LE(t.r, b->x + 80);
        EXPECT_GE(t.t, b->y + 6);
        EXPECT_LE(t.b, b->y + 35);
    }
}

} // namespace

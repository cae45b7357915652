// The game controller: SDL's virtual joystick through the real device path (hot-plug, buttons,
// sticks, two controllers at once), and the whole mapping through scripted controller input:
// walking, aiming, firing, picking up, jumping, changing weapons, and walking the menus.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/gamepad.h"
#include "platform/window.h"
#include "run_command.h"

namespace {

// ---- the device path --------------------------------------------------------------------------

class VirtualPad : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::input_reset();
        ASSERT_TRUE(rt::gamepad_open()) << SDL_GetError();
    }
    void TearDown() override {
        for (int i : attached) SDL_JoystickDetachVirtual(i);
        pump();
        rt::gamepad_close();
        rt::input_reset();
    }
    // Plugs in a virtual controller; SDL maps it as a game controller.
    SDL_Joystick* plug() {
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.push_back(index);
        SDL_Joystick* j = SDL_JoystickOpen(index);
        pump();
        return j;
    }
    // What the window's event loop does with controller events, then the latch of the next step.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) rt::gamepad_handle_event(ev, 1);
        rt::input_begin_step();
    }
    std::vector<int> attached;
};

TEST_F(VirtualPad, PluggedInButtonsAndSticksArriveAndPullingOutLetsGo) {
    SDL_Joystick* j = plug();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(rt::gamepad_count(), 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    EXPECT_TRUE(rt::pad_check(rt::pad_a));
    EXPECT_TRUE(rt::pad_check_pressed(rt::pad_a));
    EXPECT_NEAR(rt::pad_axis_value(rt::pad_leftx), 1, 1e-9);
    EXPECT_NEAR(rt::pad_axis_value(rt::pad_righttrigger), 1, 1e-9);
    EXPECT_EQ(rt::input_pointer_device(), rt::PointerDevice::Pad);
    pump();
    EXPECT_TRUE(rt::pad_check(rt::pad_a));
    EXPECT_FALSE(rt::pad_check_pressed(rt::pad_a)) << "pressed lasts one step";
    // Pulled out while held: nothing stays held, no stick stays pushed.
    SDL_JoystickClose(j);
    SDL_JoystickDetachVirtual(attached.back());
    attached.pop_back();
    pump();
    EXPECT_EQ(rt::gamepad_count(), 0);
    EXPECT_FALSE(rt::pad_check(rt::pad_a));
    EXPECT_EQ(rt::pad_axis_value(rt::pad_leftx), 0);
    EXPECT_EQ(rt::pad_axis_value(rt::pad_righttrigger), 0);
}

TEST_F(VirtualPad, TwoControllersHoldAButtonUntilBothLetGo) {
    SDL_Joystick* a = plug();
    SDL_Joystick* b = plug();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(rt::gamepad_count(), 2);
    SDL_JoystickSetVirtualButton(a, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(b, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    SDL_JoystickSetVirtualButton(a, SDL_CONTROLLER_BUTTON_START, 0);
    pump();
    EXPECT_TRUE(rt::pad_check(rt::pad_start));
    SDL_JoystickSetVirtualButton(b, SDL_CONTROLLER_BUTTON_START, 0);
    pump();
    EXPECT_FALSE(rt::pad_check(rt::pad_start));
    SDL_JoystickClose(a);
    SDL_JoystickClose(b);
}

// The window's own event loop: opening the window opens controller support, and a controller
// plugged in afterwards reaches the game through the same poll as the keyboard.
TEST(VirtualPadInWindow, TheWindowsEventLoopOpensAndReadsControllers) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // SDL holds a controller's events back from a window without the focus, which an off-screen
    // window never gets.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    std::string error;
    const bool opened = rt::window_open(true, error);
    if (opened) {
        rt::input_reset();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        ASSERT_NE(j, nullptr) << SDL_GetError();
        EXPECT_TRUE(rt::window_poll(1));
        EXPECT_EQ(rt::gamepad_count(), 1);
        SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
        SDL_JoystickUpdate();
        EXPECT_TRUE(rt::window_poll(2));
        rt::input_begin_step();
        EXPECT_TRUE(rt::pad_check_pressed(rt::pad_start));
        EXPECT_NEAR(rt::pad_axis_value(rt::pad_righty), -1, 1e-9);
        SDL_JoystickClose(j);
        SDL_JoystickDetachVirtual(index);
        rt::window_close();
        EXPECT_EQ(rt::gamepad_count(), 0) << "closing the window lets the controllers go";
        rt::input_reset();
    }
    SDL_Quit();
    for (const char* v : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"})
        unsetenv(v);
    if (!opened) GTEST_SKIP() << "no off-screen window here: " << error;
}

TEST(PadPointer, TheDeviceUsedLastDrivesThePointer) {
    rt::input_reset();
    rt::input_mouse_move(100, 200);
    rt::input_set_pad_pointer(500, 60);
    rt::input_begin_step();
    EXPECT_EQ(rt::input_mouse_x(), 100);
    rt::input_pad_axis(rt::pad_rightx, 3000); // a resting stick's drift takes nothing
    EXPECT_EQ(rt::input_pointer_device(), rt::PointerDevice::Mouse);
    rt::input_pad_axis(rt::pad_rightx, 20000);
    EXPECT_EQ(rt::input_mouse_x(), 500);
    EXPECT_EQ(rt::input_mouse_y(), 60);
    rt::input_mouse_down(rt::mb_left);
    EXPECT_EQ(rt::input_mouse_x(), 100) << "the mouse is back, where it was left";
    // Keys held for the controller merge with the keyboard's: one edge, held while either holds.
    rt::input_key_down(rt::vk_left);
    rt::input_virtual_key(rt::vk_left, true);
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check_pressed(rt::vk_left));
    rt::input_key_up(rt::vk_left);
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check(rt::vk_left));
    EXPECT_FALSE(rt::keyboard_check_released(rt::vk_left));
    rt::input_virtual_key(rt::vk_left, false);
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check_released(rt::vk_left));
    rt::input_reset();
}

// ---- the mapping, through scripted controller input -----------------------------------------

std::string temp(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / ("na_pad_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// The dump lines of a scripted run.
std::vector<std::string> run_script(const std::string& name, const std::string& script,
                                    const std::string& args) {
    const std::string in = temp(name + ".txt"), dump = temp(name + ".jsonl");
    std::ofstream(in) << script;
    Outcome r = run_command(std::string(NA_GAME_BINARY) + " --headless --seed 2 " + args + " --input " + in +
                            " --dump " + dump);
    EXPECT_EQ(r.status, 0) << r.out;
    std::ifstream f(dump);
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
}

// A number of the farmer's in a dump line.
double farmer(const std::string& line, const std::string& var) {
    auto at = line.find("\"object\":\"par_player\"");
    if (at == std::string::npos) return NAN;
    std::smatch m;
    std::string rest = line.substr(at);
    if (!std::regex_search(rest, m, std::regex("\"" + var + "\":(-?[0-9.e+-]+)"))) return NAN;
    return std::stod(m[1]);
}

std::string room_of(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"room\":\"([a-z_0-9]+)\"")) ? std::string(m[1]) : "";
}

TEST(PadMapping, TheLeftStickWalksInEightDirectionsPastItsDeadZone) {
    struct Case {
        int x, y;      // stick
        double dx, dy; // the farmer's move over 10 steps
    } cases[] = {
        {32767, 0, 30, 0},    {-32768, 0, -30, 0},
        {0, 32767, 0, 30},    {23000, -23000, 21.6, -21.6}, // diagonal: 72 % of the step on each axis
        {30000, 6000, 30, 0},                               // nearly straight stays straight
        {5000, 5000, 0, 0},                                 // inside the dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto d = run_script("walk",
                            "20 pad_axis leftx " + std::to_string(c.x) + "\n20 pad_axis lefty " +
                                std::to_string(c.y) + "\n",
                            "--room room_farm --frames 30");
        ASSERT_EQ(d.size(), 30u);
        EXPECT_NEAR(farmer(d[29], "x") - farmer(d[19], "x"), c.dx, 1e-6);
        EXPECT_NEAR(farmer(d[29], "y") - farmer(d[19], "y"), c.dy, 1e-6);
    }
}

TEST(PadMapping, TheRightStickAimsAndKeepsItsAimWhenLetGoAndTheMouseTakesItBack) {
    auto d = run_script("aim",
                        "10 pad_axis righty -32768\n20 pad_axis righty 0\n30 pad_axis rightx -20000\n"
                        "31 pad_axis rightx 0\n40 mouse_move 900 300\n",
                        "--room room_farm --frames 45");
    ASSERT_EQ(d.size(), 45u);
    EXPECT_NEAR(farmer(d[14], "mouseDir"), 90, 1e-6) << "up";
    EXPECT_NEAR(farmer(d[25], "mouseDir"), 90, 1e-6) << "a centred stick keeps the aim";
    EXPECT_NEAR(farmer(d[35], "mouseDir"), 180, 1e-6) << "left, kept";
    EXPECT_NEAR(farmer(d[44], "mouseDir"), 0, 1e-6) << "the mouse to the right of the farmer";
}

TEST(PadMapping, TriggersFireAndPickUpAJumpsAndTheShouldersChangeWeapon) {
    // Fire: the revolver's ammunition goes down while the right trigger is held.
    auto d = run_script(
        "fire", "10 pad_axis rightx 32767\n20 pad_axis righttrigger 32767\n60 pad_axis righttrigger 0\n",
        "--room room_farm --frames 80");
    ASSERT_EQ(d.size(), 80u);
    std::smatch m;
    auto ammo = [&](const std::string& l) {
        std::regex_search(l, m, std::regex("\"ammo\":\\[0,1,([0-9]+)"));
        return std::stoi(m[1]);
    };
    EXPECT_LT(ammo(d[70]), ammo(d[15]));
    // a jumps.
    d = run_script("jump", "20 pad_down a\n22 pad_up a\n", "--room room_farm --frames 30");
    EXPECT_GT(farmer(d[25], "z"), 0);
    // Shoulders: only slots 1 and 2 are owned; from the revolver (2) both ways lead to the pitchfork.
    d = run_script("slots",
                   "20 pad_down rightshoulder\n21 pad_up rightshoulder\n30 pad_down rightshoulder\n"
                   "31 pad_up rightshoulder\n40 pad_down leftshoulder\n41 pad_up leftshoulder\n",
                   "--room room_farm --frames 45");
    EXPECT_EQ(farmer(d[18], "gunEquipped"), 2);
    EXPECT_EQ(farmer(d[22], "gunEquipped"), 1);
    EXPECT_EQ(farmer(d[32], "gunEquipped"), 2);
    EXPECT_EQ(farmer(d[42], "gunEquipped"), 1);
    // Left trigger: walk under the seed bin (at 112, 104), aim up at it and take a seed.
    d = run_script("seed",
                   "10 key_down W\n57 key_up W\n60 key_down A\n183 key_up A\n190 pad_axis righty -32768\n"
                   "200 pad_axis lefttrigger 32767\n202 pad_axis lefttrigger 0\n",
                   "--room room_farm --frames 210");
    EXPECT_EQ(farmer(d[195], "heldItem"), 0);
    EXPECT_EQ(farmer(d[205], "heldItem"), 1) << "x " << farmer(d[195], "x") << " y " << farmer(d[195], "y");
}

TEST(PadMapping, MenusAreWalkedWithTheDpadAndBLeavesButNeverQuits) {
    // From START GAME down to VIEW CREDITS, a presses it; b in the credits goes back; b in the menu
    // does nothing; then a on START GAME opens the letter, and a turns its page and heads outside.
    auto d = run_script("menus",
                        "10 pad_down dpdown\n11 pad_up dpdown\n20 pad_down a\n21 pad_up a\n"
                        "40 pad_down b\n41 pad_up b\n60 pad_down b\n61 pad_up b\n"
                        "70 pad_down dpup\n71 pad_up dpup\n80 pad_down a\n81 pad_up a\n"
                        "100 pad_down a\n101 pad_up a\n120 pad_down a\n121 pad_up a\n",
                        "--frames 130");
    ASSERT_EQ(d.size(), 130u) << "b in the main menu must not end the game";
    EXPECT_EQ(room_of(d[15]), "room_menu");
    EXPECT_EQ(room_of(d[25]), "room_credits");
    EXPECT_EQ(room_of(d[45]), "room_menu");
    EXPECT_EQ(room_of(d[65]), "room_menu");
    EXPECT_EQ(room_of(d[85]), "room_intro");
    EXPECT_EQ(room_of(d[105]), "room_intro1");
    EXPECT_EQ(room_of(d[125]), "room_farm");
}

} // namespace

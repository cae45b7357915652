// The Options screen and the walk of every screen's buttons without a mouse: the keyboard's arrows,
// W S, Enter and Space, the controller alone, Escape and b on the overlay, the highlight of the
// button under the pointer, and the question before a run is quit.
#include "audio/mixer.h"
#include "game/controls/bindings.h"
#include "game/flow/pause.h"
#include "game/menus/navigation.h"
#include "game/menus/options_screen.h"
#include "game/menus/overlay.h"
#include "game/settings/assists.h"
#include "platform/app.h"
#include "platform/control_map.h"
#include "platform/window.h"
#include "test_flow_fixture.h"

namespace {

class OptionsTest : public flowtest::GameTest {
  protected:
    void tap(int key) {
        press_key(key);
        step();
    }
    void pad_tap(int button) {
        rt::input_pad_down(button);
        step();
        rt::input_pad_up(button);
        step();
    }
    // The overlay's widget that says `text` (its widgets are made at the start of a step: a screen
    // just entered has them after its first).
    const Widget* widget(const std::string& text) {
        for (int tries = 0; tries < 2; ++tries) {
            for (const Widget& w : overlay_widgets())
                if (w.text == text) return &w;
            step();
        }
        return nullptr;
    }
    // Clicks the overlay's widget that says `text`.
    void click_widget(const std::string& text) {
        const Widget* w = widget(text);
        ASSERT_NE(w, nullptr) << text;
        const rt::Box b = w->box();
        click((b.l + b.r) / 2, (b.t + b.b) / 2);
    }
    // A physical press of a controller button, as the controller's events feed it.
    void pad_press(int button) {
        rt::control_pad_button(button, true, 1);
        step();
        rt::control_pad_button(button, false, 1);
        step();
    }
    // The cell of `action`'s control on `side` in the Controls section.
    rt::Box cell_of(Action a, rt::CaptureSide side) {
        const std::string label = rt::control_name(binding(a, side));
        std::vector<rt::Box> found;
        for (const Widget& w : overlay_widgets())
            if (w.look == WidgetLook::Cell) found.push_back(w.box());
        // Two cells a row, the keyboard's first, in the order of the actions.
        const std::size_t i = std::size_t(a) * 2 + (side == rt::CaptureSide::Pad ? 1 : 0);
        return i < found.size() ? found[i] : rt::Box{};
    }
    void pause_farm() {
        press_key(rt::vk_escape);
        step();
        ASSERT_TRUE(rt::world_paused());
    }
    void click_button(const std::string& text) {
        double bx = -1, by = -1;
        rt::with<obj_button>([&](obj_button& b) {
            if (b.buttonText == text) bx = b.x, by = b.y + 18;
        });
        ASSERT_GE(bx, 0) << text;
        click(bx, by);
    }
};

TEST_F(OptionsTest, TheKeyboardWalksTheMenuAndPressesTheSelection) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int room;        // where it ends
        bool options;    // with the Options screen open
        bool game_ended; // EXIT pressed
    } cases[] = {
        {"Enter presses the first button", {rt::vk_enter}, room_intro, false, false},
        {"the first arrow only shows the selection",
         {rt::vk_down, rt::vk_down, rt::vk_enter},
         room_credits,
         false,
         false},
        {"S and Space do the same", {'S', 'S', rt::vk_space}, room_credits, false, false},
        {"down, then up again",
         {rt::vk_down, rt::vk_down, rt::vk_down, 'W', rt::vk_enter},
         room_credits,
         false,
         false},
        {"the third is EXIT", {rt::vk_down, rt::vk_down, rt::vk_down, rt::vk_enter}, room_menu, false, true},
        {"down through the volume rows to OPTIONS",
         {rt::vk_down, rt::vk_down, rt::vk_down, rt::vk_down, rt::vk_down, rt::vk_down, rt::vk_enter},
         room_menu,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::world_shutdown();
        rt::input_reset();
        nav_reset();
        overlay_close();
        start(room_menu);
        bool running = true;
        for (int k : c.keys) tap(k);
        for (int i = 0; i < 3 && running; ++i) running = step();
        EXPECT_EQ(!running, c.game_ended);
        if (!c.game_ended) { EXPECT_EQ(rt::room(), c.room); }
        EXPECT_EQ(overlay_current() == Overlay::Options, c.options);
    }
}

TEST_F(OptionsTest, ADirectionHeldIntoAScreenMovesNothingUntilLetGo) {
    start(room_farm);
    rt::input_key_down(rt::vk_down); // walking down when the game is paused
    steps(5);
    pause_farm();
    steps(60); // long enough to repeat, were it a press made here
    EXPECT_EQ(rt::input_pointer_device(), rt::PointerDevice::Mouse) << "the pointer was not moved";
    rt::input_key_up(rt::vk_down);
    step();
    tap(rt::vk_down);
    EXPECT_EQ(rt::input_pointer_device(), rt::PointerDevice::Pad) << "a fresh press places it";
    EXPECT_TRUE(rt::world_paused());
}

TEST_F(OptionsTest, OverTheMenuItTakesEveryClickAndEscapeClosesIt) {
    start(room_menu);
    click_widget("OPTIONS");
    ASSERT_EQ(overlay_current(), Overlay::Options);
    click(480, 226); // where START GAME lies under the screen
    EXPECT_EQ(rt::room(), room_menu) << "the click stayed on the Options screen";
    EXPECT_EQ(overlay_current(), Overlay::Options);
    tap(rt::vk_escape);
    EXPECT_EQ(overlay_current(), Overlay::None);
    EXPECT_TRUE(step()) << "Escape closed the screen; it did not quit the game";
    EXPECT_EQ(rt::room(), room_menu);
}

TEST_F(OptionsTest, ItsVolumesAreTheMenusOwnInPercent) {
    start(room_menu);
    click_widget("OPTIONS");
    const Widget* music = widget("Music volume");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->value, "75%");
    // The plus right of the row.
    for (const Widget& w : overlay_widgets())
        if (w.look == WidgetLook::Plus && std::abs(w.y - music->y) < 1) click(w.x, w.y + 18);
    EXPECT_DOUBLE_EQ(global.volumeMusic, 0.8);
    EXPECT_EQ(widget("Music volume")->value, "80%");
    EXPECT_EQ(volume_percent(1.25), "125%");
    EXPECT_EQ(volume_percent(0), "0%");
    EXPECT_EQ(volume_percent(0.05 * 7), "35%"); // 0.35000000000000003
}

TEST_F(OptionsTest, TheControllerAloneOpensItTurnsAnAssistOffAndGoesBack) {
    start(room_menu);
    assists_set_all(assists_default());
    // Down from START GAME: VIEW CREDITS, EXIT, the two volume rows' minus, OPTIONS.
    for (int i = 0; i < 5; ++i) pad_tap(rt::pad_dpdown);
    pad_tap(rt::pad_a);
    step();
    ASSERT_EQ(overlay_current(), Overlay::Options);
    // The tabs: right to Assists, a; back left over the tabs (which only moves the selection),
    // then down to the first assist.
    for (int i = 0; i < 3; ++i) pad_tap(rt::pad_dpright);
    pad_tap(rt::pad_a);
    step();
    ASSERT_EQ(options_screen_tab(), OptionsTab::Assists);
    for (int i = 0; i < 3; ++i) pad_tap(rt::pad_dpleft);
    pad_tap(rt::pad_dpdown);
    pad_tap(rt::pad_a);
    step();
    EXPECT_FALSE(assist_on(Assist::HealthBar)) << "the first of the table";
    EXPECT_TRUE(assist_on(Assist::QuitConfirm)) << "only the one chosen";
    // The shoulders turn the sections.
    pad_tap(rt::pad_leftshoulder);
    EXPECT_EQ(options_screen_tab(), OptionsTab::Controls);
    pad_tap(rt::pad_b);
    step();
    EXPECT_EQ(overlay_current(), Overlay::None);
    EXPECT_EQ(rt::room(), room_menu) << "b leaves the Options screen, not the game";
}

TEST_F(OptionsTest, AControlIsRebuiltByPressingItsCellAndThenTheNewOne) {
    start(room_menu);
    rt::control_map_reset();
    bindings_set_all(bindings_default());
    click_widget("OPTIONS");
    click_widget("Controls");
    struct Case {
        const char* name;
        Action action;
        rt::CaptureSide side;
        std::function<void()> press; // the player's next control, as the window or controller feeds it
        rt::Control bound;           // what the action has afterwards
    } cases[] = {
        {"a key",
         Action::Jump,
         rt::CaptureSide::Keyboard,
         [] { rt::control_key(13 /* J */, 'J', true, 1), rt::control_key(13, 'J', false, 1); },
         {rt::Control::Scancode, 13}},
        {"a mouse button",
         Action::Fire,
         rt::CaptureSide::Keyboard,
         [] { rt::control_mouse(rt::mb_middle, true, 1), rt::control_mouse(rt::mb_middle, false, 1); },
         {rt::Control::Mouse, rt::mb_middle}},
        {"Escape gives up",
         Action::Use,
         rt::CaptureSide::Keyboard,
         [] { rt::control_key(41 /* Escape */, rt::vk_escape, true, 1); },
         {rt::Control::Mouse, rt::mb_right}},
        {"but is the pause's own",
         Action::Pause,
         rt::CaptureSide::Keyboard,
         [] { rt::control_key(41, rt::vk_escape, true, 1), rt::control_key(41, rt::vk_escape, false, 1); },
         {rt::Control::Scancode, 41}},
        {"a key as a recording holds it",
         Action::Slot1,
         rt::CaptureSide::Keyboard,
         [] {
             rt::InputEvent e;
             e.step = 1, e.kind = rt::InputEvent::RebindKey, e.a = 14 /* K */;
             rt::app_feed(e);
         },
         {rt::Control::Scancode, 14}},
        {"a controller's button",
         Action::Slot2,
         rt::CaptureSide::Pad,
         [] { rt::control_pad_button(rt::pad_y, true, 1), rt::control_pad_button(rt::pad_y, false, 1); },
         {rt::Control::PadButton, rt::pad_y}},
        {"back gives up",
         Action::Jump,
         rt::CaptureSide::Pad,
         [] {
             rt::control_pad_button(rt::pad_back, true, 1), rt::control_pad_button(rt::pad_back, false, 1);
         },
         {rt::Control::PadButton, rt::pad_a}},
        {"nothing for five seconds gives up",
         Action::NextWeapon,
         rt::CaptureSide::Pad,
         [] {},
         {rt::Control::PadButton, rt::pad_rightshoulder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::Box b = cell_of(c.action, c.side);
        click((b.l + b.r) / 2, (b.t + b.b) / 2);
        EXPECT_TRUE(rt::control_capturing());
        c.press();
        steps(301);
        EXPECT_FALSE(rt::control_capturing());
        EXPECT_EQ(binding(c.action, c.side), c.bound);
        EXPECT_EQ(overlay_current(), Overlay::Options) << "Escape only gave up waiting";
    }
    click_widget("Reset to defaults");
    EXPECT_EQ(bindings_now(), bindings_default());
}

TEST_F(OptionsTest, TheControllerAloneRebindsAControl) {
    start(room_menu);
    rt::control_map_reset();
    bindings_set_all(bindings_default());
    for (int i = 0; i < 5; ++i) pad_press(rt::pad_dpdown);
    pad_press(rt::pad_a); // OPTIONS
    step();
    pad_press(rt::pad_rightshoulder);
    pad_press(rt::pad_rightshoulder);
    ASSERT_EQ(options_screen_tab(), OptionsTab::Controls);
    // From the first tab down into the table: the first keyboard cell, then right to the
    // controller's, then down to Walk down's.
    pad_press(rt::pad_dpdown);
    pad_press(rt::pad_dpright);
    pad_press(rt::pad_dpdown);
    pad_press(rt::pad_a);
    ASSERT_TRUE(rt::control_capturing());
    pad_press(rt::pad_x);
    step();
    EXPECT_EQ(binding(Action::WalkDown, rt::CaptureSide::Pad),
              (rt::Control{rt::Control::PadButton, rt::pad_x}));
    pad_press(rt::pad_b);
    step();
    EXPECT_EQ(overlay_current(), Overlay::None);
    bindings_set_all(bindings_default());
}

TEST_F(OptionsTest, DesignedLookTurnsEveryAssistOffAndDefaultsBringThemBack) {
    start(room_menu);
    assists_set_all(assists_default());
    click_widget("OPTIONS");
    click_widget("Assists");
    click_widget("Designed look");
    EXPECT_TRUE(assists_all_off());
    click_widget("Default assists");
    for (std::size_t i = 0; i < kAssistCount; ++i)
        EXPECT_EQ(assist_on(Assist(i)), assist_info(Assist(i)).on) << i;
}

TEST_F(OptionsTest, ItOpensOverThePauseScreenAndClosesBackToIt) {
    start(room_farm);
    pause_farm();
    click_widget("Options");
    EXPECT_EQ(overlay_current(), Overlay::Options);
    click_widget("Display");
    const bool was = rt::window_get_fullscreen();
    click_widget("Full screen");
    EXPECT_NE(rt::window_get_fullscreen(), was);
    tap(rt::vk_escape);
    EXPECT_EQ(overlay_current(), Overlay::None);
    EXPECT_TRUE(rt::world_paused()) << "Escape left the Options screen, not the pause";
    tap(rt::vk_escape);
    EXPECT_FALSE(rt::world_paused());
}

TEST_F(OptionsTest, QuitToMenuAsksFirstWithTheAssist) {
    start(room_farm);
    assists_set_all(assists_default());
    pause_farm();
    click_button("Quit to menu");
    EXPECT_EQ(overlay_current(), Overlay::QuitQuestion);
    EXPECT_EQ(rt::room(), room_farm);
    tap(rt::vk_escape); // Escape answers "keep playing"
    EXPECT_EQ(overlay_current(), Overlay::None);
    EXPECT_TRUE(rt::world_paused());
    click_button("Quit to menu");
    click_widget("Keep playing");
    EXPECT_EQ(rt::room(), room_farm);
    click_button("Quit to menu");
    click_widget("Quit to menu");
    step();
    EXPECT_EQ(rt::room(), room_menu);
    assist_set(Assist::QuitConfirm, false);
    rt::room_goto(room_farm);
    steps(2);
    pause_farm();
    click_button("Quit to menu");
    step();
    EXPECT_EQ(rt::room(), room_menu) << "without the assist it quits at once, as designed";
}

TEST_F(OptionsTest, TheButtonUnderThePointerGetsAnEdgeAndATickOnlyWithTheAssist) {
    canvas_open();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        rt::world_shutdown();
        start(room_menu);
        assist_set(Assist::ButtonHighlight, on);
        rt::input_mouse_move(20, 20);
        steps(30);
        const int ticks = rt::audio_voice_count();
        rt::input_mouse_move(480, 226); // onto START GAME
        step();
        EXPECT_EQ(rt::audio_is_playing(snd_tick), on);
        EXPECT_EQ(rt::audio_voice_count() > ticks, on);
        // The edge lies two pixels outside the button's 160 x 36 box (x 400-559, y 208-243).
        const auto px = pixels();
        const uint32_t edge = px[std::size_t(226) * 960 + 398];
        EXPECT_EQ(edge == 0xff36f2fbu, on) << std::hex << edge;
    }
}

} // namespace

// Input latching and the scripted-input and command-line parsers.
#include <gtest/gtest.h>

#include "input/input.h"
#include "input/script.h"
#include "platform/options.h"
#include "platform/window.h"

#include <SDL2/SDL.h>

TEST(Input, PressedLastsOneStepAndClearHidesTheButtonUntilPressedAgain) {
    // Input state is shared by the process, so keys left down by another test are dropped first.
    rt::input_reset();
    rt::input_key_down('W');
    // Events are gathered as they arrive, and the questions below are answered from what this call
    // latches, so each group of events needs a step before it is checked.
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check('W'));
    EXPECT_TRUE(rt::keyboard_check_pressed('W'));
    // A step with no new events: the key is still held, but its press is over.
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check('W'));
    EXPECT_FALSE(rt::keyboard_check_pressed('W'));
    rt::input_mouse_down(rt::mb_left);
    rt::input_begin_step();
    EXPECT_TRUE(rt::mouse_check_button_pressed(rt::mb_left));
    // Clearing works at once, without waiting for the next step, and hides both the press and the
    // hold.
    rt::mouse_clear(rt::mb_left);
    EXPECT_FALSE(rt::mouse_check_button_pressed(rt::mb_left));
    EXPECT_FALSE(rt::mouse_check_button(rt::mb_left));
    rt::input_begin_step();
    EXPECT_FALSE(rt::mouse_check_button(rt::mb_left)); // still held, but cleared
    // Release and new press arrive within one step, and that is enough to end the clear.
    rt::input_mouse_up(rt::mb_left);
    rt::input_mouse_down(rt::mb_left);
    rt::input_begin_step();
    EXPECT_TRUE(rt::mouse_check_button(rt::mb_left));
    // A tap between two steps still counts as pressed once.
    rt::input_key_down(rt::vk_space);
    // The key is up again before any step has seen it down, so the press has to be remembered
    // apart from the held state or a quick tap would be lost.
    rt::input_key_up(rt::vk_space);
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check_pressed(rt::vk_space));
}

// The latch only revisits keys that changed; every answer must still end on the following step.
TEST(Input, KeyReleasesClearsAndAnyKeyEachLastTheirStep) {
    rt::input_reset();
    rt::input_begin_step();
    rt::input_key_down('A');
    // Two keys, so that one can be cleared while the other keeps vk_anykey true.
    rt::input_key_down('D');
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check(rt::vk_anykey));
    EXPECT_TRUE(rt::keyboard_check_pressed(rt::vk_anykey));
    rt::keyboard_clear('A');
    // No event arrives before this step, yet two answers must change: the presses end, and A must
    // not come back although it is physically still down.
    rt::input_begin_step();
    EXPECT_FALSE(rt::keyboard_check('A')); // still down, but cleared
    EXPECT_TRUE(rt::keyboard_check('D'));
    EXPECT_FALSE(rt::keyboard_check_pressed(rt::vk_anykey));
    // D alone carries this, as A is cleared.
    EXPECT_TRUE(rt::keyboard_check(rt::vk_anykey));
    rt::input_key_up('A'); // a cleared key's release is not reported
    rt::input_key_up('D');
    rt::input_begin_step();
    EXPECT_FALSE(rt::keyboard_check_released('A'));
    // Both keys went up in the same step, but D was still visible to the game and so its release
    // is reported.
    EXPECT_TRUE(rt::keyboard_check_released('D'));
    EXPECT_FALSE(rt::keyboard_check(rt::vk_anykey));
    // Nothing changed since the last step, so the release has to be taken back here or D would
    // count as released again.
    rt::input_begin_step();
    EXPECT_FALSE(rt::keyboard_check_released('D'));
    rt::input_key_down('A'); // pressed again, the clear is over
    rt::input_begin_step();
    EXPECT_TRUE(rt::keyboard_check('A'));
    EXPECT_TRUE(rt::keyboard_check_pressed('A'));
    // The second argument is the room in the array; the result is how many keys were pressed in
    // this step, so it falls to 0 on the next one while A is still held.
    int keys[4];
    EXPECT_EQ(rt::input_pressed_keys(keys, 4), 1);
    rt::input_begin_step();
    EXPECT_FALSE(rt::keyboard_check_pressed('A'));
    EXPECT_EQ(rt::input_pressed_keys(keys, 4), 0);
}

TEST(InputScript, ParsesEventsAndRoundTrips) {
    // Six lines give four events: the seed goes into its own field, and the comment line is
    // skipped, as is the comment that follows key_up.
    rt::InputScript s;
    std::string err;
    ASSERT_TRUE(
        rt::parse_input_script("seed 42\n# walk\n1 key_down W\n1 mouse_move 10.5 20\n3 mouse_down right\n"
                               "4 key_up W # done\n",
                               "in.txt", s, err))
        << err;
    EXPECT_TRUE(s.has_seed);
    EXPECT_EQ(s.seed, 42u);
    ASSERT_EQ(s.events.size(), 4u);
    // The third event is the mouse_down, whose button name has become the button code.
    EXPECT_EQ(s.events[2].a, rt::mb_right);
    // Each event is written out and parsed alone, which also shows that a line needs no line break
    // at its end and that a script may begin at a later step, such as 3 or 4.
    for (const auto& e : s.events) {
        rt::InputScript again;
        ASSERT_TRUE(rt::parse_input_script(rt::format_input_event(e), "x", again, err)) << err;
        EXPECT_EQ(again.events[0].kind, e.kind);
        EXPECT_EQ(again.events[0].a, e.a);
        EXPECT_EQ(again.events[0].x, e.x);
    }
}

TEST(InputScript, RefusesBadLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 key_down Q9\n", "in.txt:1: unknown key"},
        {"\n0 key_down W\n", "in.txt:2: expected a step number"},
        {"-5 key_down W\n", "in.txt:1: expected a step number"},
        {"99999999999999999999999 key_down W\n", "in.txt:1: expected a step number"},
        {"1 mouse_move 1\n", "in.txt:1: expected `mouse_move X Y`"},
        {"1 mouse_move nan 3\n", "in.txt:1: expected `mouse_move X Y`"},
        {"1 mouse_down thumb\n", "in.txt:1: unknown button"},
        {"5 key_down W\n2 key_up W\n", "in.txt:2: steps must not go backwards"},
        {"1 dance\n", "in.txt:1: unknown action"},
        {"1 key_down \x01\xff\n", "in.txt:1: unknown key"},
        {"seed x\n", "in.txt:1: expected `seed N`"},
        {"1 pad_down z\n", "in.txt:1: unknown controller button `z`"},
        {"1 pad_down A\n", "in.txt:1: unknown controller button"}, // SDL's names are lower case
        {"1 pad_up\n", "in.txt:1: expected `pad_up BUTTON`"},
        {"1 pad_axis leftz 5\n", "in.txt:1: unknown controller axis"},
        {"1 pad_axis leftx 32768\n", "in.txt:1: controller axis value `32768`"},
        {"1 pad_axis leftx -32769\n", "in.txt:1: controller axis value"},
        {"1 pad_axis leftx 0.5\n", "in.txt:1: controller axis value"},
        {"1 pad_axis leftx\n", "in.txt:1: expected `pad_axis AXIS VALUE`"},
        {"1 focus_lost now\n", "in.txt:1: expected `focus_lost` alone"},
        {"1 key_down up\n", "in.txt:1: unknown key"},
        {"1 rebind_key Shift\n", "in.txt:1: unknown key `Shift` (SDL's name"},
        {"1 rebind_key scancode_512\n", "in.txt:1: unknown key `scancode_512`"},
        {"1 rebind_key scancode_\n", "in.txt:1: unknown key"},
        {"1 rebind_key Left Shift\n", "in.txt:1: expected `rebind_key KEY`"}, // its space written as _
        {"1 rebind_key\n", "in.txt:1: expected `rebind_key KEY`"},
        {"1 rebind_mouse thumb\n", "in.txt:1: unknown button `thumb`"},
        {"1 rebind_pad leftx\n", "in.txt:1: unknown controller button `leftx`"}, // a stick binds nothing
        {"1 rebind_pad X\n", "in.txt:1: unknown controller button `X`"},
    };
    for (const auto& c : cases) {
        // A fresh script for each text, so that the steps of one case cannot make the next one go
        // backwards.
        rt::InputScript s;
        std::string err;
        EXPECT_FALSE(rt::parse_input_script(c.text, "in.txt", s, err)) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    rt::InputScript s;
    std::string err;
    // A word far longer than any key name has to be refused like any other unknown one, without
    // overrunning anything.
    EXPECT_FALSE(rt::parse_input_script("1 key_down " + std::string(5000, 'A') + "\n", "in.txt", s, err));
}

TEST(Options, ParsesAndRefusesClearly) {
    // The arguments are taken by value because argv needs writable characters. The pointers stay
    // valid through the call, as the strings live until the lambda returns.
    auto parse = [](std::vector<std::string> args, rt::Options& o, std::string& err) {
        std::vector<char*> argv{const_cast<char*>("nightacre")};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr); // argv[argc] is null, as in every program's (the BSD getopt reads it)
        // The count leaves out the closing null: {"--frames"} makes three entries in argv, and 2
        // is passed.
        return rt::parse_options(int(argv.size()) - 1, argv.data(), o, err);
    };
    rt::Options o;
    std::string err;
    // A --screenshot-at belongs to the --screenshot before it: a.png gets step 100, and b.png,
    // with none after it, keeps -1.
    ASSERT_TRUE(parse({"--headless", "--frames", "120", "--screenshot", "a.png", "--screenshot-at", "100",
                       "--screenshot", "b.png", "--seed", "0", "--room", "room_farm", "--scale", "integer"},
                      o, err));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].second, 100);
    EXPECT_EQ(o.screenshots[1].second, -1);
    // Seed 0 is a valid choice, so whether one was given is kept in a flag and cannot be read from
    // the number.
    EXPECT_TRUE(o.seed_set);
    EXPECT_EQ(o.scale, "integer");
    EXPECT_TRUE(rt::Options{}.scale.empty()); // no --scale: the player's setting holds
    // Missing values, text or exponents where a whole number belongs, zero and negative frame
    // counts, an empty room and an unknown scale are all refused. So is --screenshot-at with no
    // screenshot before it to apply to.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                                              {"--frames", "abc"},
                                                                              {"--frames", "0"},
                                                                              {"--frames", "-3"},
                                                                              {"--bogus"},
                                                                              {"--screenshot-at", "5"},
                                                                              {"--dump-every", "1e3"},
                                                                              {"--room", ""},
                                                                              {"--scale", "Sharp"},
                                                                              {"--scale"}}) {
        rt::Options b;
        // Refusal means a false result together with a message for the player.
        EXPECT_FALSE(parse(bad, b, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
}

TEST(Options, FollowTheGnuConventions) {
    auto parse = [](std::vector<std::string> args, rt::Options& o, std::string& err) {
        std::vector<char*> argv{const_cast<char*>("nightacre")};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return rt::parse_options(int(argv.size()) - 1, argv.data(), o, err);
    };
    // A value joined with = or given as the next word, unambiguous abbreviations, and -- ending the
    // options (with nothing after it: the game takes no other arguments).
    rt::Options o;
    std::string err;
    // --head can only be --headless and is accepted, while --s further down fits four options and
    // is refused with their names. The closing -- is fine as long as nothing follows it.
    ASSERT_TRUE(parse({"--seed=5", "--frames", "7", "--room=room_farm", "--screenshot=a.png",
                       "--screenshot-at=3", "--head", "--"},
                      o, err))
        << err;
    EXPECT_TRUE(o.seed_set);
    EXPECT_EQ(o.seed, 5u);
    EXPECT_EQ(o.frames, 7);
    EXPECT_EQ(o.room, "room_farm");
    ASSERT_EQ(o.screenshots.size(), 1u);
    // The joined form pairs up just as separate words do: step 3 goes to the a.png before it.
    EXPECT_EQ(o.screenshots[0], (std::pair<std::string, long long>{"a.png", 3}));
    EXPECT_TRUE(o.headless);
    const struct {
        std::vector<std::string> args;
        // Part of the expected error. An empty value after = is told apart from a missing one:
        // --seed= is not a whole number, while --seed alone needs a value.
        const char* message;
    } refused[] = {
        {{"--", "--headless"}, "unexpected argument `--headless`"},
        {{"stray"}, "unexpected argument `stray`"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--s", "1"}, "`--s` is ambiguous: --seed, --screenshot, --screenshot-at, --scale"},
        {{"--seed="}, "option --seed: `` is not a whole number"},
        {{"--room="}, "option --room needs a non-empty value"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--nonsense=1"}, "unknown option `--nonsense=1`"},
        {{"-q"}, "unknown option `-q`"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[0]);
        rt::Options b;
        // Emptied each time, so the text found below must come from this case and not from the one
        // before.
        err.clear();
        EXPECT_FALSE(parse(c.args, b, err));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // A parse after a refused one starts afresh.
    rt::Options again;
    // getopt keeps its place in variables shared by the process, and the refused parses above
    // stopped partway. Without a reset in parse_options this call could begin at the wrong word.
    EXPECT_TRUE(parse({"--frames=2"}, again, err)) << err;
    EXPECT_EQ(again.frames, 2);
}

TEST(InputScript, ControllerFocusAndArrowLinesRoundTrip) {
    // Written exactly as the formatter writes it, with single spaces and no comments, because the
    // whole text is compared at the end. The two axis values are the ends of the allowed range.
    const std::string text = "1 pad_down a\n1 pad_down dpright\n2 pad_axis righttrigger 32767\n"
                             "2 pad_axis leftx -32768\n3 pad_up start\n4 focus_lost\n5 focus_gained\n"
                             "6 key_down LEFT\n6 key_down UP\n7 key_up DOWN\n7 key_up RIGHT\n";
    rt::InputScript s;
    std::string err;
    ASSERT_TRUE(rt::parse_input_script(text, "in.txt", s, err)) << err;
    ASSERT_EQ(s.events.size(), 11u);
    // Indices follow the lines from 0: 1 is the dpright press, 3 the leftx axis and 7 the LEFT
    // key. For an axis line the position is held in value, not in a.
    EXPECT_EQ(s.events[1].a, rt::pad_dpright);
    EXPECT_EQ(s.events[3].value, -32768);
    EXPECT_EQ(s.events[7].a, rt::vk_left);
    std::string again;
    // The formatter leaves off the line break, so it is added here.
    for (const auto& e : s.events) again += rt::format_input_event(e) + "\n";
    // Comparing the text covers the steps, the actions and every name at once, beyond the few
    // fields checked above.
    EXPECT_EQ(again, text);
}

TEST(Keyboard, LettersDigitsAndArrowsGoByWhereTheKeySits) {
    struct Case {
        // Letters and digits are decided by this field: the place of W gives 'W' even where the
        // layout prints Z, so walking keys stay together under the hand on any layout.
        SDL_Scancode where;
        SDL_Keycode says; // what the layout prints on it
        // The code the game uses, or -1 for a key that has none, such as F5. The keypad's Enter
        // gives the same vk_enter that the game knows.
        int code;
    } cases[] = {
        {SDL_SCANCODE_W, SDLK_z, 'W'}, // AZERTY: Z sits where W does
        {SDL_SCANCODE_A, SDLK_q, 'A'}, // AZERTY: Q sits where A does
        {SDL_SCANCODE_Q, SDLK_a, 'Q'},
        {SDL_SCANCODE_Y, SDLK_z, 'Y'},         // QWERTZ
        {SDL_SCANCODE_S, SDLK_o, 'S'},         // Dvorak: O sits where S does
        {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'}, // AZERTY's number row
        {SDL_SCANCODE_0, SDLK_0, '0'},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, rt::vk_left},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, rt::vk_down},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, rt::vk_escape},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, rt::vk_space},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, rt::vk_enter},
        {SDL_SCANCODE_F5, SDLK_F5, -1},
    };
    for (const Case& c : cases) {
        // Zeroed first, so the modifiers and the unused field hold nothing by chance; the place
        // and the printed key are then set separately, to disagree where the case wants it.
        SDL_Keysym k{};
        k.scancode = c.where;
        k.sym = c.says;
        EXPECT_EQ(rt::window_key_code(k), c.code) << SDL_GetScancodeName(c.where);
    }
}

// The press that completes a rebinding names the key by where it sits, as SDL names the place (any
// case, spaces written as _), or by SDL's number where no one word names it.
TEST(InputScript, RebindingPressesRoundTripByTheKeysPlace) {
    struct Case {
        const char* line;
        // rebind_pad leads to two kinds: a button such as x is a RebindPad, a trigger such as
        // righttrigger a RebindTrigger.
        rt::InputEvent::Kind kind;
        // For keys this is SDL's scancode, not the game's key code, so left and right Shift, or
        // Return and the keypad's Enter, can be told apart.
        int a;
        // Several spellings can be read but one is written: left_shift comes back as Left_Shift,
        // and scancode_13 as J, since 13 is the number of J's place. The number stays where the
        // name could not be read back.
        const char* written; // what a recording writes for it
    } cases[] = {
        {"1 rebind_key J", rt::InputEvent::RebindKey, SDL_SCANCODE_J, "1 rebind_key J"},
        {"1 rebind_key left_shift", rt::InputEvent::RebindKey, SDL_SCANCODE_LSHIFT,
         "1 rebind_key Left_Shift"},
        {"1 rebind_key Keypad_Enter", rt::InputEvent::RebindKey, SDL_SCANCODE_KP_ENTER,
         "1 rebind_key Keypad_Enter"},
        {"1 rebind_key scancode_13", rt::InputEvent::RebindKey, SDL_SCANCODE_J, "1 rebind_key J"},
        {"1 rebind_key Return", rt::InputEvent::RebindKey, SDL_SCANCODE_RETURN, "1 rebind_key Return"},
        // Named "#", which starts a comment, and "Return", which the Enter key's is.
        {"1 rebind_key scancode_50", rt::InputEvent::RebindKey, SDL_SCANCODE_NONUSHASH,
         "1 rebind_key scancode_50"},
        {"1 rebind_key scancode_158", rt::InputEvent::RebindKey, SDL_SCANCODE_RETURN2,
         "1 rebind_key scancode_158"},
        {"1 rebind_key scancode_0", rt::InputEvent::RebindKey, 0,
         "1 rebind_key scancode_0"}, // a key SDL cannot name
        {"2 rebind_mouse middle", rt::InputEvent::RebindMouse, rt::mb_middle, "2 rebind_mouse middle"},
        {"3 rebind_pad x", rt::InputEvent::RebindPad, rt::pad_x, "3 rebind_pad x"},
        {"3 rebind_pad righttrigger", rt::InputEvent::RebindTrigger, rt::pad_righttrigger,
         "3 rebind_pad righttrigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::InputScript s;
        std::string err;
        ASSERT_TRUE(rt::parse_input_script(std::string(c.line) + "\n", "in.txt", s, err)) << err;
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0].kind, c.kind);
        EXPECT_EQ(s.events[0].a, c.a);
        // Compared with the written form and not with the line read, as the two may differ in
        // spelling.
        EXPECT_EQ(rt::format_input_event(s.events[0]), c.written);
    }
    // Every key SDL can report reads back as itself from one word a line can hold.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        // Going through every number also covers places SDL has no name for, which need the
        // numbered form.
        const std::string name = rt::scancode_name(sc);
        // No two places may share a name, or one of them would read back as the other and a
        // recorded rebinding would change its key.
        EXPECT_EQ(rt::scancode_from_name(name), sc) << name;
        // A space or tab would split the name into two words and # would cut it off as a comment,
        // so none of them may appear.
        EXPECT_EQ(name.find_first_of(" \t#"), std::string::npos) << name;
    }
}

// The text parsers fed hostile and seeded random input: every refusal names the file and a line
// that exists, every acceptance holds only sane values, and nothing crashes or hangs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "input/input.h"
#include "input/script.h"
#include "platform/options.h"
#include "world/world.h"

namespace {

// Number of lines std::getline sees in `text`.
long long line_count(const std::string& text) {
    // A last line without a newline still counts: "a\nb" has one newline plus the unfinished line,
    // so 2, while "a\n" gives 1 and an empty text gives 0.
    long long n = 0;
    for (char c : text) n += c == '\n';
    return n + (!text.empty() && text.back() != '\n');
}

// `file:N: message` with 1 <= N <= the text's line count.
void expect_line_error(const std::string& error, const std::string& file, const std::string& text) {
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. A failed ASSERT here leaves only this helper, which is why the callers look at
    // HasFailure() afterwards.
    ASSERT_EQ(error.rfind(file + ":", 0), 0u) << error;
    // p is the first digit and q the colon after the number. For "fuzz.txt:3: bad" the file name
    // has 8 characters, so p is 9, q is 10 and the text between them is "3".
    std::size_t p = file.size() + 1, q = error.find(':', p);
    ASSERT_NE(q, std::string::npos) << error;
    long long line = std::stoll(error.substr(p, q - p));
    EXPECT_GE(line, 1) << error;
    EXPECT_LE(line, std::max(1LL, line_count(text))) << error;
    // q + 2 steps over the colon and the space. "fuzz.txt:3: " has 12 characters and q is 10, so
    // it fails: at least one character of message is needed.
    EXPECT_GT(error.size(), q + 2) << "no message after the line number: " << error;
}

// Words the generators draw from: the formats' own vocabulary, hostile numbers and raw bytes.
const std::vector<std::string>& words() {
    // Built on the first call and then shared by reference, so drawing a word in a loop copies no
    // list. The entries holding a NUL give their length, since a plain literal would end at it.
    // Adding or removing an entry changes what every fixed seed generates, because words are
    // picked modulo the list's size.
    static const std::vector<std::string> w = {
        "1",
        "2",
        "60",
        "0",
        "-1",
        "-999999999999",
        "1000000000000",
        "1000000000001",
        "99999999999999999999",
        "9223372036854775807",
        "9223372036854775808",
        "0x10",
        "1e3",
        "1.5",
        "nan",
        "inf",
        "-inf",
        "1e308",
        "1e-320",
        "999999999.9",
        "+7",
        "",
        "key_down",
        "key_up",
        "mouse_move",
        "mouse_down",
        "mouse_up",
        "pad_down",
        "pad_up",
        "pad_axis",
        "focus_lost",
        "focus_gained",
        "rebind_key",
        "rebind_mouse",
        "rebind_pad",
        "Left_Shift",
        "Keypad_#",
        "scancode_50",
        "scancode_512",
        "Space",
        "a",
        "start",
        "dpleft",
        "leftx",
        "righttrigger",
        "32767",
        "-32768",
        "40000",
        "UP",
        "RIGHT",
        "seed",
        "W",
        "A",
        "ESCAPE",
        "SPACE",
        "ENTER",
        "Z",
        "9",
        "left",
        "right",
        "middle",
        "w",
        "F11",
        "#",
        "# comment",
        std::string("\0", 1),
        std::string("W\0", 2),
        "\xff\xfe",
        "\x80",
        "\t",
        "\r",
        "size",
        "end",
        "speed",
        "colour",
        "layer",
        "instance",
        "Instances",
        "Control",
        "obj_setup",
        "obj_data",
        "spr_crate",
        "room_farm",
        "960",
        "512",
        "-100",
    };
    return w;
}

// Source of all the random input here. Every draw advances the one engine, so a failing input
// comes back when the test runs again with its seed, but an extra draw anywhere shifts everything
// generated after it.
struct Gen {
    std::mt19937_64 rng;
    explicit Gen(std::uint64_t seed) : rng(seed) {}
    // Gives 0 to n - 1. n must not be zero, as the remainder would then be undefined.
    std::size_t below(std::size_t n) { return std::size_t(rng() % n); }
    std::string bytes(std::size_t n) {
        std::string s(n, '\0');
        // Keeps the low 8 bits of each draw, so NULs, newlines and bytes above 127 all turn up.
        for (auto& c : s) c = char(rng() & 0xFF);
        return s;
    }
    // A text of lines of words, with now and then raw bytes, an overlong line or a lost newline.
    std::string text() {
        std::string t;
        // 0 to 11 lines, so now and then the text is completely empty.
        std::size_t lines = below(12);
        for (std::size_t l = 0; l < lines; ++l) {
            switch (below(20)) {
            case 0:
                t += bytes(below(64));
                break;
            case 1:
                // 4000 to 4199 copies of one digit, which tries the length of a line and the size
                // of a number together.
                t += std::string(4000 + below(200), char('0' + below(10)));
                break;
            default:
                // 0 to 5 words. Each is followed by a separator, so the empty word leaves two
                // separators in a row and a line can end in blanks.
                for (std::size_t k = 0, n = below(6); k < n; ++k) {
                    t += words()[below(words().size())];
                    t += below(8) ? " " : "\t";
                }
            }
            // One time in 30 the line end is left out, which runs this line into the next or
            // leaves the last one unfinished. One in ten of the others is a Windows line end.
            if (below(30)) t += below(10) ? "\n" : "\r\n";
        }
        return t;
    }
    // A valid text with a few bytes flipped, inserted or deleted.
    std::string mutate(std::string t) {
        // Makes 1 to 4 edits. The emptiness check is repeated before each one because an erase can
        // remove the last character, and below(0) must not be called.
        for (std::size_t k = 0, n = 1 + below(4); k < n && !t.empty(); ++k) {
            std::size_t at = below(t.size());
            switch (below(3)) {
            case 0:
                t[at] = char(rng() & 0xFF);
                break;
            case 1:
                // at is below the size, so the new byte lands before an existing character and
                // never after the last.
                t.insert(at, 1, char(rng() & 0xFF));
                break;
            default:
                // Asks for 1 to 4 characters; erase stops at the end of the string when fewer
                // remain.
                t.erase(at, 1 + below(4));
            }
        }
        return t;
    }
};

const char* kValidScript = "seed 5\n1 key_down W\n1 mouse_move 100 200.5\n2 mouse_down left\n"
                           "30 mouse_up left # done\n30 key_up W\n\n31 key_down ESCAPE\n";

// ---- input scripts ------------------------------------------------------------------------------

void check_accepted(const rt::InputScript& s) {
    // Steps start at 1 and may repeat but not fall: 1, 1, 2 passes, 10 followed by 5 does not. The
    // switch has no default, so a new event kind has only its step checked until it gets a case of
    // its own.
    long long last = 1;
    for (const auto& e : s.events) {
        EXPECT_GE(e.step, last);
        last = e.step;
        switch (e.kind) {
        case rt::InputEvent::KeyDown:
        case rt::InputEvent::KeyUp:
            EXPECT_FALSE(rt::key_name(e.a).empty()) << e.a;
            break;
        case rt::InputEvent::MouseDown:
        case rt::InputEvent::MouseUp:
            EXPECT_TRUE(e.a == rt::mb_left || e.a == rt::mb_right || e.a == rt::mb_middle) << e.a;
            break;
        case rt::InputEvent::MouseMove:
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << e.x << " " << e.y;
            // Being finite is not enough: 1e308 is finite but must be refused, while 999999999.9
            // from the word list is just inside the bound.
            EXPECT_LT(std::fabs(e.x), 1e9);
            EXPECT_LT(std::fabs(e.y), 1e9);
            break;
        case rt::InputEvent::PadDown:
        case rt::InputEvent::PadUp:
            EXPECT_TRUE(e.a >= 0 && e.a < rt::kPadButtons) << e.a;
            break;
        case rt::InputEvent::PadAxis:
            EXPECT_TRUE(e.a >= 0 && e.a < rt::kPadAxes) << e.a;
            // The range of a signed 16-bit value, both ends included; the word list has both ends
            // and 40000 beyond them.
            EXPECT_TRUE(e.value >= -32768 && e.value <= 32767) << e.value;
            break;
        case rt::InputEvent::FocusLost:
        case rt::InputEvent::FocusGained:
            break;
        case rt::InputEvent::RebindKey:
            // The code must survive the trip to its name and back, which also rules out codes that
            // have no name of their own.
            EXPECT_EQ(rt::scancode_from_name(rt::scancode_name(e.a)), e.a) << e.a;
            break;
        case rt::InputEvent::RebindMouse:
            EXPECT_TRUE(e.a == rt::mb_left || e.a == rt::mb_right || e.a == rt::mb_middle) << e.a;
            break;
        case rt::InputEvent::RebindPad:
            EXPECT_TRUE(e.a >= 0 && e.a < rt::kPadButtons) << e.a;
            break;
        case rt::InputEvent::RebindTrigger:
            EXPECT_TRUE(e.a == rt::pad_lefttrigger || e.a == rt::pad_righttrigger) << e.a;
            break;
        }
    }
}

TEST(InputScriptFuzz, HostileLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        std::string text;
        long long line;
        std::string says;
    } cases[] = {
        {"1 key_down W\n2 key_up W\n" + std::string(5000, 'x') + "\n", 3, "too long"},
        {"99999999999999999999 key_down W\n", 1, "step number"},
        {"9223372036854775808 key_down W\n", 1, "step number"},
        {"-5 key_down W\n", 1, "step number"},
        {"0 key_down W\n", 1, "step number"},
        {"1e3 key_down W\n", 1, "step number"},
        {"10 key_down W\n5 key_up W\n", 2, "backwards"},
        {std::string("1 key_down W\0\n", 14), 1, "unknown key"},
        {std::string("1 key_down W\n\0\0\0\n", 17), 2, "step number"},
        {"1 key_down W\n2 \xff\xfe\x80\n", 2, "unknown action"},
        {"1 mouse_move 1e400 0\n", 1, "mouse_move"},
        {"1 mouse_move nan 5\n", 1, "mouse_move"},
        {"1 mouse_move 5 inf\n", 1, "mouse_move"},
        {"1 mouse_move 1e308 5\n", 1, "mouse_move"},
        {"1 mouse_move 5\n", 1, "mouse_move"},
        {"1 mouse_down 7\n", 1, "unknown button"},
        {"1 key_down\n", 1, "key_down"},
        {"1\n", 1, "missing action"},
        {"seed -1\n", 1, "seed"},
        {"seed 99999999999999999999999\n", 1, "seed"},
        {"seed\n", 1, "seed"},
        {"\n\n\n\n7 key_down F11\n", 5, "unknown key"},
        {"1 key_down W\r\n2 jump\r\n", 2, "unknown action"},
    };
    for (const auto& c : cases) {
        rt::InputScript s;
        std::string error;
        EXPECT_FALSE(rt::parse_input_script(c.text, "in.txt", s, error)) << c.text;
        EXPECT_EQ(error.rfind("in.txt:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(InputScriptFuzz, WindowsLineEndsAndLongScriptsAreFine) {
    std::string text;
    // Odd steps press the key and even steps release it, one event per line, so the event count
    // must equal the line count. Each line ends in "\r\n", and the "\r" must not become part of
    // the key's name.
    for (int i = 1; i <= 200000; ++i)
        text += std::to_string(i) + (i % 2 ? " key_down A\r\n" : " key_up A\r\n");
    rt::InputScript s;
    std::string error;
    ASSERT_TRUE(rt::parse_input_script(text, "long.txt", s, error)) << error;
    EXPECT_EQ(s.events.size(), 200000u);
}

// A recorded session replays exactly only if every event survives writing and reading back.
TEST(InputScriptFuzz, FormattedEventsReadBackExactly) {
    Gen g(99);
    for (int i = 0; i < 2000; ++i) {
        rt::InputEvent e;
        e.step = 1 + static_cast<long long>(g.below(1000000));
        e.kind = rt::InputEvent::MouseMove;
        // Runs from -140,000,000 to about 145,714,286, inside the parser's 1e9 bound. Dividing by
        // 7 gives fractions that need nearly all of a double's digits.
        e.x = double(g.rng() % 2000000000) / 7.0 - 1.4e8;
        // Divides by a power of two up to 2^39, so non-zero values go down to about 1.8e-12 and
        // very small numbers are written and read as well.
        e.y = std::ldexp(double(g.rng() % 1000000), -int(g.below(40)));
        std::string line = rt::format_input_event(e);
        rt::InputScript s;
        std::string error;
        ASSERT_TRUE(rt::parse_input_script(line + "\n", "rec.txt", s, error)) << error;
        ASSERT_EQ(s.events.size(), 1u);
        // Compares the doubles exactly, without a tolerance: a writer that rounded to a few
        // decimals would fail here.
        ASSERT_EQ(s.events[0].x, e.x) << line;
        ASSERT_EQ(s.events[0].y, e.y) << line;
        ASSERT_EQ(s.events[0].step, e.step) << line;
    }
}

TEST(InputScriptFuzz, RandomTextsAreAcceptedSanelyOrRefusedWithALine) {
    Gen g(20240611);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds use free text, which is mostly nonsense; even rounds damage a valid script
        // slightly, which gets further into the parser.
        std::string text = i % 2 ? g.text() : g.mutate(kValidScript);
        rt::InputScript s;
        std::string error;
        if (rt::parse_input_script(text, "fuzz.txt", s, error)) {
            ++accepted;
            check_accepted(s);
            // What was accepted reads back to the same events.
            std::string again;
            // Only the events are written out, not the seed line. A script without events gives an
            // empty text, which must be accepted too.
            for (const auto& e : s.events) again += rt::format_input_event(e) + "\n";
            rt::InputScript s2;
            ASSERT_TRUE(rt::parse_input_script(again, "again.txt", s2, error)) << error;
            ASSERT_EQ(s2.events.size(), s.events.size());
        } else {
            expect_line_error(error, "fuzz.txt", text);
        }
        // Catches failures from the helpers as well, and stops at the first bad input so that the
        // report shows just that one.
        if (HasFailure()) FAIL() << "input was:\n" << text;
    }
    EXPECT_GT(accepted, 100); // the generator reaches the accepting paths too
}

// ---- command line -------------------------------------------------------------------------------

const std::vector<std::string>& option_words() {
    static const std::vector<std::string> w = {
        "--headless",
        "--windowed",
        "--frames",
        "--seed",
        "--room",
        "--input",
        "--record",
        "--dump",
        "--dump-every",
        "--screenshot",
        "--screenshot-at",
        "--audio-out",
        "--play-sound",
        "--asset-sheet",
        "--autoplay",
        "--data-dir",
        "--help",
        "-h",
        "--version",
        "--",
        "-",
        "--frames=5",
        "--bogus",
        "-x",
    };
    return w;
}

TEST(CommandLineFuzz, RandomArgumentListsAreAcceptedSanelyOrRefusedNamingAnArgument) {
    Gen g(77);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        // Stands in for the program name in argv[0]; the check on refusals below starts at index 1
        // to leave it out.
        std::vector<std::string> args = {"nightacre"};
        for (std::size_t k = 0, n = g.below(8); k < n; ++k) {
            // Half the arguments are option names, three in eight come from the general words and
            // one in eight is raw bytes.
            if (g.below(2))
                args.push_back(option_words()[g.below(option_words().size())]);
            else if (g.below(4))
                args.push_back(words()[g.below(words().size())].c_str()); // argv strings end at a NUL
            else
                args.push_back(g.bytes(g.below(300)).c_str());
        }
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so they are taken only once the list is
        // complete: a later push_back could move the strings and leave them dangling.
        for (auto& a : args) argv.push_back(a.data());
        // As in main, the list ends in a null pointer that the argument count leaves out.
        argv.push_back(nullptr);
        rt::Options o;
        std::string error;
        if (rt::parse_options(int(args.size()), argv.data(), o, error)) {
            ++accepted;
            // Zero must never get through: the only value allowed below 1 is -1.
            EXPECT_TRUE(o.frames == -1 || o.frames >= 1) << o.frames;
            EXPECT_GE(o.dump_every, 1);
            for (auto& [file, at] : o.screenshots) {
                EXPECT_FALSE(file.empty());
                EXPECT_TRUE(at == -1 || at >= 1) << at;
            }
        } else {
            bool names_one = false;
            // Looking for an empty string succeeds in any text, so an empty argument must appear
            // as a pair of backquotes instead. With no arguments at all the loop finds nothing, so
            // refusing a bare command line counts as a failure.
            for (std::size_t k = 1; k < args.size(); ++k)
                names_one |= error.find(args[k].empty() ? "``" : args[k]) != std::string::npos;
            EXPECT_TRUE(names_one) << error;
        }
        if (HasFailure()) {
            std::string all;
            for (auto& a : args) all += "[" + a + "] ";
            FAIL() << "arguments were: " << all;
        }
    }
    // Without this floor a parser that refused every list would pass.
    EXPECT_GT(accepted, 100);
}

// ---- room files ---------------------------------------------------------------------------------

const char* kValidRoom = "size 960 512\nspeed 60\ncolour 0\nlayer Background 100\nlayer Instances 0\n"
                         "layer Control -100\ninstance Instances obj_setup 10 20\nend\n";

TEST(RoomFileFuzz, RandomRoomsAreAcceptedSanelyOrRefusedWithALine) {
    // Comes before any parsing because the rooms place instances by object name, such as
    // obj_setup.
    register_all_objects();
    Gen g(4242);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = i % 2 ? g.text() : g.mutate(kValidRoom);
        rt::RoomDef def;
        std::string error;
        if (rt::room_parse(text, "fuzz.room", def, error)) {
            ++accepted;
            EXPECT_GT(def.width, 0);
            EXPECT_GT(def.height, 0);
            // Sizes from 1 to 65536 are allowed, the upper end included.
            EXPECT_LE(def.width, 1 << 16);
            EXPECT_LE(def.height, 1 << 16);
            EXPECT_GT(def.speed, 0);
            for (const auto& p : def.instances) {
                EXPECT_GE(p.object, 0);
                // Positions need only be finite; unlike the mouse coordinates of a script, they
                // have no limit on size here.
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            }
        } else {
            expect_line_error(error, "fuzz.room", text);
        }
        if (HasFailure()) FAIL() << "room was:\n" << text;
    }
    EXPECT_GT(accepted, 100);
    // The object table is shared by the whole process, so it is emptied for the tests that run
    // after this one.
    rt::objects().clear();
}

} // namespace

// Number text that is the same on every build: the shortest text that reads back exactly, fixed
// decimals and significant digits as printf gives them, and decimal text read to the nearest double,
// at the edges of what a double holds; the files the game writes read back and write out the same.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "base/compat.h"
#include "base/number_text.h"
#include "base/parse_number.h"
#include "game/settings/settings.h"
#include "input/script.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiniest = 4.9406564584124654e-324; // the smallest subnormal
const double k2to53 = 9007199254740992.0;

std::uint64_t bits(double v) { return rt::bit_cast<std::uint64_t>(v); }

TEST(NumberText, ShortestTextReadsBackAndIsWrittenAsToCharsWritesIt) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {kTiniest, "5e-324"},
        {-kTiniest, "-5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"}, // the smallest normal
        {2.2250738585072009e-308, "2.225073858507201e-308"},  // the largest subnormal
        {DBL_MAX, "1.7976931348623157e+308"},
        {-DBL_MAX, "-1.7976931348623157e+308"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {4.35, "4.35"},
        {-58.68, "-58.68"},
        {123.456, "123.456"},
        {1e23, "1e+23"}, // not a double: the nearest is 99999999999999991611392
        {1e22, "1e+22"},
        {1e16, "1e+16"},
        {1e-7, "1e-07"},
        {1e-5, "1e-05"},
        {0.0001234, "0.0001234"}, // as long either way: written plainly
        {1e4, "10000"},
        {1e5, "1e+05"},
        {k2to53, "9007199254740992"},
        {k2to53 + 2, "9007199254740994"},
        {9223372036854775808.0, "9223372036854775808"},   // 2^63
        {18446744073709551615.0, "18446744073709551616"}, // the largest seed, as a double: 2^64
        {1.2345678901234567e20, "123456789012345667584"}, // plainly, in all its exact digits
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::shortest_text(c.v), c.text);
        double back = 0;
        if (std::isfinite(c.v)) {
            ASSERT_EQ(rt::read_real(c.text, back), rt::Parsed::Ok);
            EXPECT_EQ(bits(back), bits(c.v));
        }
    }
}

TEST(NumberText, FixedAndGeneralTextRoundAsPrintfFromTheExactValue) {
    const struct {
        double v;
        int digits;
        bool general; // "%.*g" rather than "%.*f"
        const char* text;
    } cases[] = {
        {0.125, 2, false, "0.12"}, // an exact tie goes to the even digit
        {2.5, 0, false, "2"},
        {3.5, 0, false, "4"},
        {1.0005, 3, false, "1.000"}, // just under the tie in binary
        {-0.001, 2, false, "-0.00"},
        {-0.0, 0, false, "-0"},
        {999.9996, 3, false, "1000.000"},
        {1e15, 0, false, "1000000000000000"},
        {0.1, 55, false, "0.1000000000000000055511151231257827021181583404541015625"},
        {DBL_MAX, 0, false,
         "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
         "17"
         "154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586"
         "85"
         "084551339423045832369032229481658085593321233482747978262041447231687381771809192998812504040261841"
         "24"
         "858368"},
        {1234567890.5, 10, true, "1234567890"},
        {1234567891.5, 10, true, "1234567892"},
        {123456789012.5, 10, true, "1.23456789e+11"},
        {0.0001, 10, true, "0.0001"},
        {0.00001, 10, true, "1e-05"},
        {kTiniest, 10, true, "4.940656458e-324"},
        {DBL_MAX, 10, true, "1.797693135e+308"},
        {-0.0, 10, true, "-0"},
        {0.3, 0, true, "0.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.general ? rt::general_text(c.v, c.digits) : rt::fixed_text(c.v, c.digits), c.text);
    }
    // Ties away from zero when asked, as the game's own number text rounds.
    EXPECT_EQ(rt::fixed_text(0.125, 2, rt::Ties::away), "0.13");
    EXPECT_EQ(rt::fixed_text(2.5, 0, rt::Ties::away), "3");
    // The smallest subnormal in all 1074 of its decimals.
    const std::string tiniest = rt::fixed_text(kTiniest, 1074);
    EXPECT_EQ(tiniest.size(), 1076u);
    EXPECT_EQ(tiniest.substr(0, 330), "0." + std::string(323, '0') + "49406");
    EXPECT_EQ(tiniest.substr(tiniest.size() - 6), "265625");
}

TEST(NumberText, ReadsTextToTheNearestDoubleAndRefusesTheRest) {
    // A value exactly halfway between the smallest subnormal and zero, in all its digits: the
    // smallest's 1074 decimals halved.
    std::string half_tiniest = rt::fixed_text(kTiniest, 1074) + "0";
    for (std::size_t i = 2, carry = 0; i < half_tiniest.size(); ++i) {
        const std::size_t d = carry * 10 + std::size_t(half_tiniest[i] - '0');
        half_tiniest[i] = char('0' + d / 2), carry = d % 2;
    }
    const struct {
        std::string text;
        rt::Parsed status;
        double v; // when Ok
    } cases[] = {
        {"0.1", rt::Parsed::Ok, 0.1},
        {"-0", rt::Parsed::Ok, -0.0},
        {".5", rt::Parsed::Ok, 0.5},
        {"5.", rt::Parsed::Ok, 5},
        {"1E3", rt::Parsed::Ok, 1000},
        {"000123.4500e-2", rt::Parsed::Ok, 1.2345},
        {"5e-324", rt::Parsed::Ok, kTiniest},
        {"1e-320", rt::Parsed::Ok, 9.99988867182683e-321},
        {"2.4703282292062328e-324", rt::Parsed::Ok, kTiniest}, // just over half the smallest
        {"2.4703282292062327e-324", rt::Parsed::OutOfRange, 0},
        {half_tiniest, rt::Parsed::OutOfRange, 0},      // a tie, to the even zero
        {half_tiniest + "1", rt::Parsed::Ok, kTiniest}, // a digit past the tie
        {"1.7976931348623158e308", rt::Parsed::Ok, DBL_MAX},
        {"1.7976931348623159e308", rt::Parsed::OutOfRange, 0},
        {"1e400", rt::Parsed::OutOfRange, 0},
        {"1e-999999999999", rt::Parsed::OutOfRange, 0},
        {"0e999999999999", rt::Parsed::Ok, 0},
        {"9007199254740993", rt::Parsed::Ok, k2to53}, // a tie between 2^53 and 2^53 + 2, to even
        {"9007199254740995", rt::Parsed::Ok, k2to53 + 4},
        {"9007199254740993.00000000000000000000000000000001", rt::Parsed::Ok, k2to53 + 2},
        {"18446744073709551615", rt::Parsed::Ok, 18446744073709551616.0},
        {"", rt::Parsed::NotANumber, 0},
        {"-", rt::Parsed::NotANumber, 0},
        {".", rt::Parsed::NotANumber, 0},
        {"1e", rt::Parsed::NotANumber, 0},
        {"1e+", rt::Parsed::NotANumber, 0},
        {"+1", rt::Parsed::NotANumber, 0},
        {" 1", rt::Parsed::NotANumber, 0},
        {"1 ", rt::Parsed::NotANumber, 0},
        {"0x10", rt::Parsed::NotANumber, 0},
        {"inf", rt::Parsed::NotANumber, 0},
        {"nan", rt::Parsed::NotANumber, 0},
        {"1,5", rt::Parsed::NotANumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        double out = 42;
        ASSERT_EQ(rt::read_real(c.text, out), c.status);
        if (c.status == rt::Parsed::Ok)
            EXPECT_EQ(bits(out), bits(c.v));
        else
            EXPECT_EQ(out, 42) << "a refused text leaves the value alone";
    }
    double plus = 0;
    EXPECT_EQ(rt::read_real("+2.5", plus, true), rt::Parsed::Ok);
    EXPECT_EQ(plus, 2.5);
}

// Seeds are whole 64-bit numbers; they go through the whole-number reader, never through a double.
TEST(NumberText, SixtyFourBitSeedsReadWhole) {
    const struct {
        const char* text;
        rt::Parsed status;
        std::uint64_t seed;
    } cases[] = {
        {"0", rt::Parsed::Ok, 0},
        {"9007199254740993", rt::Parsed::Ok, 9007199254740993ull}, // not a double
        {"18446744073709551615", rt::Parsed::Ok, 18446744073709551615ull},
        {"18446744073709551616", rt::Parsed::OutOfRange, 0},
        {"1e3", rt::Parsed::NotANumber, 0},
        {"-1", rt::Parsed::NotANumber, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint64_t seed = 7;
        EXPECT_EQ(rt::parse_whole<std::uint64_t>(c.text, seed, 0, UINT64_MAX), c.status);
        if (c.status == rt::Parsed::Ok) { EXPECT_EQ(seed, c.seed); }
    }
    rt::InputScript s;
    std::string err;
    ASSERT_TRUE(rt::parse_input_script("seed 18446744073709551615\n", "in.txt", s, err)) << err;
    EXPECT_EQ(s.seed, 18446744073709551615ull);
}

// Doubles of every kind: any bit pattern, subnormals, cents, whole numbers and powers of two.
double any_double(std::mt19937_64& g) {
    switch (g() % 5) {
    case 0:
        return rt::bit_cast<double>(g());
    case 1:
        return rt::bit_cast<double>(g() & 0x800FFFFFFFFFFFFFull);
    case 2:
        return double(std::int64_t(g() % 2000001) - 1000000) / 100.0;
    case 3:
        return double(g() >> (g() % 64));
    default:
        return std::ldexp(double(g() >> 11), int(g() % 200) - 100);
    }
}

TEST(NumberText, WhatItWritesReadsBackExactlyAndWritesTheSame) {
    std::mt19937_64 g(28);
    for (int i = 0; i < 40000; ++i) {
        const double v = any_double(g);
        if (!std::isfinite(v)) continue;
        const std::string text = rt::shortest_text(v);
        double back = 0;
        ASSERT_EQ(rt::read_real(text, back), rt::Parsed::Ok) << text;
        ASSERT_EQ(bits(back), bits(v)) << text;
        ASSERT_EQ(rt::shortest_text(back), text);
        // Seventeen significant digits always read back too.
        ASSERT_EQ(rt::read_real(rt::general_text(v, 17), back), rt::Parsed::Ok);
        ASSERT_EQ(bits(back), bits(v)) << rt::general_text(v, 17);
    }
}

// Where the C and C++ libraries are known to be exact (glibc's printf and libstdc++'s charconv),
// they and this text agree digit for digit.
#if defined(__GLIBC__) && defined(__cpp_lib_to_chars)
TEST(NumberText, AgreesWithThisMachinesLibrariesOnAnyDouble) {
    std::mt19937_64 g(1);
    char buf[1100];
    for (int i = 0; i < 60000; ++i) {
        const double v = any_double(g);
        if (!std::isfinite(v)) continue;
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(rt::shortest_text(v), std::string(buf, r.ptr));
        const int decimals = int(g() % 30), precision = int(g() % 20);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        ASSERT_EQ(rt::fixed_text(v, decimals), buf);
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        ASSERT_EQ(rt::general_text(v, precision), buf);
        // Text of any length, with its digits cut or changed, reads as the library reads it.
        std::string text = rt::general_text(v, 1 + int(g() % 40));
        if (g() % 2) text[g() % text.size()] = char('0' + g() % 10);
        double mine = 0, theirs = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), theirs);
        const bool whole = ec == std::errc() && end == text.data() + text.size();
        const rt::Parsed p = rt::read_real(text, mine);
        ASSERT_EQ(p == rt::Parsed::Ok, whole) << text;
        if (whole) { ASSERT_EQ(bits(mine), bits(theirs)) << text; }
    }
}
#endif

TEST(NumberText, RecordingsAndSettingsReadBackAndWriteTheSameBytes) {
    // The golden run's script, as --record wrote it: every event line writes out as it was read.
    std::ifstream f(std::string(NA_SOURCE_DIR) + "/tests/golden/farm_run.txt");
    std::stringstream text;
    text << f.rdbuf();
    // Mouse positions scaled from a window come out with long fractions.
    const std::string extra = "20000 mouse_move 123.33333333333333 0.30000000000000004\n"
                              "20001 mouse_move 959.9999999999999 -0\n20002 mouse_move 1e-05 5e-324\n";
    rt::InputScript s;
    std::string err;
    ASSERT_TRUE(rt::parse_input_script(text.str() + extra, "farm_run.txt", s, err)) << err;
    std::istringstream lines(text.str() + extra);
    std::size_t next = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("seed ", 0) == 0) continue;
        ASSERT_LT(next, s.events.size());
        EXPECT_EQ(rt::format_input_event(s.events[next++]), line);
    }
    EXPECT_EQ(next, s.events.size());

    // The volumes, in the menu's 0.05 steps, however they were summed up.
    double volume = 0;
    for (int step = 0; step <= 25; ++step, volume += 0.05) {
        const std::string text = rt::number_in_steps(volume, 20);
        SCOPED_TRACE(text);
        Settings back;
        ASSERT_TRUE(settings_parse("music_volume = " + text + "\n", back, err)) << err;
        EXPECT_EQ(bits(back.volumeMusic), bits(step / 20.0));
        EXPECT_EQ(rt::number_in_steps(back.volumeMusic, 20), text);
    }
}

} // namespace

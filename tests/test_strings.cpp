// Number-to-text: string() and string_format() as the HUD, end screens and menus print numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/strings.h"
#include "case_name.h"

namespace {

// One row of the table for rt::string(): the number given and the exact text expected. Whole
// numbers print without a decimal point, other finite ones with two decimals, so 3 gives "3" but
// 1.5 gives "1.50".
struct StringCase {
    double value;
    const char* text;
};

class StringOfReal : public testing::TestWithParam<StringCase> {};

TEST_P(StringOfReal, PrintsAsTheRuntime) { EXPECT_EQ(rt::string(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Table, StringOfReal,
    testing::Values(StringCase{3, "3"}, StringCase{-12, "-12"}, StringCase{0, "0"}, StringCase{-0.0, "0"},
                    StringCase{0.75, "0.75"}, StringCase{1.0 / 3, "0.33"}, StringCase{1.5, "1.50"},
                    StringCase{2.0 / 3, "0.67"}, StringCase{-0.001, "-0.00"}, StringCase{0.001, "0.00"},
                    // exact binary ties round away from zero; 0.145 is really 0.14499.. and goes down
                    StringCase{0.125, "0.13"}, StringCase{0.375, "0.38"}, StringCase{-0.125, "-0.13"},
                    StringCase{2.675, "2.67"}, StringCase{0.145, "0.14"}, StringCase{0.115, "0.12"},
                    StringCase{9.995, "9.99"}, StringCase{9.999, "10.00"}, StringCase{-9.999, "-10.00"},
                    StringCase{99.9951, "100.00"},
                    // a hair off an integer is not an integer
                    StringCase{3.0000000000001, "3.00"}, StringCase{2.9999999999999996, "3.00"},
                    StringCase{1e15, "1000000000000000"}, StringCase{1e21, "1000000000000000000000"},
                    StringCase{-1e22, "-10000000000000000000000"}, StringCase{123456.789, "123456.79"},
                    StringCase{1e-300, "0.00"}, StringCase{std::numeric_limits<double>::denorm_min(), "0.00"},
                    StringCase{std::numeric_limits<double>::infinity(), "inf"},
                    StringCase{-std::numeric_limits<double>::infinity(), "-inf"}, StringCase{NAN, "nan"}),
    [](const testing::TestParamInfo<StringCase>& i) {
        // googletest wants unique names made of letters, digits and underscores. Texts such as
        // "-0.00" do not qualify, and 0 and -0.0 share the text "0", so the index goes in too.
        return case_name(i.index, i.param.value, std::string("is"), std::string(i.param.text));
    });

struct FormatCase {
    double value;
    // Least width of the part before the decimal point, sign included: -5 at width 3 gives one
    // space and "-5". The point and decimals come on top, so 0 with 4 and 2 is seven characters
    // long.
    int total;
    // Digits after the point; at zero or below, the point is left out as well.
    int dec;
    const char* text;
};

class StringFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(StringFormat, PadsAndRounds) {
    const auto& c = GetParam();
    EXPECT_EQ(rt::string_format(c.value, c.total, c.dec), c.text);
}

constexpr double kPi = 3.14159265358979323846;

// 0.49999999999999994 guards against rounding by adding 0.5, since that sum is exactly 1 in double
// and would print "1". A negative width pads nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, StringFormat,
    testing::Values(FormatCase{1234, 8, 0, "    1234"}, FormatCase{kPi, 5, 5, "    3.14159"},
                    FormatCase{kPi, 1, 10, "3.1415926536"}, FormatCase{-5, 3, 0, " -5"},
                    // the money read-out
                    FormatCase{0, 4, 2, "   0.00"}, FormatCase{5, 4, 2, "   5.00"},
                    FormatCase{1234.5, 4, 2, "1234.50"}, FormatCase{1e9, 4, 2, "1000000000.00"},
                    FormatCase{-0.0, 4, 2, "   0.00"}, FormatCase{-0.004, 4, 2, "  -0.00"},
                    // never truncates, ties away from zero, carries through nines
                    FormatCase{123456, 2, 0, "123456"}, FormatCase{2.5, 0, 0, "3"},
                    FormatCase{-2.5, 0, 0, "-3"}, FormatCase{0.125, 0, 2, "0.13"},
                    FormatCase{999.999, 3, 2, "1000.00"}, FormatCase{0.5, 1, 0, "1"},
                    FormatCase{0.49999999999999994, 1, 0, "0"}, FormatCase{7, 1, 3, "7.000"},
                    FormatCase{7, 5, -1, "    7"}, FormatCase{7, -3, 0, "7"}),
    [](const testing::TestParamInfo<FormatCase>& i) {
        // Width and decimals are part of the name because values such as 7 and kPi come up more
        // than once.
        return case_name(i.index, i.param.value, std::string("w"), i.param.total, std::string("d"),
                         i.param.dec);
    });

} // namespace

// The game's own sine, cosine, arc tangent, arc sine and hypotenuse are correctly rounded: against
// MPFR over millions of arguments of every kind (the game's angles, near multiples of pi/2, atan2
// near the axes, asin near 1, subnormals, any bits), through the fast path and the slow path alike;
// their special values follow the C library's conventions; their tables and constants are the
// values they stand for; and they give the very bits written here on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/compat.h"
#include "base/rounded_maths.h"
#include "base/rounded_maths_slow.h"
#include "base/rounded_maths_tables.h"
#include "maths_corpus.h"

#ifdef NA_HAVE_MPFR
#include <mpfr.h>
#endif

namespace {

using corpus::Kind;

std::uint64_t bits(double v) { return rt::bit_cast<std::uint64_t>(v); }
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The digests of tests/maths_corpus.h's first 20 000 arguments of each kind, as every build must
// compute them (Linux, Windows under Wine, the browser under node: tests/same_maths.sh).
TEST(RoundedMaths, EveryBuildComputesTheSameBits) {
    const std::uint64_t expected[corpus::kKinds] = {
        0x987b9dcb907737cdull, // sin
        0x82561884fde6e642ull, // cos
        0x92a95352892a1c46ull, // atan2
        0xb531faada4696779ull, // asin
        0x56cae85642a231d0ull, // hypot
        0x314d3d591f657988ull, // text
    };
    for (int k = 0; k < corpus::kKinds; ++k)
        EXPECT_EQ(corpus::digest(Kind(k), 20000), expected[k]) << corpus::kNames[k];
}

TEST(RoundedMaths, SpecialValuesFollowTheCLibrary) {
    const double pi = 0x1.921fb54442d18p+1, half_pi = 0x1.921fb54442d18p+0, tiny = 0x1p-1074;
    const struct {
        Kind f;
        double a, b, want;
    } cases[] = {
        {corpus::kSin, 0.0, 0, 0.0},
        {corpus::kSin, -0.0, 0, -0.0},
        {corpus::kSin, tiny, 0, tiny},
        {corpus::kSin, -0x1p-30, 0, -0x1p-30},
        {corpus::kSin, kInf, 0, kNan},
        {corpus::kSin, kNan, 0, kNan},
        {corpus::kCos, -0.0, 0, 1},
        {corpus::kCos, 0x1p-28, 0, 1},
        {corpus::kCos, -kInf, 0, kNan},
        {corpus::kAtan2, 0.0, 1, 0.0},
        {corpus::kAtan2, -0.0, 1, -0.0},
        {corpus::kAtan2, 0.0, -0.0, pi},
        {corpus::kAtan2, -0.0, -1, -pi},
        {corpus::kAtan2, 0.0, 0.0, 0.0},
        {corpus::kAtan2, 1, 0.0, half_pi},
        {corpus::kAtan2, -1, -0.0, -half_pi},
        {corpus::kAtan2, 1, kInf, 0.0},
        {corpus::kAtan2, -1, -kInf, -pi},
        {corpus::kAtan2, kInf, kInf, 0x1.921fb54442d18p-1},
        {corpus::kAtan2, -kInf, -kInf, -0x1.2d97c7f3321d2p+1},
        {corpus::kAtan2, kInf, -3, half_pi},
        {corpus::kAtan2, 1, 1, 0x1.921fb54442d18p-1},
        {corpus::kAtan2, 1, 0x1p-1074, half_pi}, // one side past 2^900 of the other
        {corpus::kAtan2, 0x1p-1074, -1, pi},
        {corpus::kAtan2, 0x1p-1074, 0x1p+60, 0.0},    // under half the smallest double
        {corpus::kAtan2, 0x1.8p-1040, 0x1p+34, tiny}, // exactly halfway: atan lies just below it
        {corpus::kAtan2, kNan, 1, kNan},
        {corpus::kAsin, 1, 0, half_pi},
        {corpus::kAsin, -1, 0, -half_pi},
        {corpus::kAsin, -0.0, 0, -0.0},
        {corpus::kAsin, tiny, 0, tiny},
        {corpus::kAsin, 0.5, 0, 0x1.0c152382d7366p-1},
        {corpus::kHypot, 3, 4, 5},
        {corpus::kHypot, -0.0, 0.0, 0.0},
        {corpus::kHypot, kInf, kNan, kInf},
        {corpus::kHypot, kNan, -kInf, kInf},
        {corpus::kHypot, kNan, 1, kNan},
        {corpus::kHypot, 0x1p1023, 0x1p1023, 0x1.6a09e667f3bcdp+1023},
        {corpus::kHypot, 0x1.fffffffffffffp1023, 0x1p970, 0x1.fffffffffffffp1023},
        {corpus::kHypot, 0x1.fffffffffffffp1023, 0x1p1000, kInf}, // over by 2^-49 of itself
        {corpus::kHypot, 0x1p1023 * 1.75, 0x1p1023 * 1.75, kInf},
        {corpus::kHypot, 3 * tiny, 4 * tiny, 5 * tiny},
    };
    for (const auto& c : cases) {
        const double got = corpus::compute(c.f, c.a, c.b);
        SCOPED_TRACE(::testing::Message() << corpus::kNames[c.f] << "(" << c.a << ", " << c.b << ")");
        if (std::isnan(c.want))
            EXPECT_EQ(bits(got), bits(kNan)) << "the one quiet NaN";
        else
            EXPECT_EQ(bits(got), bits(c.want)) << got;
    }
}

TEST(RoundedMaths, SinCosIsTheSineAndTheCosine) {
    corpus::Draw d{5};
    for (int i = 0; i < 20000; ++i) {
        double a = 0, b = 0, s = 0, c = 0;
        corpus::arguments(d, i, a, b);
        rt::rounded::sincos(a, s, c);
        ASSERT_EQ(bits(s), bits(rt::rounded::sin(a))) << a;
        ASSERT_EQ(bits(c), bits(rt::rounded::cos(a))) << a;
    }
}

// The tables the fast path starts from are the slow path's own values.
TEST(RoundedMaths, TheTablesAreTheSlowPathsValues) {
    using rt::rounded::tables::kAtan;
    using rt::rounded::tables::kSinCos;
    auto same = [](rt::dd::DD a, rt::dd::DD b) {
        return bits(a.hi) == bits(b.hi) && bits(a.lo) == bits(b.lo);
    };
    for (int i = 0; i < int(std::size(kSinCos)); ++i) {
        EXPECT_TRUE(same(kSinCos[i].sin, rt::rounded::slow::sin_pair(i / 128.0))) << "sin " << i;
        EXPECT_TRUE(same(kSinCos[i].cos, rt::rounded::slow::cos_pair(i / 128.0))) << "cos " << i;
    }
    for (int i = 0; i < int(std::size(kAtan)); ++i)
        EXPECT_TRUE(same(kAtan[i], rt::rounded::slow::atan_pair(i / 128.0))) << "atan " << i;
    const rt::dd::DD pi = rt::rounded::slow::pi_pair();
    EXPECT_EQ(bits(pi.hi), bits(0x1.921fb54442d18p+1));
    EXPECT_EQ(bits(pi.lo), bits(0x1.1a62633145c07p-53));
}

#ifdef NA_HAVE_MPFR

// The double nearest f(a, b), by MPFR, with the double's subnormals.
double by_mpfr(Kind f, double a, double b) {
    mpfr_t x, y, r;
    mpfr_inits2(64, x, y, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(r, 53);
    mpfr_set_d(x, a, MPFR_RNDN);
    mpfr_set_d(y, b, MPFR_RNDN);
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    int t = 0;
    switch (f) {
    case corpus::kSin:
        t = mpfr_sin(r, x, MPFR_RNDN);
        break;
    case corpus::kCos:
        t = mpfr_cos(r, x, MPFR_RNDN);
        break;
    case corpus::kAtan2:
        t = mpfr_atan2(r, x, y, MPFR_RNDN);
        break;
    case corpus::kAsin:
        t = mpfr_asin(r, x, MPFR_RNDN);
        break;
    default:
        t = mpfr_hypot(r, x, y, MPFR_RNDN);
        break;
    }
    mpfr_subnormalize(r, t, MPFR_RNDN);
    const double v = mpfr_get_d(r, MPFR_RNDN);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr));
    return v;
}

bool same_result(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

// How many arguments each function is checked over; NA_MATHS_CHECKS raises it for a longer run.
int checks() {
    const char* n = std::getenv("NA_MATHS_CHECKS");
    return n ? std::atoi(n) : 400000;
}

class AgainstMpfr : public ::testing::TestWithParam<Kind> {};

TEST_P(AgainstMpfr, EveryResultIsTheNearestDouble) {
    const Kind f = GetParam();
    corpus::Draw d{0x4d504652ull + std::uint64_t(f)};
    const int n = checks();
    int wrong = 0;
    for (int i = 0; i < n; ++i) {
        double a = 0, b = 0;
        corpus::arguments(d, i, a, b);
        if (f == corpus::kAsin && std::fabs(a) > 1) a = 1 / a;
        const double got = corpus::compute(f, a, b), want = by_mpfr(f, a, b);
        if (!same_result(got, want) && ++wrong <= 5)
            ADD_FAILURE() << corpus::kNames[f] << "(" << std::hexfloat << a << ", " << b << ") = " << got
                          << ", nearest " << want;
    }
    EXPECT_EQ(wrong, 0) << "of " << n;
}

// The slow path alone, which the fast path leaves only a few arguments in ten thousand.
TEST_P(AgainstMpfr, TheSlowPathAloneIsCorrectlyRounded) {
    const Kind f = GetParam();
    corpus::Draw d{0x534c4f57ull + std::uint64_t(f)};
    int checked = 0;
    for (int i = 0; checked < 4000; ++i) {
        double a = 0, b = 0;
        corpus::arguments(d, i, a, b);
        if (!std::isfinite(a) || !std::isfinite(b) || a == 0 || b == 0) continue;
        double got = 0;
        switch (f) {
        case corpus::kSin:
            if (std::fabs(a) < 0x1p-26) continue;
            got = rt::rounded::slow::sin(a);
            break;
        case corpus::kCos:
            if (std::fabs(a) < 0x1p-27) continue;
            got = rt::rounded::slow::cos(a);
            break;
        case corpus::kAtan2:
            got = rt::rounded::slow::atan2(a, b);
            break;
        case corpus::kAsin:
            if (std::fabs(a) > 1) a = 1 / a;
            if (std::fabs(a) < 0x1p-26 || std::fabs(a) == 1) continue;
            got = rt::rounded::slow::asin(a);
            break;
        default:
            got = rt::rounded::slow::hypot(a, b);
            break;
        }
        ++checked;
        const double want = by_mpfr(f, a, b);
        ASSERT_TRUE(same_result(got, want)) << corpus::kNames[f] << "(" << std::hexfloat << a << ", " << b
                                            << ") = " << got << ", nearest " << want;
    }
}

INSTANTIATE_TEST_SUITE_P(RoundedMaths, AgainstMpfr,
                         ::testing::Values(corpus::kSin, corpus::kCos, corpus::kAtan2, corpus::kAsin,
                                           corpus::kHypot),
                         [](const auto& info) { return std::string(corpus::kNames[info.param]); });

// The hardest kinds in numbers: multiples of pi/2 within a few units, atan2 with one side billions
// of times the other, asin just under 1, and hypotenuses of whole-number triangles and their
// neighbours (exact roots and ties).
TEST(RoundedMaths, HardArgumentsAreCorrectlyRounded) {
    int wrong = 0;
    auto check = [&](Kind f, double a, double b) {
        const double got = corpus::compute(f, a, b), want = by_mpfr(f, a, b);
        if (!same_result(got, want) && ++wrong <= 5)
            ADD_FAILURE() << corpus::kNames[f] << "(" << std::hexfloat << a << ", " << b << ") = " << got
                          << ", nearest " << want;
    };
    for (int k = 1; k < 20000; ++k) {
        const double x = k * 1.5707963267948966;
        for (int u = -3; u <= 3; ++u) {
            const double near = rt::bit_cast<double>(bits(x) + std::uint64_t(std::int64_t(u)));
            check(corpus::kSin, near, 0);
            check(corpus::kCos, near, 0);
        }
        const double side = k;
        for (double e : {0x1p-20, 0x1p-40, 0x1p-60, 0x1p-300, 0x1p-1000}) {
            check(corpus::kAtan2, side * e, side + 0.5);
            check(corpus::kAtan2, side + 0.5, -side * e);
            check(corpus::kAtan2, -side * e, -(side + 0.25));
        }
        check(corpus::kAsin, 1 - k * 0x1p-53, 0);
        check(corpus::kAsin, -(1 - k * 0x1p-40), 0);
        check(corpus::kHypot, 3.0 * k, 4.0 * k);
        check(corpus::kHypot, 5.0 * k, 12.0 * k + 1);
        check(corpus::kHypot, k * 0x1p-1060, (k + 1) * 0x1p-1060);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(RoundedMaths, TheConstantsAreTheNearestDoubles) {
    mpfr_t pi;
    mpfr_init2(pi, 300);
    mpfr_const_pi(pi, MPFR_RNDN);
    auto nearest = [&](int num, int den) {
        mpfr_t t;
        mpfr_init2(t, 300);
        mpfr_mul_si(t, pi, num, MPFR_RNDN);
        mpfr_div_si(t, t, den, MPFR_RNDN);
        const double d = mpfr_get_d(t, MPFR_RNDN);
        mpfr_clear(t);
        return d;
    };
    EXPECT_EQ(bits(rt::rounded::atan2(0.0, -1.0)), bits(nearest(1, 1)));
    EXPECT_EQ(bits(rt::rounded::atan2(1.0, 0.0)), bits(nearest(1, 2)));
    EXPECT_EQ(bits(rt::rounded::atan2(kInf, kInf)), bits(nearest(1, 4)));
    EXPECT_EQ(bits(rt::rounded::atan2(kInf, -kInf)), bits(nearest(3, 4)));
    mpfr_clear(pi);
}

#endif // NA_HAVE_MPFR

} // namespace

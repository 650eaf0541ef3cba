// The 18 significant digits by integer arithmetic must be those of the C library's
// correctly rounded conversion, for every value the integer path accepts.

#include "format/DecimalDigits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace molvex {
namespace {

constexpr std::uint64_t kLowestMantissa = 100000000000000000; // the smallest of 18 digits

std::string Text(const Digits18& s) {
    return std::string(s.digits, 18) + "e" + std::to_string(s.exponent);
}

// Compares the two paths on x; counts the values the integer path takes.
class ByIntegersMatchesPrintf : public ::testing::Test {
  protected:
    void Check(long double x) {
        Digits18 fast;
        if (!Significant18ByIntegers(x, fast))
            return;
        ++accepted;
        const Digits18 reference = Significant18ByPrintf(x);
        if (std::memcmp(fast.digits, reference.digits, 18) != 0 ||
            fast.exponent != reference.exponent) {
            ++mismatches;
            if (mismatches <= 5)
                ADD_FAILURE() << "x = " << FullDigits(x) << ": integers " << Text(fast)
                              << ", printf " << Text(reference);
        }
    }
    // x and its neighbours a few units in the last place away.
    void CheckAround(long double x) {
        long double below = x;
        long double above = x;
        Check(x);
        for (int i = 0; i < 3; ++i) {
            below = std::nextafter(below, 0.0L);
            above = std::nextafter(above, std::numeric_limits<long double>::infinity());
            Check(below);
            Check(above);
        }
    }
    static std::string FullDigits(long double x) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%.25Le", x);
        return buf;
    }
    long accepted = 0;
    long mismatches = 0;
    std::mt19937_64 random{20240611};
};

// A positive long double with a random 64-bit mantissa and binary exponent in [lo, hi].
long double RandomValue(std::mt19937_64& random, int lo, int hi) {
    const std::uint64_t m = random() | (std::uint64_t{1} << 63);
    const int e = std::uniform_int_distribution<int>(lo, hi)(random);
    return std::ldexp(static_cast<long double>(m), e - 64);
}

TEST_F(ByIntegersMatchesPrintf, RandomValuesOverTheWholeRange) {
    for (int i = 0; i < 500000; ++i)
        Check(RandomValue(random, -16444, 16384));
    for (int i = 0; i < 2000000; ++i)
        Check(RandomValue(random, -45, 70)); // the range the integer path covers
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(accepted, 1500000);
}

// Random decimals of 19 significant digits ending in 5 parse to the long double nearest
// the tie: their remainder lies a hair from one half.
TEST_F(ByIntegersMatchesPrintf, NeighboursOfDecimalTies) {
    std::uniform_int_distribution<std::uint64_t> mantissa(kLowestMantissa,
                                                          kLowestMantissa * 10 - 1);
    std::uniform_int_distribution<int> exponent(-12, 19);
    for (int i = 0; i < 300000; ++i) {
        const std::string text =
            std::to_string(mantissa(random)) + "5e" + std::to_string(exponent(random) - 18);
        Check(std::strtold(text.c_str(), nullptr));
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(accepted, 200000);
}

// Exact ties: x = j / 2^(k+1) with j odd makes x * 10^k = (j * 5^k) / 2, a half.
TEST_F(ByIntegersMatchesPrintf, ExactTiesGoToTheEvenDigit) {
    long ties = 0;
    for (int k = 0; k <= 26; ++k) {
        const long double five = std::pow(5.0L, k);
        const long double lo = std::ceil(2e17L / five);
        const long double hi = std::floor(2e18L / five);
        if (hi - lo < 2)
            continue;
        std::uniform_int_distribution<std::uint64_t> pick(static_cast<std::uint64_t>(lo),
                                                          static_cast<std::uint64_t>(hi) - 1);
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t j = pick(random) | 1;
            const long double x = std::ldexp(static_cast<long double>(j), -(k + 1));
            Check(x);
            Digits18 fast;
            if (!Significant18ByIntegers(x, fast))
                continue;
            // The digits are the even one of (j * 5^k - 1) / 2 and its successor.
            EXPECT_EQ((fast.digits[17] - '0') % 2, 0) << FullDigits(x);
            ++ties;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(ties, 40000);
}

TEST_F(ByIntegersMatchesPrintf, PowersOfTenThresholdsAndLimits) {
    for (int e = -4950; e <= 4932; ++e)
        CheckAround(std::pow(10.0L, e));
    const long double edges[] = {
        1e-3L,
        1e-6L,
        1e-9L,
        1e-12L,
        1e-10L,
        1e18L,
        0.5L,
        0.0005L,
        999.9995L,
        0.0009999996L,
        999999.9996L,
        1.96e-4L,
        9.9999999999999999995L,
        999999999999999999.5L,
        0.99999999999999999995L,
        std::ldexp(1.0L, 63),
        std::ldexp(1.0L, 64),
        std::ldexp(1.0L, -34),
        std::numeric_limits<long double>::max(),
        std::numeric_limits<long double>::min(),
        std::numeric_limits<long double>::denorm_min(),
    };
    for (long double x : edges)
        CheckAround(x);
    EXPECT_EQ(mismatches, 0);
}

// The values of a report and of the panel never need the slow path.
TEST(Significant18ByIntegers, CoversOneTenBillionthToOneQuintillion) {
    Digits18 s;
    for (int e = -9; e < 18; ++e) {
        const long double p = std::pow(10.0L, e);
        EXPECT_TRUE(Significant18ByIntegers(p, s)) << e;
        EXPECT_TRUE(Significant18ByIntegers(std::nextafter(p * 10, 0.0L), s)) << e;
    }
    EXPECT_TRUE(Significant18ByIntegers(std::nextafter(1e-10L, 1.0L), s));
    EXPECT_FALSE(Significant18ByIntegers(std::numeric_limits<long double>::max(), s));
    EXPECT_FALSE(Significant18ByIntegers(std::numeric_limits<long double>::denorm_min(), s));
}

} // namespace
} // namespace molvex

namespace molvex {
namespace {

// FixedDigits by an independent route: the 18 digits as text, a decimal point put in,
// and the text rounded at the last decimal shown, the first dropped digit rounding up
// from 5 to 9, with the carry running leftwards.
std::string FixedByText(long double x, int d) {
    const Digits18 s = Significant18(x);
    // Digits before the point are 1 + exponent; pad with zeros on either side.
    std::string digits(s.digits, 18);
    int before = s.exponent + 1;
    if (before <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - before), '0');
        before = 1;
    }
    if (static_cast<int>(digits.size()) < before + d + 1)
        digits.append(static_cast<std::size_t>(before + d + 1 - static_cast<int>(digits.size())),
                      '0');
    const bool up = digits[static_cast<std::size_t>(before + d)] >= '5';
    digits.resize(static_cast<std::size_t>(before + d));
    for (int i = before + d - 1; up; --i) {
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++before;
            break;
        }
        char& c = digits[static_cast<std::size_t>(i)];
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            break;
        }
    }
    std::size_t lead = 0;
    while (lead + 1 < static_cast<std::size_t>(before) && digits[lead] == '0')
        ++lead;
    std::string text = digits.substr(lead, static_cast<std::size_t>(before) - lead);
    if (d > 0) {
        text += '.';
        text += digits.substr(static_cast<std::size_t>(before));
    }
    return text;
}

TEST(FixedDigits, AgreesWithRoundingTheDigitTextForRandomValuesAndCarries) {
    std::mt19937_64 random{20261222};
    std::vector<long double> values;
    for (int i = 0; i < 100000; ++i)
        values.push_back(RandomValue(random, -60, 80)); // both digit paths
    // Values whose shown digits end in a run of 9s or a 5 that decides the rounding.
    for (const char* text : {"999.9995", "999.99949999", "9.5", "0.5", "0.05", "0.0005",
                             "0.00049999999", "99999999999999999.5", "1.0005", "2.0015"})
        values.push_back(std::strtold(text, nullptr));
    int mismatches = 0;
    for (long double x : values)
        for (int d = 0; d <= 6; ++d) {
            const std::string fast = FixedDigits(x, d);
            const std::string reference = FixedByText(x, d);
            if (fast != reference && ++mismatches <= 5)
                ADD_FAILURE() << "x = " << static_cast<double>(x) << ", d = " << d << ": " << fast
                              << ", by text " << reference;
        }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace molvex

#include "panel/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace molvex {
namespace {

struct PlainCase {
    const char* name;
    const char* text;
    bool accepted;
    long double value;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainNumber : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainNumber, AcceptsExactlyTheFieldSyntax) {
    const PlainCase& c = GetParam();
    const ParsedNumber n = ParseNumber(c.text);
    EXPECT_EQ(n.ok(), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
        EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainNumber,
    ::testing::Values(
        PlainCase{"Integer", "3", true, 3}, PlainCase{"Decimal", "2.5", true, 2.5L},
        PlainCase{"LeadingBlanks", "   8.0", true, 8}, PlainCase{"PlusSign", "+1", true, 1},
        PlainCase{"MinusSign", "-0.1", true, -0.1L}, PlainCase{"PointFirst", ".5", true, 0.5L},
        PlainCase{"PointLast", "5.", true, 5}, PlainCase{"LonePoint", ".", true, 0},
        PlainCase{"SignedLonePoint", "-.", true, 0}, PlainCase{"Exponent", "1e3", true, 1000},
        PlainCase{"UpperExponent", "2.5E-3", true, 2.5e-3L},
        PlainCase{"SignedExponent", "1e+2", true, 100},
        PlainCase{"UnderflowReadsAsZero", "1e-99999", true, 0}, PlainCase{"Empty", "", false, 0},
        PlainCase{"BlanksOnly", "   ", false, 0}, PlainCase{"SignAlone", "-", false, 0},
        PlainCase{"Comma", "2,5", false, 0}, PlainCase{"TrailingBlank", "3 ", false, 0},
        PlainCase{"TwoPoints", "1.2.3", false, 0},
        PlainCase{"ExponentWithoutDigits", "1e", false, 0},
        PlainCase{"ExponentSignOnly", "1e+", false, 0}, PlainCase{"ExponentAlone", "e5", false, 0},
        PlainCase{"TwoSigns", "+-1", false, 0}, PlainCase{"Overflow", "1e99999", false, 0},
        PlainCase{"Letters", "abc", false, 0}, PlainCase{"Hex", "0x10", false, 0},
        PlainCase{"Infinity", "inf", false, 0}, PlainCase{"Tab", "\t1", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainNumber, TellsOverflowAndOverlongTextApart) {
    EXPECT_EQ(ParseNumber("1e99999").failure, NumberFailure::OutOfRange);
    EXPECT_EQ(ParseNumber(std::string(256, '1')).failure, NumberFailure::TooLong);
    EXPECT_TRUE(ParseNumber(std::string(255, '0')).ok());
}

struct ConcentrationCase {
    const char* name;
    const char* text;
    bool accepted;
    long double molar;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ConcentrationCase& c, std::ostream* os) {
    *os << c.name;
}

class Concentration : public ::testing::TestWithParam<ConcentrationCase> {};

TEST_P(Concentration, ReadsMillimolarAndTheLogarithmicForm) {
    const ConcentrationCase& c = GetParam();
    const ParsedConcentration p = ParseConcentration(c.text);
    EXPECT_EQ(p.number.ok(), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
        EXPECT_NEAR(static_cast<double>(p.molar()), static_cast<double>(c.molar),
                    static_cast<double>(c.molar) * 1e-15)
            << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Concentration,
                         ::testing::Values(ConcentrationCase{"Millimolar", "1", true, 0.001L},
                                           ConcentrationCase{"PForm", "p3", true, 0.001L},
                                           ConcentrationCase{"Zero", "0", true, 0},
                                           ConcentrationCase{"PZero", "p0", true, 1},
                                           ConcentrationCase{"PThenBlank", "p 3", true, 0.001L},
                                           ConcentrationCase{"UpperP", "P3", false, 0},
                                           ConcentrationCase{"BlankThenP", " p3", false, 0},
                                           ConcentrationCase{"PAlone", "p", false, 0},
                                           ConcentrationCase{"DoubleP", "pp3", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every accepted text reads bit for bit as the C library's correctly rounded conversion:
// random texts of 1 to 24 digits, a point anywhere or nowhere, leading and trailing
// zeros, signs and exponents on both sides of the exactly representable powers of ten.
TEST(PlainNumber, ReadsEveryTextAsTheCLibraryDoes) {
    std::mt19937_64 random{20261222};
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int mismatches = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text(static_cast<std::size_t>(pick(0, 2)), ' ');
        if (const int sign = pick(0, 3); sign < 2)
            text += sign == 0 ? '-' : '+';
        const int count = pick(1, 24);
        const int point = pick(-1, count); // -1: no point
        const int zeros = pick(0, 3);
        for (int d = 0; d < count; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + (d < zeros ? 0 : pick(0, 9)));
        }
        if (point == count)
            text += '.';
        if (pick(0, 2) > 0) {
            text += pick(0, 1) ? 'e' : 'E';
            text += std::to_string(pick(-45, 45));
        }
        const ParsedNumber n = ParseNumber(text);
        ASSERT_TRUE(n.ok()) << '"' << text << '"';
        const long double reference = std::strtold(text.c_str(), nullptr);
        if (std::memcmp(&n.value, &reference, 10) != 0 && ++mismatches <= 5)
            ADD_FAILURE() << '"' << text << "\" reads " << static_cast<double>(n.value);
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace molvex

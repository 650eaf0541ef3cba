// The range syntax of a series: the texts of its points and the ranges it refuses.

#include "series/SeriesRange.h"

#include <gtest/gtest.h>

namespace molvex {
namespace {

using Texts = std::vector<std::string>;

struct RangeCase {
    const char* name;
    const char* range;
    FieldKind kind;
    Texts texts;
};

class Ranges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, GiveTheirPoints) {
    Texts texts;
    const auto error = ExpandRange(GetParam().range, GetParam().kind, texts);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(texts, GetParam().texts);
}

constexpr FieldKind kC = FieldKind::Concentration;
constexpr FieldKind kP = FieldKind::PCa;

INSTANTIATE_TEST_SUITE_P(
    Cases, Ranges,
    ::testing::Values(RangeCase{"PCaDown", "9:7:0.5", kP, {"9", "8.5", "8", "7.5", "7"}},
                      RangeCase{"Up", "0:1:0.25", kC, {"0", "0.25", "0.5", "0.75", "1"}},
                      // 0.1 has no exact binary form: the decimal steps must still land on 0.3.
                      RangeCase{"DecimalExact", "0:0.3:0.1", kC, {"0", "0.1", "0.2", "0.3"}},
                      RangeCase{"ToNotReached", "1:2:0.4", kC, {"1", "1.4", "1.8"}},
                      RangeCase{"PUnits", "p9:p7.5:0.5", kC, {"p9", "p8.5", "p8", "p7.5"}},
                      RangeCase{"PUp", "p3:p4:1", kC, {"p3", "p4"}},
                      RangeCase{"OnePoint", "5:5:1", kC, {"5"}},
                      RangeCase{"Negative", "-1:1:1", FieldKind::PH, {"-1", "0", "1"}},
                      RangeCase{"Exponents", "1e-3:3e-3:1e-3", kC, {"0.001", "0.002", "0.003"}},
                      RangeCase{"Blanks", " 1 : 2 : 1 ", kC, {"1", "2"}},
                      // A remainder below 1e-9 of a step is rounding: TO ends the series.
                      RangeCase{"ToWithinRoundingBelow",
                                "0:1:0.3333333333333",
                                kC,
                                {"0", "0.3333333333333", "0.6666666666666", "1"}},
                      RangeCase{"ToWithinRoundingAbove",
                                "0:1:0.3333333333334",
                                kC,
                                {"0", "0.3333333333334", "0.6666666666668", "1"}},
                      RangeCase{"List", "9,6.5,abc", kP, {"9", "6.5", "abc"}},
                      RangeCase{"ListKeepsTexts", "p4, 2", kC, {"p4", " 2"}},
                      RangeCase{"SingleText", "7", kP, {"7"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadRange {
    const char* name;
    const char* range;
    FieldKind kind;
    const char* problem;
};

class BadRanges : public ::testing::TestWithParam<BadRange> {};

TEST_P(BadRanges, AreRefusedWithTheReason) {
    Texts texts;
    const auto error = ExpandRange(GetParam().range, GetParam().kind, texts);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(GetParam().problem), std::string::npos) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRanges,
    ::testing::Values(BadRange{"TwoParts", "9:4", kP, "FROM:TO:STEP"},
                      BadRange{"FourParts", "9:4:1:1", kP, "FROM:TO:STEP"},
                      BadRange{"StepZero", "9:4:0", kP, "STEP must be above 0"},
                      BadRange{"StepNegative", "9:4:-0.5", kP, "STEP must be above 0"},
                      BadRange{"NotANumber", "9:x:1", kP, "decimal numbers"},
                      BadRange{"MixedP", "p9:4:1", kC, "both be p texts"},
                      BadRange{"PForPCa", "p9:p4:1", kP, "only a concentration"},
                      BadRange{"TooMany", "0:1:0.000001", kC, "more than 100000 points"},
                      BadRange{"TooManyDigits", "0:1:1e-40", kC, "too many digits"},
                      BadRange{"ColonsAndCommas", "1:2,3", kC, "FROM:TO:STEP"},
                      BadRange{"Empty", "", kC, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex

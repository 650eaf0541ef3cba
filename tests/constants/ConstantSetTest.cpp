// Constant sets: the built-in set and its file round trip, sets at another reference ionic
// strength, the messages of bad files, van 't Hoff and the Monte Carlo bands.

#include "constants/ConstantSet.h"
#include "constants/ConstantSetFile.h"
#include "constants/Temperature.h"
#include "constants/Uncertainty.h"

#include "base/SolutionRecord.h"
#include "chem/ActivityTerm.h"
#include "chem/Water.h"
#include "tests/support/Solutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace molvex {
namespace {

ConstantTable Applied(const ConstantSet& set) {
    ConstantTable t;
    LoadDefaultConstants(t);
    ApplyConstantSet(set, t);
    return t;
}

TEST(ConstantSetFile, TheBuiltInSetWrittenAndReadBackHoldsTheSameBits) {
    const ConstantSet builtIn = BuiltInConstantSet();
    const ConstantSetOrError read = ParseConstantSet(ConstantSetText(builtIn), "builtin.json");
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    ConstantTable expected;
    LoadDefaultConstants(expected);
    EXPECT_TRUE(SameReferenceLayer(Applied(read.set), expected));
    EXPECT_TRUE(HoldsBuiltInConstants(Applied(read.set)));
    EXPECT_EQ(read.set.name, builtIn.name);
    EXPECT_FALSE(read.set.referenceTemperatureC);
    // All 60 entries are in the file, the absent ones with a null log_k, so none is filled in.
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k)
                EXPECT_FALSE(read.set.at(i, j, k).fromBuiltIn) << EntryName(i, j, k);
    EXPECT_EQ(ConstantSetText(read.set), ConstantSetText(builtIn));
}

TEST(ConstantSetFile, NumbersReadBackExactly) {
    const long double cases[] = {4.05L,
                                 12.325L - 6 * ActivityTerm(0.1L),
                                 -1.25L,
                                 0.0L,
                                 std::numeric_limits<long double>::denorm_min(),
                                 std::numeric_limits<long double>::max(),
                                 1.0L / 3};
    for (long double x : cases) {
        const std::string text = ExactNumberText(x);
        EXPECT_EQ(std::strtold(text.c_str(), nullptr), x) << text;
    }
    EXPECT_EQ(ExactNumberText(4.05L), "4.05") << "no more digits than the value needs";
}

// Found by fuzzing: "-0" is the JSON integer 0, so a negative zero lost its sign.
TEST(ConstantSetFile, ANegativeZeroKeepsItsSignThroughAFile) {
    ConstantSet set = BuiltInConstantSet();
    set.at(ATP, Mg, 2).logK = -0.0L;
    set.at(ATP, Mg, 2).sd = -0.0L;
    const ConstantSetOrError read = ParseConstantSet(ConstantSetText(set), "zero.json");
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    EXPECT_TRUE(std::signbit(read.set.at(ATP, Mg, 2).logK));
    EXPECT_TRUE(std::signbit(*read.set.at(ATP, Mg, 2).sd));
    EXPECT_EQ(ConstantSetText(read.set), ConstantSetText(set));
}

TEST(ConstantSetFile, AShortSetTakesTheRestFromTheBuiltInSet) {
    const ConstantSetOrError read = ParseConstantSet(R"({
      "format": "molvex-constants", "version": 1, "name": "one change", "source": "test",
      "reference_ionic_strength_m": 0.1, "reference_temperature_c": 25,
      "constants": [
        {"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 10.5, "sd": 0.02,
         "delta_h_kj_per_mol": -30, "source": "a test"},
        {"ligand": "ATP", "cation": "H", "step": 2, "log_k": null, "sd": null,
         "delta_h_kj_per_mol": null, "source": null}]})",
                                                     "short.json");
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    const ConstantTable t = Applied(read.set);
    EXPECT_EQ(t.RefLogK[EGTA][Ca][0], 10.5L);
    EXPECT_FALSE(t.Present[ATP][H][1]) << "a null log_k removes the constant";
    EXPECT_EQ(t.RefLogK[EGTA][Mg][0], 5.2L);
    EXPECT_TRUE(read.set.at(EGTA, Mg, 1).fromBuiltIn);
    EXPECT_FALSE(read.set.at(EGTA, Ca, 1).fromBuiltIn);
    EXPECT_EQ(*read.set.at(EGTA, Ca, 1).sd, 0.02L);
    EXPECT_FALSE(HoldsBuiltInConstants(t));
}

// A set at 0.2 M is moved to 0.1 M by the program's correction, so that correcting it back
// to 0.2 M gives its own values; the entries it does not give stay the built-in ones.
TEST(ConstantSetFile, ASetAtAnotherIonicStrengthIsMovedToTheReference) {
    const ConstantSetOrError read = ParseConstantSet(R"({
      "format": "molvex-constants", "version": 1, "name": "at 0.2 M", "source": "test",
      "reference_ionic_strength_m": 0.2,
      "constants": [{"ligand": "ATP", "cation": "Mg", "step": 1, "log_k": 3.6}]})",
                                                     "at02.json");
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    ConstantTable t = Applied(read.set);
    const long double diff = ActivityTerm(0.2L) - ActivityTerm(0.1L);
    EXPECT_NEAR(t.RefLogK[ATP][Mg][0], 3.6L + 16 * diff, 1e-17L);
    EXPECT_EQ(t.RefLogK[ATP][H][0], 6.5L);
    CorrectForIonicStrength(t, 0.2L);
    EXPECT_NEAR(t.LogK[ATP][Mg][0], 3.6L, 1e-17L);
}

struct BadSet {
    const char* name;
    const char* text;
    const char* message;
};

constexpr const char* kHead =
    R"({"format": "molvex-constants", "version": 1, "name": "n", "reference_ionic_strength_m": 0.1, "constants": [)";

class BadSetFile : public testing::TestWithParam<BadSet> {};

TEST_P(BadSetFile, IsRefusedWithTheFileTheEntryAndTheProblem) {
    const BadSet& c = GetParam();
    const std::string text = std::string(c.text).rfind("{\"format\"", 0) == 0
                                 ? std::string(c.text)
                                 : kHead + std::string(c.text) + "]}";
    const ConstantSetOrError read = ParseConstantSet(text, "bad.json");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->Describe(), std::string("bad.json: ") + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSetFile,
    testing::Values(
        BadSet{"NotJson", "{\"format\": ",
               "not JSON: at line 1, column 12: "
               "syntax error while parsing value - unexpected "
               "end of input; expected '[', '{', or a literal"},
        BadSet{"OtherFormat", R"({"format": "molvex-solution", "version": 1})",
               "is not a constant set: \"format\" must be \"molvex-constants\""},
        BadSet{"LaterVersion", R"({"format": "molvex-constants", "version": 3})",
               "has \"version\" 3; this program reads versions 1 and 2"},
        BadSet{"UnknownLigand", R"({"ligand": "ATPX", "cation": "H", "step": 1, "log_k": 1})",
               "constants[0] names an unknown ligand \"ATPX\" (give one of ATP, EGTA, EDTA, "
               "ADP, PO4)"},
        BadSet{"UnknownCation", R"({"ligand": "ATP", "cation": "K", "step": 1, "log_k": 1})",
               "constants[0] names an unknown cation \"K\" (give one of H, Mg, Ca)"},
        BadSet{"StepOutOfRange", R"({"ligand": "ATP", "cation": "H", "step": 5, "log_k": 1})",
               "constants[0] (ATP-H) has step 5, not one of 1 to 4"},
        BadSet{"StepAsText", R"({"ligand": "ATP", "cation": "H", "step": "1", "log_k": 1})",
               "constants[0] (ATP-H) has step \"1\", not one of 1 to 4"},
        BadSet{"LogKText", R"({"ligand": "ATP", "cation": "H", "step": 1, "log_k": "6.5"})",
               "constants[0] (ATP-H step 1) log_k is \"6.5\", not a number"},
        BadSet{"LogKBeyondTheReals",
               R"({"ligand": "ATP", "cation": "H", "step": 1, "log_k": 1e99999})",
               "holds a number beyond the extended reals: number overflow parsing '1e99999'"},
        BadSet{"NegativeSd",
               R"({"ligand": "ATP", "cation": "H", "step": 1, "log_k": 6, "sd": -0.1})",
               "constants[0] (ATP-H step 1) sd is negative; give 0 or more (log units), or "
               "null"},
        BadSet{"MetalStepFour", R"({"ligand": "EGTA", "cation": "Ca", "step": 4, "log_k": 2})",
               "constants[0] (EGTA-Ca step 4) forms no species: a metal binds the ligand with at "
               "most two protons (steps 1 to 3); give null for step 4"},
        BadSet{"GivenTwice",
               R"({"ligand": "ATP", "cation": "H", "step": 1, "log_k": 6},
                  {"ligand": "ATP", "cation": "H", "step": 1, "log_k": 7})",
               "constants[1] (ATP-H step 1) is given twice"},
        BadSet{"MisspeltField", R"({"ligand": "ATP", "cation": "H", "step": 1, "logk": 6})",
               "constants[0] has an unknown field \"logk\""},
        BadSet{"NoLogK", R"({"ligand": "ATP", "cation": "H", "step": 1})",
               "constants[0] (ATP-H step 1) has no \"log_k\" (a number, or null for a "
               "constant that does not exist)"},
        BadSet{
            "NoName",
            R"({"format": "molvex-constants", "version": 1, "reference_ionic_strength_m": 0.1, "constants": []})",
            "has no \"name\" (a text)"},
        BadSet{
            "NegativeIonicStrength",
            R"({"format": "molvex-constants", "version": 1, "name": "n", "reference_ionic_strength_m": -0.1, "constants": []})",
            "reference_ionic_strength_m is negative; give 0 or more (mol/l)"}),
    [](const testing::TestParamInfo<BadSet>& info) { return std::string(info.param.name); });

TEST(ConstantSetFile, AMissingFileIsNamed) {
    const ConstantSetOrError read = ReadConstantSetFile("no-such-dir/set.json");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->Describe(),
              "no-such-dir/set.json: cannot be opened: No such file or directory");
}

// Hand values: log K - dH * 1000 / (R ln 10) * (1/T - 1/Tref), R = 8.31446261815324.
TEST(VanTHoff, MovesEachConstantByItsEnthalpy) {
    EXPECT_NEAR(VanTHoff(10.0L, -20.0L, 25.0L, 37.0L), 9.86443275551012L, 1e-12L);
    EXPECT_NEAR(VanTHoff(5.0L, 30.0L, 25.0L, 5.0L), 4.62209077046076L, 1e-12L);
    EXPECT_EQ(VanTHoff(7.0L, 45.0L, 25.0L, 25.0L), 7.0L);
}

TEST(VanTHoff, ASetMovesWhatHasAnEnthalpyAndListsTheRest) {
    ConstantSet set = BuiltInConstantSet();
    EXPECT_EQ(*MoveToTemperature(set, 37).error,
              "the constant set \"MOLVEX built-in\" gives no reference temperature, so its "
              "constants cannot be moved to another temperature");

    set.referenceTemperatureC = 25;
    set.at(EGTA, Ca, 1).deltaH = -20;
    const TemperatureMove move = MoveToTemperature(set, 37);
    ASSERT_FALSE(move.error);
    EXPECT_EQ(move.set.at(EGTA, Ca, 1).logK, VanTHoff(10.97L, -20, 25, 37));
    EXPECT_EQ(move.set.at(EGTA, Mg, 1).logK, 5.2L);
    EXPECT_EQ(move.notMoved.size(), 32u);
    EXPECT_EQ(move.notMoved.front(), "ATP-H step 1");
    EXPECT_EQ(*move.set.referenceTemperatureC, 37);
}

// An added component's entries move from their own temperature by their own enthalpy; one
// without an enthalpy stays and is named, as is one without any temperature to move from.
// Hand value: 6.97 + 20000 / (R ln 10) (1/310.15 - 1/295.15) = 6.79881850777292.
TEST(VanTHoff, AddedComponentsMoveFromTheirOwnTemperature) {
    ConstantSet set = BuiltInConstantSet();
    set.referenceTemperatureC = 25;
    auto entry = [](std::string metal, int protons, long double logK, std::optional<long double> c,
                    std::optional<long double> dH) {
        ComponentEntry e;
        e.metal = std::move(metal);
        e.ligand = "BAPTA";
        e.protons = protons;
        e.logK = logK;
        e.temperatureC = c;
        e.deltaH = dH;
        return e;
    };
    set.catalog.entries = {entry("Ca", 0, 6.97L, 22, -20), entry("H", 0, 6.36L, 22, std::nullopt),
                           entry("Ca", 1, 5.0L, std::nullopt, 12),
                           entry("Mg", 0, 1.77L, 37, std::nullopt)};
    const TemperatureMove move = MoveToTemperature(set, 37);
    ASSERT_FALSE(move.error);
    const auto& e = move.set.catalog.entries;
    EXPECT_NEAR(e[0].logK, 6.79881850777292L, 1e-12L);
    EXPECT_EQ(*e[0].temperatureC, 37);
    EXPECT_EQ(e[1].logK, 6.36L);
    EXPECT_EQ(*e[1].temperatureC, 22) << "a value not moved keeps the temperature it is at";
    EXPECT_NEAR(e[2].logK, VanTHoff(5.0L, 12, 25, 37), 1e-18L) << "from the set's 25 C";
    EXPECT_EQ(e[3].logK, 1.77L) << "already at 37 C: nothing to move, nothing to say";
    ASSERT_GE(move.notMoved.size(), 1u);
    EXPECT_EQ(move.notMoved.back(), "H-BAPTA step 1");

    // Without a temperature of its own or of its set an entry cannot be moved.
    ComponentCatalog alone;
    alone.entries = {entry("Ca", 0, 6.97L, std::nullopt, -20), entry("Ca", 2, 3.0L, 22, -20)};
    EXPECT_EQ(MoveCatalogToTemperature(alone, 37, std::nullopt),
              (std::vector<std::string>{"Ca-BAPTA ML"}));
    EXPECT_EQ(alone.entries[0].logK, 6.97L);
    EXPECT_EQ(alone.entries[1].logK, VanTHoff(3.0L, -20, 22, 37));
    EXPECT_EQ(CatalogEntryName(alone.entries[1]), "Ca-BAPTA MH2L");
}

// The mode-1 default solution: the record as the panel reads it.
using test::ModeOneDefaults;

Band FreeCaBand(long double sd, std::uint64_t seed) {
    ConstantTable table;
    LoadDefaultConstants(table);
    const auto u = MonteCarloUncertainty(ModeOneDefaults(), table, SdsOf(BuiltInConstantSet(), sd),
                                         1, Convergence{}, UncertaintyOptions{200, seed});
    EXPECT_TRUE(u);
    EXPECT_EQ(u->faulted, 0);
    return u->bands[5]; // FreeCa
}

TEST(MonteCarloUncertainty, ZeroSdGivesAPointAndTheBandGrowsWithSd) {
    const Band none = FreeCaBand(0, 1);
    EXPECT_EQ(none.sd, 0);
    EXPECT_EQ(none.p2_5, none.mean);
    EXPECT_EQ(none.p97_5, none.mean);
    EXPECT_NEAR(none.mean, 1.970e-9L, 0.001e-9L);

    const Band narrow = FreeCaBand(0.01L, 1);
    const Band wide = FreeCaBand(0.05L, 1);
    EXPECT_GT(narrow.p97_5 - narrow.p2_5, 0);
    EXPECT_GT(wide.p97_5 - wide.p2_5, 3 * (narrow.p97_5 - narrow.p2_5));
    EXPECT_LT(wide.p2_5, none.mean);
    EXPECT_GT(wide.p97_5, none.mean);
}

TEST(MonteCarloUncertainty, TheSeedFixesTheDraws) {
    const Band a = FreeCaBand(0.05L, 7), b = FreeCaBand(0.05L, 7), c = FreeCaBand(0.05L, 8);
    EXPECT_EQ(a.mean, b.mean);
    EXPECT_EQ(a.p97_5, b.p97_5);
    EXPECT_NE(a.mean, c.mean);
}

// The first-order band of the mode-1 defaults (2 mM EGTA, 0.5 mM Ca: the free Ca++ is set
// by the EGTA-Ca constant, [Ca] close to proportional to 1/K) with an sd on that constant alone.
TEST(LinearUncertainty, FollowsTheSensitivityOfEachValueToTheConstantsWithAnSd) {
    ConstantTable table;
    LoadDefaultConstants(table);
    ConstantSds sds;
    const auto none = LinearUncertainty(ModeOneDefaults(), table, sds, 1, Convergence{});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->draws, 0);
    EXPECT_EQ(none->bands[5].p2_5, none->bands[5].mean) << "no sd: the band is the value";
    EXPECT_EQ(none->bands[5].p97_5, none->bands[5].mean);

    sds.sd[EGTA][Ca][0] = 0.1L;
    const auto u = LinearUncertainty(ModeOneDefaults(), table, sds, 1, Convergence{});
    ASSERT_TRUE(u);
    EXPECT_EQ(u->draws, 1);
    EXPECT_EQ(u->faulted, 0);
    const Band& ca = u->bands[5]; // FreeCa
    EXPECT_EQ(ca.mean, none->bands[5].mean);
    // d log10[Ca] / d log K between -1 and -0.8: the half-width in p units is 1.96 sd times it.
    const long double halfWidth = (std::log10(ca.p97_5) - std::log10(ca.p2_5)) / 2;
    EXPECT_GT(halfWidth, 0.8L * 1.96L * 0.1L);
    EXPECT_LT(halfWidth, 1.0L * 1.96L * 0.1L);
    EXPECT_NEAR(std::log10(ca.p97_5) - std::log10(ca.mean), halfWidth, 1e-12L)
        << "a positive value's band is symmetric in its logarithm";
    EXPECT_EQ(u->bands[4].sd, 0) << "the given total Ca has no band";

    // A wide sd keeps every positive value's band above 0, as the draws do.
    sds.sd[EGTA][Ca][0] = 3;
    const auto wide = LinearUncertainty(ModeOneDefaults(), table, sds, 1, Convergence{});
    ASSERT_TRUE(wide);
    EXPECT_GT(wide->bands[5].p2_5, 0);
}

TEST(MonteCarloUncertainty, ASetsOwnSdWinsOverTheFallback) {
    ConstantSet set = BuiltInConstantSet();
    const ConstantSds fallbackOnly = SdsOf(set, 0.05L);
    EXPECT_EQ(fallbackOnly.sd[EGTA][Ca][0], 0.05L);
    EXPECT_EQ(fallbackOnly.sd[ATP][H][2], 0) << "an absent constant is never drawn";
    set.at(EGTA, Ca, 1).sd = 0.3L;
    EXPECT_EQ(SdsOf(set, 0.05L).sd[EGTA][Ca][0], 0.3L);
}

} // namespace
} // namespace molvex

namespace molvex {
namespace {

// The bundled alternative set: every value it gives names its database entry and how it was
// brought to the program's step constants; the program moves it from 0 M to 0.1 M.
TEST(BundledSet, EveryGivenValueHasItsSourceAndConversion) {
    const ConstantSetOrError read =
        ReadConstantSetFile(std::string(MOLVEX_SETS_DIR) + "/minteq-v4-edta-phosphate.json");
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    const ConstantSet& set = read.set;
    EXPECT_EQ(set.referenceIonicStrength, 0);
    EXPECT_EQ(*set.referenceTemperatureC, 25);
    int given = 0;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                const SetConstant& c = set.at(i, j, k);
                if (c.fromBuiltIn)
                    continue;
                ++given;
                EXPECT_NE(c.source.find("minteq.v4.dat"), std::string::npos) << EntryName(i, j, k);
                EXPECT_NE(c.source.find("Id "), std::string::npos) << EntryName(i, j, k);
                EXPECT_FALSE(c.conversion.empty()) << EntryName(i, j, k);
                EXPECT_FALSE(c.sd) << "the database gives no uncertainty";
            }
    EXPECT_EQ(given, 13);
    EXPECT_TRUE(set.at(ATP, Mg, 1).fromBuiltIn) << "the database has no ATP";
    EXPECT_FALSE(set.at(EDTA, Mg, 2).deltaH) << "a delta_h of 0 is no value";

    ConstantTable t;
    LoadDefaultConstants(t);
    ApplyConstantSet(set, t);
    EXPECT_NEAR(t.RefLogK[EDTA][Mg][0], 10.57L - 16 * ActivityTerm(0.1L), 1e-17L);
    EXPECT_NEAR(t.RefLogK[PO4][H][1], 7.198L - 4 * ActivityTerm(0.1L), 1e-17L);
    EXPECT_EQ(t.RefLogK[ATP][Mg][0], 4.0L);

    // With Davies' equation the same values come to 0.1 M by Davies' term and water's A at
    // the set's 25 C, and the table keeps the model for every later correction.
    ConstantSet davies = set;
    davies.activityModel = ActivityModel::Davies;
    ApplyConstantSet(davies, t);
    const long double a = DebyeHuckelA(25);
    EXPECT_NEAR(t.RefLogK[EDTA][Mg][0], 10.57L - 16 * DaviesTerm(0.1L, a), 1e-17L);
    EXPECT_EQ(t.reference.activityModel, ActivityModel::Davies);
    EXPECT_EQ(t.reference.activityCoefficient, a);
    EXPECT_EQ(t.RefLogK[ATP][Mg][0], 4.0L) << "a built-in value is at 0.1 M already";
    EXPECT_FALSE(HoldsBuiltInConstants(t));
}

struct TemperatureCase {
    const char* name;
    long double celsius;
    bool accepted;
};

void PrintTo(const TemperatureCase& c, std::ostream* os) {
    *os << c.name;
}

class TemperatureRange : public ::testing::TestWithParam<TemperatureCase> {};

TEST_P(TemperatureRange, IsWhatTheSourcesCover) {
    ConstantSet set = BuiltInConstantSet();
    set.referenceTemperatureC = 25;
    const TemperatureMove move = MoveToTemperature(set, GetParam().celsius);
    EXPECT_EQ(!move.error, GetParam().accepted);
    if (move.error) {
        EXPECT_EQ(*move.error, "the temperature must be from 0 to 60 C, where the sources of the "
                               "enthalpies and of water's properties hold");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TemperatureRange,
                         ::testing::Values(TemperatureCase{"MinusForty", -40, false},
                                           TemperatureCase{"JustBelowZero", -0.01L, false},
                                           TemperatureCase{"Zero", 0, true},
                                           TemperatureCase{"Body", 37, true},
                                           TemperatureCase{"Sixty", 60, true},
                                           TemperatureCase{"JustAboveSixty", 60.01L, false},
                                           TemperatureCase{"OneHundredFifty", 150, false},
                                           TemperatureCase{"OneThousand", 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The enthalpy set: Alberty's proton steps of ATP, ADP and phosphate at 0 M and 25 C, each
// log K the difference of two formation energies, so that --temperature moves them, and the Mg
// complexes of his table; what has no enthalpy, or is built-in, is listed as not moved.
TEST(BundledSet, TheEnthalpySetGivesTheProtonStepsWithTheirEnthalpies) {
    const ConstantSetOrError read =
        ReadConstantSetFile(std::string(MOLVEX_SETS_DIR) + "/alberty-atp-adp-protons.json");
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    const ConstantSet& set = read.set;
    EXPECT_EQ(set.referenceIonicStrength, 0);
    EXPECT_EQ(*set.referenceTemperatureC, 25);
    // ATP: -(-2811.48 - (-2768.1)) / 5.70800950 = 7.59985; dH -3612.91 - (-3619.21) = 6.30.
    struct Row {
        int ligand;
        int step;
        long double logK;
        long double deltaH;
    };
    for (const Row& row :
         {Row{ATP, 1, 7.5998L, 6.3L}, Row{ATP, 2, 4.6776L, -15.0L}, Row{ADP, 1, 7.1776L, 5.6L},
          Row{ADP, 2, 4.3588L, -17.6L}, Row{PO4, 2, 7.2179L, -3.6L}}) {
        const SetConstant& c = set.at(row.ligand, H, row.step);
        const std::string name = EntryName(row.ligand, H, row.step);
        ASSERT_FALSE(c.fromBuiltIn) << name;
        EXPECT_EQ(c.logK, row.logK) << name;
        ASSERT_TRUE(c.deltaH) << name;
        EXPECT_EQ(*c.deltaH, row.deltaH) << name;
        EXPECT_NE(c.source.find("BasicBiochemData3"), std::string::npos) << name;
        EXPECT_NE(c.conversion.find("R T ln 10"), std::string::npos) << name;
    }
    // The Mg complexes are the book's pK values, without an enthalpy; Ca and EGTA stay built-in.
    EXPECT_EQ(set.at(ATP, Mg, 1).logK, 6.18L);
    EXPECT_EQ(set.at(PO4, Mg, 2).logK, 2.71L);
    EXPECT_FALSE(set.at(ATP, Mg, 1).deltaH);
    for (int lig : {ATP, EGTA, ADP})
        EXPECT_TRUE(set.at(lig, Ca, 1).fromBuiltIn) << "no source gives it";
    EXPECT_TRUE(set.at(EGTA, H, 1).fromBuiltIn);
    EXPECT_TRUE(set.at(EGTA, Mg, 1).fromBuiltIn);

    const TemperatureMove move = MoveToTemperature(set, 37);
    ASSERT_FALSE(move.error);
    EXPECT_NEAR(move.set.at(ATP, H, 1).logK, 7.64250368201431L, 1e-12L);
    EXPECT_EQ(move.set.at(ATP, Mg, 1).logK, 6.18L) << "no enthalpy: not moved";
    EXPECT_NE(std::find(move.notMoved.begin(), move.notMoved.end(), "ATP-Mg step 1"),
              move.notMoved.end());
    EXPECT_EQ(std::find(move.notMoved.begin(), move.notMoved.end(), "ATP-H step 1"),
              move.notMoved.end());
}

} // namespace
} // namespace molvex

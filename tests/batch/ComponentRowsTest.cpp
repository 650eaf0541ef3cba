// Series points and batch rows with added components equal, to the bit, the single Calculate
// of the same texts and amounts: the amount a point or a row gives is read as --add reads it,
// and the context a run reuses keeps no amount of an earlier point or row.

#include "batch/BatchRow.h"
#include "panel/NumberText.h"

#include "tests/document/SameResult.h"

#include <gtest/gtest.h>

namespace molvex {
namespace {

using test::ExpectSameRecord;
using test::SameBits;

// A fixture catalog of one ligand and one metal; its numbers are for the tests only.
ComponentEntry Entry(const char* metal, const char* ligand, int protons, long double logK) {
    ComponentEntry e;
    e.metal = metal;
    e.ligand = ligand;
    e.protons = protons;
    e.logK = logK;
    e.ionicStrength = 0.1L;
    e.source = "test fixture";
    return e;
}

SolutionComponents Fixture(std::vector<ComponentAmount> added) {
    SolutionComponents c;
    c.catalog.components.push_back({"Bap", ComponentKind::Ligand, -4, {}, "", "", ""});
    c.catalog.components.push_back({"Sr", ComponentKind::Metal, 2, {}, "", "", ""});
    c.catalog.entries = {Entry("H", "Bap", 0, 6.36L), Entry("Ca", "Bap", 0, 6.97L),
                         Entry("Sr", "EGTA", 0, 8.5L), Entry("Sr", "Bap", 0, 4.0L)};
    c.added = std::move(added);
    return c;
}

long double Molar(const char* text) {
    return ParseConcentration(text).molar();
}

// The single Calculate: mode 1, TC typed, the amounts given.
Session Single(const char* tc, const SolutionComponents& components) {
    Session s;
    StartSession(s);
    s.catalog = components.catalog;
    s.added = components.added;
    SetFieldText(s.panel, Field::TC, tc);
    EXPECT_EQ(Calculate(s).status, OutcomeStatus::Ok);
    return s;
}

void ExpectSame(const CalculationOutcome& result, const std::vector<ComponentResult>& components,
                const Session& single) {
    ASSERT_EQ(result.status, OutcomeStatus::Ok) << result.message;
    ExpectSameRecord(result.record, single.record);
    ASSERT_EQ(components.size(), single.componentResults.size());
    for (std::size_t i = 0; i < components.size(); ++i) {
        EXPECT_EQ(components[i].name, single.componentResults[i].name);
        EXPECT_TRUE(SameBits(components[i].total, single.componentResults[i].total));
        EXPECT_TRUE(SameBits(components[i].free, single.componentResults[i].free));
    }
}

struct AmountCase {
    const char* name;
    const char* component; // varied: its amount replaced by each text
    bool freeGiven;
    std::vector<const char*> texts;
};

class ComponentSeriesPoints : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ComponentSeriesPoints, EqualTheSingleCalculationToTheBit) {
    const AmountCase& c = GetParam();
    const ComponentAmount varied{c.component, c.freeGiven, 1e-4L};
    const ComponentAmount other = varied.name == "Bap" ? ComponentAmount{"Sr", true, 1e-6L}
                                                       : ComponentAmount{"Bap", false, 1e-3L};
    Session start = Single("1", Fixture({varied, other}));
    std::string range;
    for (const char* t : c.texts)
        range += (range.empty() ? "" : ",") + std::string(t);
    SeriesPlan plan;
    ASSERT_FALSE(PlanComponentSeries(SolutionOf(start), varied.name, range, plan));
    CalculationContext context;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
        const SeriesPoint point = RunSeriesPoint(plan, i, &context);
        ComponentAmount amount = varied;
        amount.value = Molar(c.texts[i]);
        ExpectSame(point.result, point.components, Single("1", Fixture({amount, other})));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentSeriesPoints,
    ::testing::Values(AmountCase{"LigandTotal", "Bap", false, {"0.5", "p2.5", "0", "2"}},
                      AmountCase{"MetalFree", "Sr", true, {"p7", "0.002", "p5.5"}},
                      AmountCase{"MetalTotal", "Sr", false, {"0.0005", "p6"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentSeriesPoints, ACompoundNotAddedOrABadRangeIsRefused) {
    const Solution solution = SolutionOf(Single("1", Fixture({{"Bap", false, 1e-3L}})));
    SeriesPlan plan;
    EXPECT_NE(PlanComponentSeries(solution, "Sr", "1,2", plan).value_or("").find("Sr is not added"),
              std::string::npos);
    EXPECT_NE(PlanComponentSeries(solution, "Bap", "2:1", plan).value_or("").find("ADD:Bap: "),
              std::string::npos);
}

TEST(ComponentBatchRows, EqualTheSingleCalculationToTheBit) {
    BatchHeader header;
    ASSERT_FALSE(ParseBatchHeader({"TC", "ADD:Bap", "ADD:Sr"}, header));
    // Bap is added on the command line (the default of its empty cells); Sr only by rows.
    const BatchStarts starts =
        MakeBatchStarts(BuiltInConstantSet(), Fixture({{"Bap", false, 1e-3L}}));
    EXPECT_FALSE(UnknownComponentColumn(header, starts));
    EXPECT_EQ(BatchComponentNames(header, starts), (std::vector<std::string>{"Bap", "Sr"}));
    struct RowCase {
        std::vector<std::string> cells;
        std::vector<ComponentAmount> single;
    };
    const RowCase cases[] = {
        {{"1", "0.5", "p6"}, {{"Bap", false, Molar("0.5")}, {"Sr", false, Molar("p6")}}},
        {{"2", "", "0.5"}, {{"Bap", false, 1e-3L}, {"Sr", false, Molar("0.5")}}},
        // After a row that added Sr, one that does not: the context keeps no Sr.
        {{"1", "p2.5", ""}, {{"Bap", false, Molar("p2.5")}}},
        {{"1", "", ""}, {{"Bap", false, 1e-3L}}},
    };
    CalculationContext context;
    for (const RowCase& c : cases) {
        std::vector<ComponentResult> components;
        const CalculationOutcome row =
            RunBatchRow(header, starts, 1, 1, c.cells, &context, &components);
        ExpectSame(row, components, Single(c.cells[0].c_str(), Fixture(c.single)));
    }
    const CalculationOutcome bad = RunBatchRow(header, starts, 1, 4, {"1", "-1", ""}, &context);
    EXPECT_EQ(bad.status, OutcomeStatus::Rejected);
    EXPECT_EQ(bad.message, "row 4, column ADD:Bap: cannot read \"-1\": give mM, 0 or more, or p "
                           "and an exponent (p6 is 1 uM)");
}

TEST(ComponentBatchRows, AColumnNamingNoComponentIsRefused) {
    BatchHeader header;
    ASSERT_FALSE(ParseBatchHeader({"TC", "ADD:Nope"}, header));
    EXPECT_EQ(UnknownComponentColumn(header, MakeBatchStarts(BuiltInConstantSet(), Fixture({}))),
              "the header's column 2 \"ADD:Nope\": \"Nope\" is no component of the catalog "
              "(--list-components lists them)");
    EXPECT_TRUE(ParseBatchHeader({"ADD:"}, header));
}

} // namespace
} // namespace molvex

// The commands of the main window on the panel model: Calculate, Results, Freshen,
// rejected fields and faults.

#include "SessionState.h"

#include "panel/EditConstants.h"
#include "panel/Session.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace molvex {
namespace {

using test::ExpectSameState;

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override { StartSession(s); }
    std::size_t Reports() const {
        std::size_t n = 0;
        for (const auto& line : DisplayLines(s.display))
            n += line == std::string(77, '-');
        return n;
    }
    Session s;
};

TEST_F(SessionTest, CalculateAppendsOneReportAndKeepsTheTypedTexts) {
    SetFieldText(s.panel, Field::TM, "p2.5");
    const CalculationOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, OutcomeStatus::Ok);
    EXPECT_GT(outcome.passes, 0);
    EXPECT_TRUE(s.record.HasResults);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(s.panel[Field::TM].text, "p2.5");
    EXPECT_EQ(s.panel.value(Field::TM), s.record.TotalMg);
    EXPECT_EQ(s.panel.value(Field::TC), s.record.TotalCa);
    EXPECT_EQ(s.panel.value(Field::FM), s.record.FreeMg);
    EXPECT_EQ(s.panel.value(Field::CT), s.record.CaATP);
    EXPECT_EQ(s.panel.value(Field::MD), s.record.MgADP);
    // No pCa has been read since start; the free Ca is this calculation's.
    EXPECT_EQ(s.panel.value(Field::PC), 0);
    EXPECT_EQ(s.panel.value(Field::FC), s.record.FreeCa);
}

TEST_F(SessionTest, ResultsRepeatsTheLastReport) {
    EXPECT_FALSE(Results(s));
    EXPECT_EQ(s.display.text, "");
    ASSERT_EQ(Calculate(s).status, OutcomeStatus::Ok);
    const std::string once = s.display.text;
    EXPECT_TRUE(Results(s));
    EXPECT_TRUE(Results(s));
    EXPECT_EQ(s.display.text, once + once + once);
}

TEST_F(SessionTest, FreshenRestoresTheStartButKeepsTheOtherTotals) {
    SelectMode(s, 7);
    SetFieldText(s.panel, Field::TD, "0.4");
    SetFieldText(s.panel, Field::IO, "0.3");
    ASSERT_EQ(Calculate(s).status, OutcomeStatus::Ok);
    Freshen(s);
    EXPECT_EQ(s.panel.mode, 1);
    EXPECT_FALSE(s.record.HasResults);
    EXPECT_FALSE(Results(s));
    EXPECT_EQ(s.display.text, "");
    EXPECT_EQ(s.panel[Field::IO].text, "0.200");
    EXPECT_EQ(s.panel[Field::TD].text, "0.400"); // modes 1 to 6 keep total ADP
    EXPECT_EQ(s.record.IonicStrength, 0.2L);
    Session fresh;
    StartSession(fresh);
    for (int i = 0; i < kLigands; ++i)
        for (int k = 0; k < kSteps; ++k)
            EXPECT_EQ(s.table.CondK[i][H][k], fresh.table.CondK[i][H][k]);
    EXPECT_EQ(s.panel.focus, Field::IO);
}

TEST_F(SessionTest, FreshenTakesTheComponentsAndTheIonicStrengthChoiceAway) {
    s.added.push_back({"Xm", true, 1e-6L});
    s.solver = SolverChoice::Newton;
    s.ionicStrength = {true, "NaOH", "HEPES=20", "K=100"};
    s.generalSolverUsed = true;
    s.componentResults.push_back({});
    Freshen(s);
    EXPECT_TRUE(s.added.empty());
    EXPECT_EQ(s.solver, SolverChoice::Specified);
    EXPECT_EQ(s.ionicStrength, IonicStrengthChoice{});
    EXPECT_FALSE(s.generalSolverUsed);
    EXPECT_TRUE(s.componentResults.empty());
}

// The activity term is a choice of the calculation: the built-in set and an opened one keep
// it, and only Freshen (or choosing again) puts the program's own term back.
TEST_F(SessionTest, TheActivityTermStaysThroughLoadDefaultAndAnOpenedSet) {
    const auto path = std::filesystem::temp_directory_path() / "molvex-session-activity.json";
    ASSERT_FALSE(SaveConstants(s, path.string()));
    UseActivityModel(s, ActivityModel::Davies);
    ASSERT_EQ(Calculate(s).status, OutcomeStatus::Ok);
    EXPECT_NE(ConstantsLine(s).find("Davies' equation"), std::string::npos) << ConstantsLine(s);
    LoadDefault(s);
    EXPECT_EQ(s.table.reference.activityModel, ActivityModel::Davies);
    ASSERT_FALSE(OpenConstants(s, path.string()));
    EXPECT_EQ(s.table.reference.activityModel, ActivityModel::Davies);
    UseActivityModel(s, ActivityModel::Piecewise);
    LoadDefault(s);
    EXPECT_TRUE(HoldsBuiltInConstants(s.table));
    UseActivityModel(s, ActivityModel::Davies);
    Freshen(s);
    EXPECT_TRUE(HoldsBuiltInConstants(s.table));
    std::filesystem::remove(path);
}

struct Rejection {
    const char* name;
    Mode mode;
    Field field;
    const char* text;
    Field focus;
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Rejection& c, std::ostream* os) {
    *os << c.name;
}

class RejectedField : public ::testing::TestWithParam<Rejection> {};

TEST_P(RejectedField, NamesTheFieldAndChangesNothing) {
    const Rejection& c = GetParam();
    Session s;
    StartSession(s);
    SelectMode(s, c.mode);
    ASSERT_EQ(Calculate(s).status, OutcomeStatus::Ok);
    s.panel.focus.reset();
    const Session before = s;
    SetFieldText(s.panel, c.field, c.text);
    const CalculationOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, OutcomeStatus::Rejected);
    EXPECT_EQ(outcome.field, InfoOf(c.field).code);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(s.panel.focus, c.focus);
    ExpectSameState(before, s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedField,
    ::testing::Values(
        Rejection{"Comma", 1, Field::TM, "1,5", Field::TM,
                  "cannot read TM=\"1,5\": give mM, or p and the negative log10 of the molar "
                  "concentration"},
        Rejection{"Negative", 2, Field::FM, "-1", Field::FM,
                  "cannot read FM=\"-1\": the number must not be below 0: give mM, or p and the "
                  "negative log10 of the molar concentration"},
        Rejection{"NegativeP", 1, Field::TT, "p-1", Field::TT,
                  "cannot read TT=\"p-1\": the number must not be below 0: give mM, or p and "
                  "the negative log10 of the molar concentration"},
        Rejection{"Empty", 7, Field::FC, "", Field::FC,
                  "cannot read FC=\"\": give mM, or p and the negative log10 of the molar "
                  "concentration"},
        Rejection{"UpperP", 1, Field::EG, "P3", Field::EG,
                  "cannot read EG=\"P3\": give mM, or p and the negative log10 of the molar "
                  "concentration"},
        Rejection{"IonicStrength", 1, Field::IO, "-0.1", Field::IO,
                  "cannot read IO=\"-0.1\": give the ionic strength in M, a number not below 0"},
        Rejection{"PH", 1, Field::PH, "7,0", Field::PH,
                  "cannot read PH=\"7,0\": give the pH as a plain number"},
        Rejection{"PCa", 3, Field::PC, "p7", Field::PC,
                  "cannot read PC=\"p7\": give the pCa as a plain number"},
        Rejection{"Overflow", 1, Field::TP, "1e99999", Field::TP,
                  "cannot read TP=\"1e99999\": the number is beyond the range of the "
                  "calculator: give mM, or p and the negative log10 of the molar "
                  "concentration"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, BothConditionsRejectedPutTheFocusOnThePH) {
    SetFieldText(s.panel, Field::IO, "x");
    SetFieldText(s.panel, Field::PH, "y");
    const CalculationOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, OutcomeStatus::Rejected);
    EXPECT_EQ(outcome.field, InfoOf(Field::IO).code);
    EXPECT_EQ(s.panel.focus, Field::PH);
}

TEST_F(SessionTest, ReadingStoresThePHEvenAfterARejectedIonicStrength) {
    SetFieldText(s.panel, Field::IO, "-0.1");
    SetFieldText(s.panel, Field::PH, "7.5");
    SolutionRecord r;
    ASSERT_TRUE(ReadInputs(s.panel, r).has_value());
    EXPECT_EQ(r.PH, 7.5L);
    EXPECT_FALSE(r.InputsValid);
    EXPECT_EQ(s.panel.focus, Field::IO);
}

TEST_F(SessionTest, ABlankedFieldIsNeverRead) {
    s.panel[Field::MT].text = "garbage";
    EXPECT_EQ(Calculate(s).status, OutcomeStatus::Ok);
}

struct FaultCase {
    const char* name;
    Mode mode;
    Field field;
    const char* text;
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class CalculationFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CalculationFault, NamesTheCauseAndChangesNothing) {
    const FaultCase& c = GetParam();
    Session s;
    StartSession(s);
    ASSERT_EQ(Calculate(s).status, OutcomeStatus::Ok);
    SelectMode(s, c.mode);
    const Session before = s;
    SetFieldText(s.panel, c.field, c.text);
    const CalculationOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, OutcomeStatus::Faulted);
    EXPECT_EQ(outcome.message, c.message);
    ExpectSameState(before, s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculationFault,
    ::testing::Values(
        FaultCase{"Mode2FreeMgZero", 2, Field::FM, "0",
                  "free Mg++ must be greater than 0 in mode 2"},
        FaultCase{"ConstantsOverflow", 1, Field::PH, "-5000",
                  "floating-point overflow during the conversion of the binding constants at "
                  "ionic strength 0.200 M and pH -5000.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 6 completes with a total Mg of about 2.5e4931 M, finite as an extended real but
// beyond any mM text: the calculation is refused, so that a later mode change never shows
// a text the next Calculate would reject.
TEST_F(SessionTest, AResultNoFieldCanShowIsAFaultThatChangesNothing) {
    SelectMode(s, 6);
    const std::pair<Field, const char*> typed[] = {
        {Field::PH, "8.e-4"}, {Field::PC, "3"},      {Field::EG, "5"},   {Field::ED, "0.1"},
        {Field::TP, "0.10"},  {Field::MT, "1e4930"}, {Field::CT, "7e42"}};
    for (const auto& [field, text] : typed)
        SetFieldText(s.panel, field, text);
    // The refused report must leave what the display held before, to the character.
    AddToDisplay(s.display, "an earlier report");
    const Session before = s;
    const CalculationOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, OutcomeStatus::Faulted);
    EXPECT_EQ(outcome.message,
              "the result TM = 2.5E+4931 M is beyond what its field can show in mM");
    ExpectSameState(before, s);

    // Every field that mode 4 then shows reads back.
    SelectMode(s, 4);
    EXPECT_NE(Calculate(s).status, OutcomeStatus::Rejected);
}

} // namespace
} // namespace molvex

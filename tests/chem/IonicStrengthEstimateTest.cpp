// The two numbers of the report's ionic-strength line.

#include "chem/IonicStrengthEstimate.h"
#include "RecordWithConstants.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

namespace molvex {
namespace {

using test::WithConstantsAt;

TEST(EstimateIonicStrengthTest, MatchesTheWorkedExamples) {
    SolutionRecord magnesium;
    magnesium.FreeMg = magnesium.TotalMg = 0.001L;
    EXPECT_NEAR(EstimateIonicStrength(magnesium), 0.003L, 1e-18L);

    SolutionRecord atp = WithConstantsAt(0.2L, 8.0L);
    atp.FreeATP = 0.001L;
    EXPECT_NEAR(EstimateIonicStrength(atp) / 0.00809008L, 1, 1e-6L);

    EXPECT_EQ(EstimateIonicStrength(WithConstantsAt(0.2L, 8.0L)), 0.0L);
}

// With no protonation every field counts by its squared charge (the totals of the two
// metals by 2), and every field not listed counts nothing, however large.
TEST(EstimateIonicStrengthTest, EachFieldCountsByItsSquaredCharge) {
    const std::map<std::string_view, int> weights = {
        {"FreeATP", 16}, {"FreeEGTA", 16}, {"FreeEDTA", 16}, {"FreeADP", 9}, {"FreePO4", 9},
        {"HPO4", 4},     {"H2PO4", 1},     {"FreeMg", 4},    {"MgATP", 4},   {"MgEGTA", 4},
        {"MgEDTA", 4},   {"MgADP", 1},     {"FreeCa", 4},    {"CaATP", 4},   {"CaEGTA", 4},
        {"CaEDTA", 4},   {"CaADP", 1},     {"TotalMg", 2},   {"TotalCa", 2},
    };
    for (const auto& f : kRecordFields) {
        SolutionRecord r;
        r.*f.member = 0.001L;
        const auto w = weights.find(f.name);
        const long double expected = w == weights.end() ? 0 : w->second * 0.001L / 2;
        EXPECT_NEAR(EstimateIonicStrength(r), expected, 1e-20L) << f.name;
    }
}

// The protonated forms of ATP, EGTA, EDTA and ADP are counted from the free ligand and
// the proton constants: three protons for the 4- ligands, two for the 3- ones, never the
// neutral form; phosphate counts through its stored HPO4 and H2PO4 only.
TEST(EstimateIonicStrengthTest, ProtonatedFormsComeFromTheFreeLigandAndTheConstants) {
    SolutionRecord r;
    for (int i = 0; i < kLigands; ++i) {
        r.WorkK[i][H][0] = 2;
        r.WorkK[i][H][1] = 3;
        r.WorkK[i][H][2] = 5;
        r.WorkK[i][H][3] = 1e6L;
    }
    struct Row {
        const char* name;
        long double SolutionRecord::*free;
        long double weight;
    } rows[] = {
        {"ATP", &SolutionRecord::FreeATP, 16 + 9 * 2 + 4 * 6 + 1 * 30},
        {"EGTA", &SolutionRecord::FreeEGTA, 16 + 9 * 2 + 4 * 6 + 1 * 30},
        {"EDTA", &SolutionRecord::FreeEDTA, 16 + 9 * 2 + 4 * 6 + 1 * 30},
        {"ADP", &SolutionRecord::FreeADP, 9 + 4 * 2 + 1 * 6},
        {"PO4", &SolutionRecord::FreePO4, 9},
    };
    for (const auto& row : rows) {
        SolutionRecord q = r;
        q.*row.free = 0.001L;
        EXPECT_NEAR(EstimateIonicStrength(q), row.weight * 0.001L / 2, 1e-18L) << row.name;
    }
}

// The printed estimate depends on the order in which the sum is built: every field and
// every proton constant holds a value of its own, all of one magnitude and none a power
// of two, so that moving a term moves the last bits.
TEST(EstimateIonicStrengthTest, BuildsTheSumInItsOrder) {
    SolutionRecord r;
    long double spread = 0;
    const auto next = [&spread] {
        spread = spread + 0.6180339887L;
        spread = spread - static_cast<int>(spread);
        return 1 + spread;
    };
    for (const auto& f : kRecordFields)
        r.*f.member = 1e-3L * next();
    for (auto& ligand : r.WorkK)
        for (long double& k : ligand[H])
            k = next();
    // The estimate of this record as the program has always summed it, to the last bit.
    EXPECT_EQ(EstimateIonicStrength(r), 0x9.6efe42e56fe415dp-6L);
}

TEST(EstimateTrisTermTest, FallsLinearlyWithPHAloneAndTurnsNegative) {
    struct Row {
        long double pH, term;
    } rows[] = {{7.0L, 0.040708L}, {8.0L, 0.031184L}, {12.0L, -0.006912L}};
    for (const auto& row : rows) {
        SolutionRecord r;
        r.PH = row.pH;
        EXPECT_NEAR(EstimateTrisTerm(r), row.term, 5e-7L) << row.pH;
        SolutionRecord busy = WithConstantsAt(0.4L, row.pH);
        for (const auto& f : kRecordFields)
            if (f.name != "PH")
                busy.*f.member = 0.003L;
        EXPECT_EQ(EstimateTrisTerm(busy), EstimateTrisTerm(r)) << row.pH;
    }
    SolutionRecord zero;
    zero.PH = 268.44L / 23.81L;
    EXPECT_NEAR(EstimateTrisTerm(zero), 0, 1e-18L);
}

} // namespace
} // namespace molvex

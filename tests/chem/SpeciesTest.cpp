// The species of a solved record, from its free concentrations and working constants.

#include "chem/Species.h"
#include "chem/ConstantTable.h"
#include "chem/CopyConstants.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace molvex {
namespace {

SolutionRecord WithConstantsAt(long double ionicStrength, long double pH) {
    ConstantTable t;
    LoadDefaultConstants(t);
    CorrectForIonicStrength(t, ionicStrength);
    ConvertAtPH(t, pH);
    SolutionRecord r;
    r.IonicStrength = ionicStrength;
    r.PH = pH;
    CopyConstants(r, t);
    return r;
}

struct SpeciesRow {
    const char* name;
    long double value;
    long double expected; // to six significant digits
};

TEST(ComputeSpeciesTest, TwoTenthsMolarAtPH8MatchesTheTabulatedValues) {
    SolutionRecord r = WithConstantsAt(0.2L, 8.0L);
    r.FreeATP = 1e-4L;
    r.FreeMg = 1e-3L;
    r.FreeCa = 1e-7L;
    r.FreeEGTA = 1e-8L;
    r.FreePO4 = 1e-7L;
    ComputeSpecies(r);
    const SpeciesRow rows[] = {
        {"HATP", r.HATP, 2.00168e-6L},
        {"H2ATP", r.H2ATP, 1.59382e-10L},
        {"MgHATP", r.MgHATP, 1.00806e-7L},
        {"CaEGTA", r.CaEGTA, 3.73929e-5L},
        {"HPO4", r.HPO4, 3.18611e-4L},
        {"H2PO4", r.H2PO4, 1.45357e-5L},
        // 1e-3 x 1e-7 x BindingPoly[PO4][Mg] (241691): the only phosphate complex of Mg.
        {"MgHPO4", r.MgHPO4, 2.41691e-5L},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(row.value / row.expected, 1, 5e-6L) << row.name;
}

// Distinct constants and free values, so that a species built from the wrong constant,
// the wrong step, the wrong metal or the wrong parent shows.
TEST(ComputeSpeciesTest, EachSpeciesUsesItsOwnConstantMetalAndParent) {
    SolutionRecord r;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k)
                r.WorkK[i][j][k] = 1 + i + j / 8.0L + k / 64.0L;
    auto K = [](int i, int j, int k) { return 1 + i + j / 8.0L + (k - 1) / 64.0L; };
    r.FreeMg = 2;
    r.FreeCa = 3;
    r.FreeATP = 5;
    r.FreeEGTA = 7;
    r.FreeEDTA = 11;
    r.FreeADP = 13;
    r.FreePO4 = 17;
    ComputeSpecies(r);

    struct Row {
        const char* name;
        long double value, expected;
    };
    std::vector<Row> rows = {
        {"CaEGTA", r.CaEGTA, 3 * K(EGTA, Ca, 1) * 7},
        {"MgEGTA", r.MgEGTA, 2 * K(EGTA, Mg, 1) * 7},
        {"CaEDTA", r.CaEDTA, 3 * K(EDTA, Ca, 1) * 11},
        {"MgEDTA", r.MgEDTA, 2 * K(EDTA, Mg, 1) * 11},
        {"HPO4", r.HPO4, K(PO4, H, 1) * 17},
        {"H2PO4", r.H2PO4, K(PO4, H, 2) * K(PO4, H, 1) * 17},
        {"CaHPO4", r.CaHPO4, 3 * K(PO4, Ca, 2) * K(PO4, H, 1) * 17},
        {"MgHPO4", r.MgHPO4, 2 * K(PO4, Mg, 2) * K(PO4, H, 1) * 17},
    };
    struct Protonated {
        const char* name;
        int ligand;
        long double free, h, h2, mgH, caH;
    } protonated[] = {
        {"ATP", ATP, 5, r.HATP, r.H2ATP, r.MgHATP, r.CaHATP},
        {"EGTA", EGTA, 7, r.HEGTA, r.H2EGTA, r.MgHEGTA, r.CaHEGTA},
        {"EDTA", EDTA, 11, r.HEDTA, r.H2EDTA, r.MgHEDTA, r.CaHEDTA},
        {"ADP", ADP, 13, r.HADP, r.H2ADP, r.MgHADP, r.CaHADP},
    };
    for (const auto& p : protonated) {
        const long double h = K(p.ligand, H, 1) * p.free;
        rows.push_back({"H", p.h, h});
        rows.push_back({"H2", p.h2, K(p.ligand, H, 2) * h});
        rows.push_back({"MgH", p.mgH, 2 * K(p.ligand, Mg, 2) * h});
        rows.push_back({"CaH", p.caH, 3 * K(p.ligand, Ca, 2) * h});
    }
    for (std::size_t n = 0; n < rows.size(); ++n)
        EXPECT_NEAR(rows[n].value / rows[n].expected, 1, 1e-18L)
            << rows[n].name << " (row " << n << ")";
}

bool IsSpeciesField(std::string_view name) {
    static constexpr std::string_view kSpecies[] = {
        "HATP",   "H2ATP",   "MgHATP", "CaHATP", "HEGTA",   "H2EGTA",  "MgEGTA", "MgHEGTA",
        "CaEGTA", "CaHEGTA", "HEDTA",  "H2EDTA", "MgHEDTA", "CaHEDTA", "MgEDTA", "CaEDTA",
        "HADP",   "H2ADP",   "MgHADP", "CaHADP", "HPO4",    "H2PO4",   "MgHPO4", "CaHPO4"};
    for (auto s : kSpecies)
        if (s == name)
            return true;
    return false;
}

TEST(ComputeSpeciesTest, WritesTheTwentyFourSpeciesAndNothingElse) {
    SolutionRecord r = WithConstantsAt(0.15L, 7.2L);
    long double sentinel = 0.25L;
    for (const auto& f : kRecordFields)
        r.*f.member = (sentinel += 0.001L);
    const SolutionRecord before = r;
    ComputeSpecies(r);
    int written = 0;
    for (const auto& f : kRecordFields) {
        if (IsSpeciesField(f.name)) {
            ++written;
            EXPECT_NE(r.*f.member, before.*f.member) << f.name;
        } else {
            EXPECT_EQ(r.*f.member, before.*f.member) << f.name;
        }
    }
    EXPECT_EQ(written, 24);
}

} // namespace
} // namespace molvex

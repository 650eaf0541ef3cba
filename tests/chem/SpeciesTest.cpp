// The species of a solved record, from its free concentrations and working constants.

#include "chem/Species.h"
#include "RecordWithConstants.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace molvex {
namespace {

using test::WithConstantsAt;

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
// the wrong step, the wrong metal or the wrong parent shows; none of them is a power of
// two, so a metal term multiplied in another order than free metal x K x ligand species
// shows in the last bits.
TEST(ComputeSpeciesTest, EachSpeciesUsesItsOwnConstantMetalAndParentInOrder) {
    auto K = [](int i, int j, int k) { return 1 + i + j / 7.0L + k / 13.0L; };
    SolutionRecord r;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k)
                r.WorkK[i][j][k - 1] = K(i, j, k);
    r.FreeMg = 2 / 3.0L;
    r.FreeCa = 3 / 7.0L;
    r.FreeATP = 5 / 11.0L;
    r.FreeEGTA = 7 / 3.0L;
    r.FreeEDTA = 11 / 9.0L;
    r.FreeADP = 13 / 17.0L;
    r.FreePO4 = 17 / 19.0L;
    const SolutionRecord in = r;
    ComputeSpecies(r);

    struct Row {
        const char* name;
        long double value, expected;
    };
    const long double hpo4 = K(PO4, H, 1) * in.FreePO4;
    std::vector<Row> rows = {
        {"CaEGTA", r.CaEGTA, in.FreeCa * K(EGTA, Ca, 1) * in.FreeEGTA},
        {"MgEGTA", r.MgEGTA, in.FreeMg * K(EGTA, Mg, 1) * in.FreeEGTA},
        {"CaEDTA", r.CaEDTA, in.FreeCa * K(EDTA, Ca, 1) * in.FreeEDTA},
        {"MgEDTA", r.MgEDTA, in.FreeMg * K(EDTA, Mg, 1) * in.FreeEDTA},
        {"HPO4", r.HPO4, hpo4},
        {"H2PO4", r.H2PO4, K(PO4, H, 2) * hpo4},
        {"CaHPO4", r.CaHPO4, in.FreeCa * K(PO4, Ca, 2) * hpo4},
        {"MgHPO4", r.MgHPO4, in.FreeMg * K(PO4, Mg, 2) * hpo4},
    };
    struct Protonated {
        const char* name;
        int ligand;
        long double free, h, h2, mgH, caH;
    } protonated[] = {
        {"ATP", ATP, in.FreeATP, r.HATP, r.H2ATP, r.MgHATP, r.CaHATP},
        {"EGTA", EGTA, in.FreeEGTA, r.HEGTA, r.H2EGTA, r.MgHEGTA, r.CaHEGTA},
        {"EDTA", EDTA, in.FreeEDTA, r.HEDTA, r.H2EDTA, r.MgHEDTA, r.CaHEDTA},
        {"ADP", ADP, in.FreeADP, r.HADP, r.H2ADP, r.MgHADP, r.CaHADP},
    };
    for (const auto& p : protonated) {
        const long double h = K(p.ligand, H, 1) * p.free;
        rows.push_back({p.name, p.h, h});
        rows.push_back({p.name, p.h2, K(p.ligand, H, 2) * h});
        rows.push_back({p.name, p.mgH, in.FreeMg * K(p.ligand, Mg, 2) * h});
        rows.push_back({p.name, p.caH, in.FreeCa * K(p.ligand, Ca, 2) * h});
    }
    for (std::size_t n = 0; n < rows.size(); ++n)
        EXPECT_EQ(rows[n].value, rows[n].expected) << rows[n].name << " (row " << n << ")";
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

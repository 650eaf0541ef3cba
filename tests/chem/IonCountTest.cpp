// The count of every ion: the charge balance closes with the titrant, the ionic strength
// is the hand count of small records, and the buffer's charged forms follow its pKa.

#include "chem/IonCount.h"
#include "chem/PhBuffers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace molvex {
namespace {

// At pH 7 H+ and OH- are 1e-7 M each: they cancel to 7e-10 M of charge and add 1.0e-7 M to
// I. Every hand count below leaves them out and the tolerance covers them, far below any
// missed or miscounted species (1e-4 M and up).
constexpr long double kTolerance = 2e-7L;

SolutionRecord AtPH7() {
    SolutionRecord r;
    r.PH = 7;
    return r;
}

struct CountCase {
    const char* name;
    SolutionRecord record;
    IonCountInputs inputs;
    long double atIonicStrength;
    long double titrant;       // mol/l, by hand
    long double ionicStrength; // mol/l, by hand
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

SolutionRecord MgChlorideOnly() {
    SolutionRecord r = AtPH7();
    r.TotalMg = r.FreeMg = 1e-3L;
    return r;
}

// 0.1 mM EGTA4- with step constants (times [H+]) 100 and 10: 10 mM HEGTA3-, 100 mM H2EGTA2-.
SolutionRecord ProtonatedEgta() {
    SolutionRecord r = AtPH7();
    r.FreeEGTA = 1e-4L;
    r.WorkK[EGTA][H][0] = 100;
    r.WorkK[EGTA][H][1] = 10;
    return r;
}

// 1 mM each of Ca2+, EGTA4- and CaEGTA2- (K = 1000 per M), 2 mM Ca added as CaCl2.
SolutionRecord Complexes() {
    SolutionRecord r = AtPH7();
    r.TotalCa = 2e-3L;
    r.FreeCa = r.FreeEGTA = 1e-3L;
    r.WorkK[EGTA][Ca][0] = 1000;
    return r;
}

IonCountInputs With(Titrant t, long double k = 0, long double cl = 0) {
    IonCountInputs in;
    in.titrant = t;
    in.potassium = k;
    in.chloride = cl;
    return in;
}

IonCountInputs Hepes(long double total) {
    IonCountInputs in;
    in.buffer = FindPhBuffer("hepes");
    in.bufferTotal = total;
    return in;
}

const CountCase kCases[] = {
    // Mg2+ 1 mM and its 2 mM Cl- balance; KCl 100 mM adds 100 mM: I = (4 + 2 + 200) / 2 mM.
    {"MgChlorideInKClNeedsNoTitrant", MgChlorideOnly(), With(Titrant::KOH, 0.1L, 0.1L), 0, 0,
     0.103L},
    // -0.4 - 30 - 200 mM of charge; KOH 230.4 mM; I = (1.6 + 90 + 400 + 230.4) / 2 mM.
    {"EgtaAcidTakesKOH", ProtonatedEgta(), With(Titrant::KOH), 0, 0.2304L, 0.361L},
    {"EgtaAcidTakesNaOHAlike", ProtonatedEgta(), With(Titrant::NaOH), 0, 0.2304L, 0.361L},
    // HCl has the wrong sign: the count says so with a negative amount.
    {"EgtaAcidWithHClIsNegative", ProtonatedEgta(), With(Titrant::HCl), 0, -0.2304L, 0.361L},
    // Ca2+ +2, EGTA4- -4, CaEGTA2- -2, Cl- -4 mM of charge: KOH 8 mM;
    // I = (4 + 16 + 4 + 4 + 8) / 2 mM = 18 mM.
    {"ComplexesCountWithTheirCharge", Complexes(), With(Titrant::KOH), 0, 8e-3L, 18e-3L},
    // 20 mM HEPES at pH 7 against pKa 7.565, I = 0: base fraction 1 / (1 + 10^0.565).
    {"HepesAtZeroIonicStrength", AtPH7(), Hepes(0.02L), 0, 0.02L / (1 + std::pow(10.0L, 0.565L)),
     0.02L / (1 + std::pow(10.0L, 0.565L))},
};

class IonCountCase : public ::testing::TestWithParam<CountCase> {};

TEST_P(IonCountCase, MatchesTheHandCount) {
    const CountCase& c = GetParam();
    const IonCount count = CountIons(c.record, c.inputs, c.atIonicStrength);
    EXPECT_NEAR(count.titrant, c.titrant, kTolerance);
    EXPECT_NEAR(count.ionicStrength, c.ionicStrength, kTolerance);
    // The titrant's ion closes the charge balance.
    const long double sign = c.inputs.titrant == Titrant::HCl ? -1 : 1;
    EXPECT_NEAR(count.chargeBeforeTitrant + sign * count.titrant, 0, 1e-15L);
}

INSTANTIATE_TEST_SUITE_P(IonCount, IonCountCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At pH = pKa and I = 0.1 M the Davies term (0.107040 at A = 0.5091) shifts the balance
// toward the anion of a zwitterionic buffer and toward the neutral base of a cationic one.
TEST(IonCount, BufferChargeShiftsWithIonicStrengthAsItsChargesDemand) {
    IonCountInputs hepes = Hepes(0.02L);
    SolutionRecord r = AtPH7();
    r.PH = hepes.buffer->pKa25;
    EXPECT_NEAR(CountIons(r, hepes, 0).bufferProtonated, 0.5L, 1e-12L);
    EXPECT_NEAR(CountIons(r, hepes, 0.1L).bufferProtonated, 1 - 0.561307L, 1e-6L);
    PhBuffer cationic = *hepes.buffer;
    cationic.acidCharge = 1;
    hepes.buffer = cationic;
    EXPECT_NEAR(CountIons(r, hepes, 0.1L).bufferProtonated, 0.561307L, 1e-6L);
}

// The values read from the sources, and the ones no source gave stay absent.
TEST(PhBuffers, CarryTheSourcedValuesOnly) {
    struct Row {
        const char* name;
        long double pKa; // NaN: unsourced
    };
    const long double none = std::nanl("");
    for (const Row& row : {Row{"HEPES", 7.565L}, Row{"TES", 7.550L}, Row{"BES", 7.187L},
                           Row{"MOPS", 7.18L}, Row{"PIPES", none}, Row{"Tris", 8.07L}}) {
        const auto b = FindPhBuffer(row.name);
        ASSERT_TRUE(b) << row.name;
        EXPECT_EQ(HasPKa(*b), !std::isnan(row.pKa)) << row.name;
        if (HasPKa(*b)) {
            EXPECT_EQ(b->pKa25, row.pKa) << row.name;
        }
        EXPECT_FALSE(b->source.empty()) << row.name;
    }
    EXPECT_FALSE(FindPhBuffer("HEPPSO"));
}

} // namespace
} // namespace molvex

// The count of every ion: the charge balance closes with the titrant, the ionic strength
// is the hand count of small records, added components' species among them, and the
// buffer's charged forms follow its pKa and water's A at the temperature.

#include "chem/IonCount.h"
#include "chem/PhBuffers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
    std::vector<ComponentResult> added;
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

// An added ligand L (free form 3-) and an added metal X (2+) at pH 7: 1 mM L3-, 2 mM HL2-,
// 0.5 mM XL- and 0.5 mM free X2+ of 1 mM X added as XCl2. XL- is in both blocks and counts
// once.
std::vector<ComponentResult> LigandAndMetal() {
    ComponentResult l{"L", ComponentKind::Ligand, -3, 3.5e-3L, 1e-3L, {}};
    l.species = {{"HL", 2e-3L, "", -2, false}, {"XL", 0.5e-3L, "X", -1, false}};
    ComponentResult x{"X", ComponentKind::Metal, 2, 1e-3L, 0.5e-3L, {}};
    x.species = {{"XL", 0.5e-3L, "X", -1, true}};
    return {l, x};
}

// K+ as an added metal, 100 mM, all free: the counter-ion of that name, not counted again
// and without a chloride of its own.
std::vector<ComponentResult> AddedPotassium() {
    return {{"K", ComponentKind::Metal, 1, 0.1L, 0.1L, {}}};
}

const CountCase kCases[] = {
    // Mg2+ 1 mM and its 2 mM Cl- balance; KCl 100 mM adds 100 mM: I = (4 + 2 + 200) / 2 mM.
    {"MgChlorideInKClNeedsNoTitrant",
     MgChlorideOnly(),
     {},
     With(Titrant::KOH, 0.1L, 0.1L),
     0,
     0,
     0.103L},
    // -0.4 - 30 - 200 mM of charge; KOH 230.4 mM; I = (1.6 + 90 + 400 + 230.4) / 2 mM.
    {"EgtaAcidTakesKOH", ProtonatedEgta(), {}, With(Titrant::KOH), 0, 0.2304L, 0.361L},
    {"EgtaAcidTakesNaOHAlike", ProtonatedEgta(), {}, With(Titrant::NaOH), 0, 0.2304L, 0.361L},
    // HCl has the wrong sign: the count says so with a negative amount.
    {"EgtaAcidWithHClIsNegative", ProtonatedEgta(), {}, With(Titrant::HCl), 0, -0.2304L, 0.361L},
    // Ca2+ +2, EGTA4- -4, CaEGTA2- -2, Cl- -4 mM of charge: KOH 8 mM;
    // I = (4 + 16 + 4 + 4 + 8) / 2 mM = 18 mM.
    {"ComplexesCountWithTheirCharge", Complexes(), {}, With(Titrant::KOH), 0, 8e-3L, 18e-3L},
    // 20 mM HEPES at pH 7 against pKa 7.565, I = 0: base fraction 1 / (1 + 10^0.565).
    {"HepesAtZeroIonicStrength",
     AtPH7(),
     {},
     Hepes(0.02L),
     0,
     0.02L / (1 + std::pow(10.0L, 0.565L)),
     0.02L / (1 + std::pow(10.0L, 0.565L))},
    // L -3 - 4, XL -0.5, X +1, Cl- -2 mM: KOH 8.5 mM; I = (9 + 8 + 0.5 + 2 + 2 + 8.5) / 2 mM.
    {"AddedLigandAndMetalCountOnceEach", AtPH7(), LigandAndMetal(), With(Titrant::KOH), 0, 8.5e-3L,
     15e-3L},
    // K+ 100 mM (the component's) and Cl- 100 mM: no titrant, I = 100 mM.
    {"AddedKIsTheCounterIonOnce", AtPH7(), AddedPotassium(), With(Titrant::KOH, 0.1L, 0.1L), 0, 0,
     0.1L},
};

class IonCountCase : public ::testing::TestWithParam<CountCase> {};

TEST_P(IonCountCase, MatchesTheHandCount) {
    const CountCase& c = GetParam();
    const IonCount count = CountIons(c.record, c.added, c.inputs, c.atIonicStrength, 25);
    EXPECT_NEAR(count.titrant, c.titrant, kTolerance);
    EXPECT_NEAR(count.ionicStrength, c.ionicStrength, kTolerance);
    // The titrant's ion closes the charge balance.
    const long double sign = c.inputs.titrant == Titrant::HCl ? -1 : 1;
    EXPECT_NEAR(count.chargeBeforeTitrant + sign * count.titrant, 0, 1e-15L);
}

INSTANTIATE_TEST_SUITE_P(IonCount, IonCountCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At pH = pKa and I = 0.1 M Davies' term, A x 0.210253, shifts the balance toward the anion
// of a zwitterionic buffer and toward the neutral base of a cationic one, by A of water at
// the temperature: 0.492 at 0 C and 0.522 at 37 C, the values A tables carry to three
// decimals (the fixed 0.5091 of the table of constants would give 0.438693 at both).
TEST(IonCount, BufferChargeShiftsWithIonicStrengthAndTemperatureAsItsChargesDemand) {
    struct Row {
        long double celsius;
        long double protonated; // of a zwitterionic buffer, 1 / (1 + 10^(A x 0.210253))
    };
    for (const Row& row : {Row{0, 0.440732L}, Row{37, 0.437156L}}) {
        IonCountInputs hepes = Hepes(0.02L);
        SolutionRecord r = AtPH7();
        r.PH = PKaAt(*hepes.buffer, row.celsius).pKa; // HEPES's pKa moves with its enthalpy
        EXPECT_NEAR(CountIons(r, {}, hepes, 0, row.celsius).bufferProtonated, 0.5L, 1e-12L);
        // The tolerance covers A's third decimal.
        EXPECT_NEAR(CountIons(r, {}, hepes, 0.1L, row.celsius).bufferProtonated, row.protonated,
                    1e-4L)
            << row.celsius << " C";
        PhBuffer cationic = *hepes.buffer;
        cationic.acidCharge = 1;
        hepes.buffer = cationic;
        EXPECT_NEAR(CountIons(r, {}, hepes, 0.1L, row.celsius).bufferProtonated, 1 - row.protonated,
                    1e-4L)
            << row.celsius << " C";
    }
}

// The count takes the buffer's pKa at its temperature: HEPES by van 't Hoff with its 20.8
// kJ/mol, 7.565 - 20800 / (R ln 10) (1/298.15 - 1/310.15) = 7.4240 at 37 C; TES, with no
// temperature dependence read, keeps 7.550 and says it was not moved.
TEST(IonCount, TakesTheBuffersPKaAtTheTemperature) {
    struct Row {
        const char* buffer;
        long double celsius, pKa;
        bool moved;
    };
    for (const Row& row : {Row{"HEPES", 25, 7.565L, true}, Row{"HEPES", 37, 7.4240L, true},
                           Row{"TES", 37, 7.550L, false}}) {
        IonCountInputs in = Hepes(0.02L);
        in.buffer = FindPhBuffer(row.buffer);
        const IonCount count = CountIons(AtPH7(), {}, in, 0, row.celsius);
        EXPECT_NEAR(count.bufferPKa, row.pKa, 1e-4L) << row.buffer << row.celsius;
        EXPECT_EQ(count.bufferPKaMoved, row.moved) << row.buffer << row.celsius;
        // At zero ionic strength the base fraction is 1 / (1 + 10^(pKa - pH)).
        EXPECT_NEAR(count.bufferProtonated, 1 / (1 + std::pow(10.0L, 7 - row.pKa)), 1e-4L);
    }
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

// The binding-constant table: the defaults, the correction to an ionic strength and the
// conversion at a pH.

#include "chem/ConstantTable.h"
#include "chem/ActivityTerm.h"
#include "chem/Numeric.h"

#include <gtest/gtest.h>

namespace molvex {
namespace {

// Every constant of the default table with its reference value and the multiple of the
// activity-term difference that the correction subtracts: 2m for a proton, 4m for a metal,
// m the charge step (5 - k for the 4- ligands, 4 - k for the 3- ones).
struct PresentConstant {
    Ligand ligand;
    Cation cation;
    int k;
    long double refLogK;
    bool exact; // a decimal of the table, not derived from the activity term
    int multiple;
};

const PresentConstant kPresent[] = {
    {ATP, H, 1, 6.5L, true, 8},        {ATP, H, 2, 4.05L, true, 6},
    {ATP, Mg, 1, 4.0L, true, 16},      {ATP, Mg, 2, 2.0L, true, 12},
    {ATP, Ca, 1, 3.6L, true, 16},      {ATP, Ca, 2, 1.8L, true, 12},
    {EGTA, H, 1, 9.46L, true, 8},      {EGTA, H, 2, 8.85L, true, 6},
    {EGTA, H, 3, 2.65L, true, 4},      {EGTA, H, 4, 2.0L, true, 2},
    {EGTA, Mg, 1, 5.2L, true, 16},     {EGTA, Mg, 2, 3.4L, true, 12},
    {EGTA, Ca, 1, 10.97L, true, 16},   {EGTA, Ca, 2, 5.3L, true, 12},
    {EDTA, H, 1, 10.26L, true, 8},     {EDTA, H, 2, 6.16L, true, 6},
    {EDTA, H, 3, 2.67L, true, 4},      {EDTA, H, 4, 1.99L, true, 2},
    {EDTA, Mg, 1, 8.69L, true, 16},    {EDTA, Mg, 2, 2.28L, true, 12},
    {EDTA, Ca, 1, 10.59L, true, 16},   {EDTA, Ca, 2, 3.51L, true, 12},
    {ADP, H, 1, 6.44L, true, 6},       {ADP, H, 2, 3.93L, true, 4},
    {ADP, Mg, 1, 3.17L, true, 12},     {ADP, Mg, 2, 1.64L, true, 8},
    {ADP, Ca, 1, 2.86L, true, 12},     {ADP, Ca, 2, 1.58L, true, 8},
    {PO4, H, 1, 11.652215L, false, 6}, {PO4, H, 2, 6.758477L, false, 4},
    {PO4, H, 3, 1.936738L, false, 2},  {PO4, Mg, 2, 2.078606L, false, 8},
    {PO4, Ca, 2, 1.898606L, false, 8},
};

const PresentConstant* FindPresent(int ligand, int cation, int k) {
    for (const auto& c : kPresent)
        if (c.ligand == ligand && c.cation == cation && c.k == k)
            return &c;
    return nullptr;
}

template <typename Check> void ForEachEntry(Check check) {
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k)
                check(i, j, k);
}

// A table whose every layer holds leftovers, so that a step that skips an entry shows.
ConstantTable Scribbled() {
    ConstantTable t;
    ForEachEntry([&](int i, int j, int k) {
        t.RefLogK[i][j][k - 1] = -7;
        t.LogK[i][j][k - 1] = -8;
        t.CondK[i][j][k - 1] = -9;
    });
    for (auto& ligand : t.BindingPoly)
        for (auto& value : ligand)
            value = -10;
    return t;
}

ConstantTable DefaultsAt(long double ionicStrength, long double pH) {
    ConstantTable t = Scribbled();
    LoadDefaultConstants(t);
    CorrectForIonicStrength(t, ionicStrength);
    ConvertAtPH(t, pH);
    return t;
}

TEST(LoadDefaultConstantsTest, StoresEveryDefaultAndZeroForEachAbsentEntry) {
    ConstantTable t = Scribbled();
    LoadDefaultConstants(t);
    int present = 0;
    ForEachEntry([&](int i, int j, int k) {
        const long double value = t.RefLogK[i][j][k - 1];
        const PresentConstant* c = FindPresent(i, j, k);
        if (!c) {
            EXPECT_EQ(value, 0.0L) << i << " " << j << " " << k;
            EXPECT_FALSE(IsPresent(t, i, j, k));
            return;
        }
        ++present;
        EXPECT_TRUE(IsPresent(t, i, j, k));
        if (c->exact) {
            EXPECT_EQ(value, c->refLogK) << i << " " << j << " " << k;
        } else {
            EXPECT_NEAR(value, c->refLogK, 5e-7L) << i << " " << j << " " << k;
        }
    });
    EXPECT_EQ(present, 33);
    // Only the reference layer is written.
    EXPECT_EQ(t.LogK[ATP][H][0], -8);
    EXPECT_EQ(t.CondK[PO4][Ca][3], -9);
    EXPECT_EQ(t.BindingPoly[ADP][Mg], -10);
}

TEST(CorrectForIonicStrengthTest, AtTheReferenceEveryLogKEqualsItsReferenceExactly) {
    const ConstantTable t = DefaultsAt(0.1L, 7);
    ForEachEntry([&](int i, int j, int k) {
        EXPECT_EQ(t.LogK[i][j][k - 1], t.RefLogK[i][j][k - 1]) << i << " " << j << " " << k;
    });
}

// The charge step of every entry, seen through the correction at 0.2 M and at 0 M.
TEST(CorrectForIonicStrengthTest, SubtractsTheSquaredChargeStepOfEachEntry) {
    for (long double ionicStrength : {0.2L, 0.0L, 0.5L}) {
        const ConstantTable t = DefaultsAt(ionicStrength, 7);
        const long double diff = ActivityTerm(ionicStrength) - ActivityTerm(0.1L);
        ForEachEntry([&](int i, int j, int k) {
            const PresentConstant* c = FindPresent(i, j, k);
            const long double expected = c ? t.RefLogK[i][j][k - 1] - c->multiple * diff : 0.0L;
            EXPECT_NEAR(t.LogK[i][j][k - 1], expected, 1e-17L)
                << "I " << ionicStrength << ": " << i << " " << j << " " << k;
            if (!c) {
                EXPECT_EQ(t.LogK[i][j][k - 1], 0.0L);
            }
        });
    }
}

TEST(CorrectForIonicStrengthTest, TwoTenthsMolarMatchesTheTabulatedValues) {
    const ConstantTable t = DefaultsAt(0.2L, 8);
    EXPECT_NEAR(ActivityTerm(0.2L) - ActivityTerm(0.1L), 0.0248257L, 1e-7L);
    EXPECT_NEAR(t.LogK[ATP][H][0], 6.301394L, 5e-7L);
    EXPECT_NEAR(t.LogK[ATP][Mg][0], 3.602789L, 5e-7L);
    EXPECT_NEAR(t.LogK[EGTA][Ca][0], 10.572789L, 5e-7L);
    // The phosphate metal constants return to the values they were stored from.
    EXPECT_NEAR(t.LogK[PO4][Mg][1], 1.88L, 1e-18L);
    EXPECT_NEAR(t.LogK[PO4][Ca][1], 1.7L, 1e-18L);
}

TEST(CorrectForIonicStrengthTest, BelowTheReferenceEveryPresentConstantRises) {
    const ConstantTable t = DefaultsAt(0.05L, 7);
    EXPECT_NEAR(ActivityTerm(0.05L) - ActivityTerm(0.1L), -0.0190959L, 1e-7L);
    EXPECT_NEAR(t.LogK[ATP][H][0], 6.652767L, 5e-7L);
    for (const auto& c : kPresent)
        EXPECT_GT(t.LogK[c.ligand][c.cation][c.k - 1], t.RefLogK[c.ligand][c.cation][c.k - 1])
            << c.ligand << " " << c.cation << " " << c.k;
}

struct ConvertedRow {
    const char* name;
    long double value;
    long double expected; // to about six significant digits
};

TEST(ConvertAtPHTest, TwoTenthsMolarAtPH8MatchesTheTabulatedValues) {
    const ConstantTable t = DefaultsAt(0.2L, 8.0L);
    const ConvertedRow rows[] = {
        {"CondK ATP-H k1, proton constant times [H+]", t.CondK[ATP][H][0], 0.0200168L},
        {"CondK EGTA-Ca k1, metal constant not shifted", t.CondK[EGTA][Ca][0], 3.73929e10L},
        {"CondK PO4-H k1", t.CondK[PO4][H][0], 3186.11L},
        {"CondK PO4-Mg k2", t.CondK[PO4][Mg][1], 75.8578L},
        {"BindingPoly ATP-H", t.BindingPoly[ATP][H], 1.02002L},
        {"BindingPoly ATP-Mg", t.BindingPoly[ATP][Mg], 4007.72L},
        {"BindingPoly PO4-Mg, no MgPO4", t.BindingPoly[PO4][Mg], 241691.0L},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(row.value / row.expected, 1, 5e-6L) << row.name;
    EXPECT_EQ(t.BindingPoly[PO4][Mg], t.CondK[PO4][H][0] * t.CondK[PO4][Mg][1]);
}

TEST(ConvertAtPHTest, ProtonConstantsShiftTenfoldPerPHUnitAndMetalConstantsNot) {
    const ConstantTable at7 = DefaultsAt(0.2L, 7);
    const ConstantTable at8 = DefaultsAt(0.2L, 8);
    for (const auto& c : kPresent) {
        const long double k7 = at7.CondK[c.ligand][c.cation][c.k - 1];
        const long double k8 = at8.CondK[c.ligand][c.cation][c.k - 1];
        if (c.cation == H) {
            EXPECT_NEAR(k7 / k8, 10, 1e-14L) << c.ligand << " " << c.k;
        } else {
            EXPECT_EQ(k7, k8) << c.ligand << " " << c.cation << " " << c.k;
        }
    }
}

TEST(ConvertAtPHTest, AbsentEntriesAreExactlyZeroAtAnyIonicStrengthAndPH) {
    for (long double ionicStrength : {0.0L, 0.0005L, 0.05L, 0.2L, 0.5L})
        for (long double pH : {-1.0L, 2.0L, 7.0L, 12.0L}) {
            const ConstantTable t = DefaultsAt(ionicStrength, pH);
            ForEachEntry([&](int i, int j, int k) {
                if (!FindPresent(i, j, k)) {
                    EXPECT_EQ(t.CondK[i][j][k - 1], 0.0L)
                        << "I " << ionicStrength << " pH " << pH << ": " << i << j << k;
                }
            });
        }
}

// At pH 2 the third and fourth protons of EGTA and EDTA matter.
TEST(ConvertAtPHTest, ProtonPolynomialSumsEveryProtonationForm) {
    const ConstantTable t = DefaultsAt(0.15L, 2);
    for (int i = 0; i < kLigands; ++i) {
        const auto& K = t.CondK[i][H];
        const long double expanded =
            1 + K[0] + K[0] * K[1] + K[0] * K[1] * K[2] + K[0] * K[1] * K[2] * K[3];
        EXPECT_NEAR(t.BindingPoly[i][H] / expanded, 1, 1e-17L) << i;
    }
    // ATP has two protons only.
    const auto& K = t.CondK[ATP][H];
    EXPECT_EQ(t.BindingPoly[ATP][H], (K[1] + 1) * K[0] + 1);
}

// The metal polynomial reads steps 1 to 3 of the metal and never step 4; the defaults
// have no step 3, so two are added here.
TEST(ConvertAtPHTest, MetalPolynomialUsesThreeStepsAndIgnoresTheFourth) {
    ConstantTable t;
    LoadDefaultConstants(t);
    t.RefLogK[EGTA][Mg][2] = 1.5L;
    t.RefLogK[EGTA][Mg][3] = 9.0L;
    t.Present[EGTA][Mg][2] = t.Present[EGTA][Mg][3] = true;
    CorrectForIonicStrength(t, 0.1L);
    ConvertAtPH(t, 8.5L);
    const auto& KH = t.CondK[EGTA][H];
    const auto& KM = t.CondK[EGTA][Mg];
    EXPECT_EQ(KM[3], Pow10(9.0L));
    const long double expanded = KM[0] + KH[0] * KM[1] + KH[0] * KH[1] * KM[2];
    EXPECT_NEAR(t.BindingPoly[EGTA][Mg] / expanded, 1, 1e-17L);
    EXPECT_GT(KH[0] * KH[1] * KM[2] / expanded, 1e-3L);
    // Calcium, untouched, has the two-step sum.
    const auto& KC = t.CondK[EGTA][Ca];
    EXPECT_NEAR(t.BindingPoly[EGTA][Ca] / (KC[0] + KH[0] * KC[1]), 1, 1e-17L);
}

// Presence is its own flag: a log K of 0 or below is a constant like any other, and a value
// left in an absent entry takes no part.
TEST(ConstantPresenceTest, PresenceIsExplicitNotTheSignOfTheValue) {
    ConstantTable t;
    LoadDefaultConstants(t);
    t.RefLogK[ATP][Mg][0] = 0.0L;   // present, K = 1
    t.RefLogK[ATP][Ca][0] = -1.25L; // present, K < 1
    t.RefLogK[ATP][H][2] = 3.0L;    // absent, whatever it holds
    CorrectForIonicStrength(t, 0.1L);
    ConvertAtPH(t, 7.0L);
    EXPECT_EQ(t.CondK[ATP][Mg][0], Pow10(0.0L));
    EXPECT_EQ(t.CondK[ATP][Ca][0], Pow10(-1.25L));
    EXPECT_EQ(t.CondK[ATP][H][2], 0.0L);
    const auto& kh = t.CondK[ATP][H];
    EXPECT_EQ(t.BindingPoly[ATP][H], ((1 * kh[1] + 1) * kh[0] + 1));
    // A present constant at 0 is corrected like the others: at 0.2 M it falls below 0.
    CorrectForIonicStrength(t, 0.2L);
    EXPECT_LT(t.LogK[ATP][Mg][0], 0.0L);
}

// The reference ionic strength and the activity coefficient are the table's: the correction
// subtracts nothing at the table's own reference and scales with the coefficient.
TEST(ConstantPresenceTest, ReferenceConditionsAreParametersOfTheTable) {
    ConstantTable builtIn;
    LoadDefaultConstants(builtIn);
    EXPECT_EQ(builtIn.reference.ionicStrength, 0.1L);
    EXPECT_EQ(builtIn.reference.activityCoefficient, 0.5091L);

    ConstantTable atTwo = builtIn;
    atTwo.reference.ionicStrength = 0.2L;
    CorrectForIonicStrength(atTwo, 0.2L);
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k)
                EXPECT_EQ(atTwo.LogK[i][j][k], atTwo.RefLogK[i][j][k]);

    ConstantTable halfA = builtIn;
    halfA.reference.activityCoefficient = 0.5091L / 2;
    CorrectForIonicStrength(builtIn, 0.5L);
    CorrectForIonicStrength(halfA, 0.5L);
    const long double full = builtIn.RefLogK[ATP][H][0] - builtIn.LogK[ATP][H][0];
    const long double half = halfA.RefLogK[ATP][H][0] - halfA.LogK[ATP][H][0];
    EXPECT_NEAR(half / full, 0.5L, 1e-15L);
}

} // namespace
} // namespace molvex

// The constants in use reach the record block by block, in the element order of the
// record: WorkK at position 45 + 12 ligand + 4 cation + (k - 1), WorkPoly at
// 105 + 3 ligand + cation.

#include "chem/CopyConstants.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace molvex {
namespace {

// The real at a position of the record, counted from IonicStrength.
long double AtPosition(const SolutionRecord& r, int position) {
    long double value;
    std::memcpy(&value, reinterpret_cast<const char*>(&r) + position * sizeof(long double),
                sizeof value);
    return value;
}

TEST(CopyConstantsTest, EveryConstantLandsAtItsPositionUnchanged) {
    ConstantTable t;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j) {
            t.BindingPoly[i][j] = -(100 * i + 10 * j) - 0.5L;
            for (int k = 1; k <= kSteps; ++k)
                t.CondK[i][j][k - 1] = 100 * i + 10 * j + k + 1e-17L;
        }
    SolutionRecord r;
    long double sentinel = 1;
    for (const auto& f : kRecordFields)
        r.*f.member = (sentinel += 1);
    const SolutionRecord before = r;
    CopyConstants(r, t);

    static_assert(offsetof(SolutionRecord, WorkK) == 45 * sizeof(long double));
    static_assert(offsetof(SolutionRecord, WorkPoly) == 105 * sizeof(long double));
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j) {
            EXPECT_EQ(AtPosition(r, 105 + 3 * i + j), t.BindingPoly[i][j]) << i << j;
            for (int k = 1; k <= kSteps; ++k)
                EXPECT_EQ(AtPosition(r, 45 + 12 * i + 4 * j + (k - 1)), t.CondK[i][j][k - 1])
                    << i << j << k;
        }
    for (const auto& f : kRecordFields)
        EXPECT_EQ(r.*f.member, before.*f.member) << f.name;
}

} // namespace
} // namespace molvex

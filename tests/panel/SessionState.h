#pragma once
// Everything a command of the main window may change, compared value by value: a rejected
// field or a fault must leave all of it as it was.

#include "panel/Session.h"

#include <gtest/gtest.h>

namespace molvex::test {

inline void ExpectSameState(const Session& before, const Session& after) {
    for (const auto& f : kRecordFields)
        EXPECT_EQ(after.record.*f.member, before.record.*f.member) << f.name;
    EXPECT_EQ(after.record.HasResults, before.record.HasResults);
    EXPECT_EQ(after.record.InputsValid, before.record.InputsValid);
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j) {
            EXPECT_EQ(after.record.WorkPoly[i][j], before.record.WorkPoly[i][j]);
            EXPECT_EQ(after.table.BindingPoly[i][j], before.table.BindingPoly[i][j]);
            for (int k = 0; k < kSteps; ++k) {
                EXPECT_EQ(after.record.WorkK[i][j][k], before.record.WorkK[i][j][k]);
                EXPECT_EQ(after.table.LogK[i][j][k], before.table.LogK[i][j][k]);
                EXPECT_EQ(after.table.CondK[i][j][k], before.table.CondK[i][j][k]);
            }
        }
    EXPECT_EQ(after.panel.values, before.panel.values);
    EXPECT_EQ(after.display.text, before.display.text);
}

} // namespace molvex::test

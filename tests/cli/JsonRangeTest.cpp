// --json and a result beyond the range of a JSON number: a JSON number is a double, and a
// total of 10^4312 M, which the extended reals hold and the report shows, would turn into
// null. The run fails with a message instead of printing a record that lies. The totals
// stand alone (no ligand), so that the mass balances hold at any size.

#include "CliRunner.h"

#include <gtest/gtest.h>

namespace molvex {
namespace {

using test::CliRun;
using test::RunIt;

TEST(JsonRange, AResultBeyondADoubleFailsInsteadOfPrintingNull) {
    const CliRun json = RunIt({"--json", "TM=2283e4312", "TT=0", "EG=0"});
    EXPECT_EQ(json.code, kExitFault);
    EXPECT_EQ(json.out, "");
    EXPECT_EQ(json.err, "molvex-cli: --json cannot show TotalMg = 2.2E+4312, beyond the range of "
                        "a JSON number; without --json the report shows it\n");
    const CliRun report = RunIt({"TM=2283e4312", "TT=0", "EG=0"});
    EXPECT_EQ(report.code, kExitOk) << report.err;
    EXPECT_NE(report.out.find("total Mg  =2283000"), std::string::npos);
}

TEST(JsonRange, TheLargestDoubleIsStillShown) {
    const CliRun json = RunIt({"--json", "TM=1e310", "TT=0", "EG=0"}); // 10^307 M
    EXPECT_EQ(json.code, kExitOk) << json.err;
    EXPECT_EQ(json.out.find("null"), std::string::npos);
}

} // namespace
} // namespace molvex

// WriteReport: the lines of a report, which of them appear, and the length limits.

#include "report/Report.h"

#include "calc/Solve.h"
#include "chem/ConstantTable.h"
#include "chem/IonicStrengthEstimate.h"
#include "chem/Numeric.h"
#include "chem/Species.h"
#include "format/Format.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace molvex {
namespace {

const std::string kRule(77, '-');
const std::string kTrisAtPH8 = "  31.184 mM"; // the 20 mM Tris term at pH 8.0

std::vector<std::string> ReportLines(const SolutionRecord& r) {
    DisplayText display;
    WriteReport(display, r);
    return DisplayLines(display);
}

// Conditions of the worked example; every concentration 0.
SolutionRecord Conditions() {
    SolutionRecord r;
    r.IonicStrength = 0.2L;
    r.PH = 8.0L;
    return r;
}

// Each field its own value, so that a value printed under the wrong label shows.
SolutionRecord EveryLigandPresent() {
    SolutionRecord r = Conditions();
    r.TotalMg = 0.0022L;
    r.FreeMg = 0.001L;
    r.TotalCa = 0.0015L;
    r.FreeCa = 1e-7L;
    r.TotalATP = 0.005L;
    r.TotalEGTA = 0.002L;
    r.TotalEDTA = 0.0003L;
    r.TotalADP = 4e-5L;
    r.TotalPO4 = 0.01L;
    r.MgATP = 1.1e-3L, r.CaATP = 1.2e-6L, r.MgHATP = 1.3e-9L, r.CaHATP = 1.4e-12L;
    r.FreeATP = 1.5e-3L, r.HATP = 1.6e-6L, r.H2ATP = 1.7e-9L;
    r.MgEGTA = 2.1e-3L, r.CaEGTA = 2.2e-6L, r.MgHEGTA = 2.3e-9L, r.CaHEGTA = 2.4e-12L;
    r.FreeEGTA = 2.5e-3L, r.HEGTA = 2.6e-6L, r.H2EGTA = 2.7e-9L;
    r.MgEDTA = 3.1e-3L, r.CaEDTA = 3.2e-6L, r.MgHEDTA = 3.3e-9L, r.CaHEDTA = 3.4e-12L;
    r.FreeEDTA = 3.5e-3L, r.HEDTA = 3.6e-6L, r.H2EDTA = 3.7e-9L;
    r.MgADP = 4.1e-3L, r.CaADP = 4.2e-6L, r.MgHADP = 4.3e-9L, r.CaHADP = 4.4e-12L;
    r.FreeADP = 4.5e-3L, r.HADP = 4.6e-6L, r.H2ADP = 4.7e-9L;
    r.MgHPO4 = 5.1e-3L, r.CaHPO4 = 5.2e-6L;
    r.FreePO4 = 5.5e-3L, r.HPO4 = 5.6e-6L, r.H2PO4 = 5.7e-9L;
    return r;
}

TEST(WriteReport, EveryLineOfAReportWithEveryLigand) {
    const SolutionRecord r = EveryLigandPresent();
    const std::vector<std::string> expected = {
        "Z = 0.200 M  pH = 8.00  total EGTA =   2.000 mM  total EDTA = 300.000 uM",
        "total Mg  =   2.200 mM\tfree Mg++ =   1.000 mM (pMg = 3.000)",
        "total Ca  =   1.500 mM\tfree Ca++ = 100.000 nM (pCa = 7.000)",
        "total ATP =   5.000 mM  total ADP =  40.000 uM  total PO4 =  10.000 mM",
        "MgATP2-   =   1.100 mM\tCaATP2-   =   1.200 uM",
        "MgHATP-   =   1.300 nM\tCaHATP-   =   1.400 pM",
        "ATP4-     =   1.500 mM\tHATP3-    =   1.600 uM\tH2ATP2-   =   1.700 nM",
        "MgEGTA2-  =   2.100 mM\tCaEGTA2-  =   2.200 uM",
        "MgHEGTA-  =   2.300 nM\tCaHEGTA-  =   2.400 pM",
        "EGTA4-    =   2.500 mM\tHEGTA3-   =   2.600 uM\tH2EGTA2-  =   2.700 nM",
        "MgEDTA2-  =   3.100 mM\tCaEDTA2-  =   3.200 uM",
        "MgHEDTA-  =   3.300 nM\tCaHEDTA-  =   3.400 pM",
        "EDTA4-    =   3.500 mM\tHEDTA3-   =   3.600 uM\tH2EDTA2-  =   3.700 nM",
        "MgADP-    =   4.100 mM\tCaADP-    =   4.200 uM",
        "MgHADP    =   4.300 nM\tCaHADP    =   4.400 pM",
        "ADP3-     =   4.500 mM\tHADP3-    =   4.600 uM\tH2ADP2-   =   4.700 nM",
        "MgHPO4    =   5.100 mM\tCaHPO4    =   5.200 uM",
        "PO4(3-)   =   5.500 mM\tHPO4(2-)  =   5.600 uM\tH2PO4(-)  =   5.700 nM",
        "Ionic strength >= " + FormatConcentration(EstimateIonicStrength(r)) + " + [KCl] + " +
            kTrisAtPH8 + " (assuming [Tris] = 20 mM)",
        kRule,
    };
    EXPECT_EQ(ReportLines(r), expected);
}

// Total Mg, Ca, ATP and EGTA given: twelve display lines in a fixed order.
TEST(WriteReport, SolvedModeOneCaseHasTwelveLines) {
    const Convergence conv = InitConvergence();
    SolutionRecord r = Conditions();
    r.TotalMg = 0.005L;
    r.TotalCa = 0.001L;
    r.TotalATP = 0.004L;
    r.TotalEGTA = 0.002L;
    ConstantTable table;
    LoadConstantsAt(table, r.IonicStrength, r.PH);
    ASSERT_TRUE(Solve(r, table, 1, conv).succeeded());
    ComputeSpecies(r);
    ASSERT_GT(r.FreeMg, 0);
    ASSERT_GT(r.FreeCa, 0);

    const std::vector<std::string> lines = ReportLines(r);
    const std::vector<std::vector<std::string>> labels = {
        {"Z = 0.200 M  pH = 8.00  total EGTA =   2.000 mM"},
        {"total Mg  =", "free Mg++ ="},
        {"total Ca  =", "free Ca++ ="},
        {"total ATP =   4.000 mM"},
        {"MgATP2-   =", "CaATP2-   ="},
        {"MgHATP-   =", "CaHATP-   ="},
        {"ATP4-     =", "HATP3-    =", "H2ATP2-   ="},
        {"MgEGTA2-  =", "CaEGTA2-  ="},
        {"MgHEGTA-  =", "CaHEGTA-  ="},
        {"EGTA4-    =", "HEGTA3-   =", "H2EGTA2-  ="},
        {"Ionic strength >= "},
        {kRule},
    };
    ASSERT_EQ(lines.size(), labels.size());
    EXPECT_EQ(lines[0], labels[0][0]);
    EXPECT_EQ(lines[3], labels[3][0]);
    EXPECT_EQ(lines[11], kRule);
    // Every tab-separated piece: its 11-character label, then an 11-character value
    // whose unit letter stands in one column.
    for (std::size_t i = 1; i <= 9; ++i) {
        if (i == 3)
            continue;
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (std::size_t tab; (tab = lines[i].find('\t', start)) != std::string::npos;
             start = tab + 1)
            pieces.push_back(lines[i].substr(start, tab - start));
        pieces.push_back(lines[i].substr(start));
        ASSERT_EQ(pieces.size(), labels[i].size()) << lines[i];
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_EQ(pieces[k].substr(0, 11), labels[i][k]) << lines[i];
            EXPECT_EQ(pieces[k].substr(21, 1), "M") << lines[i];
        }
    }
    // "total Mg  =" value TAB "free Mg++ =" value, then " (pMg = " x.xxx ")".
    EXPECT_EQ(lines[1].substr(45, 8), " (pMg = ");
    EXPECT_EQ(lines[1].size(), 59u);
    EXPECT_EQ(lines[1].back(), ')');
    EXPECT_EQ(lines[2].substr(45, 8), " (pCa = ");
    EXPECT_EQ(lines[2].size(), 59u);
    EXPECT_EQ(lines[10].rfind("Ionic strength >= ", 0), 0u);
    EXPECT_EQ(lines[10].substr(29), " + [KCl] + " + kTrisAtPH8 + " (assuming [Tris] = 20 mM)");
}

TEST(WriteReport, WorkedConditionAndMagnesiumLines) {
    SolutionRecord r = Conditions();
    r.TotalEGTA = 0.002L;
    r.TotalMg = 0.0022L;
    r.FreeMg = 0.001L;
    const std::vector<std::string> lines = ReportLines(r);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Z = 0.200 M  pH = 8.00  total EGTA =   2.000 mM");
    EXPECT_EQ(lines[1], "total Mg  =   2.200 mM\tfree Mg++ =   1.000 mM (pMg = 3.000)");
}

// A free metal not above 0 gets no p-value; the line ends in CRLF, so an empty display
// line follows. With no ATP, ADP or PO4 there is no totals line and no block.
TEST(WriteReport, FreeMetalsNotAboveZeroAndNoLigands) {
    SolutionRecord r = Conditions();
    r.TotalMg = 0.0022L;
    r.FreeMg = 0;
    r.TotalCa = 0.001L;
    r.FreeCa = -1e-9L;
    const std::vector<std::string> expected = {
        "Z = 0.200 M  pH = 8.00",
        "total Mg  =   2.200 mM\tfree Mg++ =   0      M",
        "",
        "total Ca  =   1.000 mM\tfree Ca++ =-1000000.000 fM",
        "",
        "Ionic strength >= " + FormatConcentration(EstimateIonicStrength(r)) + " + [KCl] + " +
            kTrisAtPH8 + " (assuming [Tris] = 20 mM)",
        kRule,
    };
    EXPECT_EQ(ReportLines(r), expected);
}

TEST(WriteReport, TotalsLineWithoutATPStartsWithTwoBlanks) {
    SolutionRecord r = Conditions();
    r.FreeMg = r.TotalMg = 0.001L;
    r.FreeCa = r.TotalCa = 1e-6L;
    r.TotalADP = 4e-5L;
    std::vector<std::string> lines = ReportLines(r);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[3], "  total ADP =  40.000 uM");
    EXPECT_EQ(lines[4].rfind("MgADP-    =", 0), 0u);
    EXPECT_EQ(lines[6].rfind("ADP3-     =", 0), 0u);

    r.TotalADP = 0;
    r.TotalPO4 = 0.01L;
    r.MgHPO4 = 5.1e-3L, r.CaHPO4 = 5.2e-6L;
    r.FreePO4 = 5.5e-3L, r.HPO4 = 5.6e-6L, r.H2PO4 = 5.7e-9L;
    lines = ReportLines(r);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "  total PO4 =  10.000 mM");
    EXPECT_EQ(lines[4], "MgHPO4    =   5.100 mM\tCaHPO4    =   5.200 uM");
    EXPECT_EQ(lines[5], "PO4(3-)   =   5.500 mM\tHPO4(2-)  =   5.600 uM\tH2PO4(-)  =   5.700 nM");
    EXPECT_EQ(lines[6].rfind("Ionic strength >= ", 0), 0u);
}

// Header lines keep at most 100 characters at each assignment of their buffer: what
// comes later, the EGTA part or the CRLF of a free metal of 0, is dropped as well.
TEST(WriteReport, HeaderLinesAreCutAtOneHundredCharacters) {
    SolutionRecord r = Conditions();
    r.IonicStrength = -1e300L;
    r.TotalEGTA = 0.002L;
    r.TotalMg = -1e300L;
    r.FreeMg = 0;
    const std::vector<std::string> lines = ReportLines(r);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Z =-1" + std::string(95, '0'));
    EXPECT_EQ(lines[1], "total Mg  =-1" + std::string(87, '0'));
    EXPECT_EQ(lines[2].rfind("total Ca  =", 0), 0u); // no empty line in between
}

// A number that reaches past a line's limit is cut inside its digits, whether its text is
// one of the ordinary length (at most 64 characters) or a longer one.
TEST(WriteReport, NumbersAreCutWhereTheLineLimitFalls) {
    SolutionRecord r = Conditions();
    r.IonicStrength = -1e40L;
    r.PH = -1e40L;
    r.TotalATP = 0.001L;
    r.MgATP = r.CaATP = r.MgHATP = r.CaHATP = -1e40L; // 64 characters each
    const std::string atp = FormatConcentration(-1e40L);
    ASSERT_EQ(atp.size(), 64u);
    const std::vector<std::string> lines = ReportLines(r);
    EXPECT_EQ(
        lines.at(0),
        ("Z =" + FormatReal(-1e40L, 6, 3) + " M  pH =" + FormatReal(-1e40L, 5, 2)).substr(0, 100));
    const auto atpTotal = std::find(lines.begin(), lines.end(), "total ATP =   1.000 mM");
    ASSERT_LT(atpTotal + 2, lines.end());
    EXPECT_EQ(atpTotal[1], "MgATP2-   =" + atp + "\tCaATP2-   =" + atp);
    EXPECT_EQ(atpTotal[2], ("MgHATP-   =" + atp + "\tCaHATP-   =" + atp).substr(0, 255 - 153));
}

// Every other text keeps at most 255 characters.
TEST(WriteReport, OtherTextsAreCutAt255Characters) {
    SolutionRecord r = Conditions();
    r.PH = 1e300L; // a Tris term of about -9.5e297 M
    const std::string tris = FormatConcentration(EstimateTrisTerm(r));
    ASSERT_GT(tris.size(), 255u);
    std::vector<std::string> lines = ReportLines(r);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Z = 0.200 M  pH = 1.0E+300");
    EXPECT_EQ(lines[5], ("Ionic strength >=    0      M + [KCl] + " + tris).substr(0, 255));
    EXPECT_EQ(lines[6], kRule);

    r = Conditions();
    r.TotalATP = 0.001L;
    r.MgATP = -1e300L; // the first ATP text loses its second display line
    lines = ReportLines(r);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[6], ("MgATP2-   =" + FormatConcentration(r.MgATP)).substr(0, 255));
    EXPECT_EQ(lines[7].rfind("ATP4-     =", 0), 0u);
    EXPECT_EQ(lines[8].size(), 255u);
}

bool Whole(const SolutionRecord& r) {
    DisplayText display;
    return WriteReport(display, r);
}

// A cut may drop words but never part of a number: the report says when it would, so that
// such results are not shown as a shorter, well-formed, wrong number.
TEST(WriteReport, SaysWhenACutFallsInsideANumber) {
    EXPECT_TRUE(Whole(EveryLigandPresent()));

    SolutionRecord r = EveryLigandPresent();
    r.TotalCa = 1e50L; // "(pCa =  7.000)" would lose its last digits
    EXPECT_FALSE(Whole(r));
    r = EveryLigandPresent();
    r.MgATP = -1e300L; // beyond the 255 characters of its text
    EXPECT_FALSE(Whole(r));
    r = Conditions();
    r.PH = 1e300L; // the Tris term
    EXPECT_FALSE(Whole(r));

    // The total that makes the Mg line one character too long loses only its ")".
    r = EveryLigandPresent();
    r.FreeMg = 1e-3L;
    bool found = false;
    for (int power = 10; power < 80 && !found; ++power) {
        r.TotalMg = Pow10(power);
        const std::string full = "total Mg  =" + FormatConcentration(r.TotalMg) +
                                 "\tfree Mg++ =" + FormatConcentration(r.FreeMg) +
                                 " (pMg = " + FormatReal(3, 5, 3) + ")";
        if (full.size() != 101)
            continue;
        found = true;
        EXPECT_TRUE(Whole(r)) << full;
        EXPECT_EQ(ReportLines(r)[1], full.substr(0, 100));
    }
    EXPECT_TRUE(found);
}

TEST(WriteReport, AppendsAfterWhatTheDisplayHolds) {
    const SolutionRecord r = EveryLigandPresent();
    DisplayText display;
    WriteReport(display, r);
    const std::vector<std::string> once = DisplayLines(display);
    WriteReport(display, r);
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(DisplayLines(display), twice);
    EXPECT_EQ(display.text.substr(display.text.size() - 79), kRule + "\r\n");
}

} // namespace
} // namespace molvex

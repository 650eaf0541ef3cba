#include "report/Report.h"

#include "chem/IonicStrengthEstimate.h"
#include "chem/Numeric.h"
#include "format/Format.h"

namespace molvex {

namespace {

constexpr char kTab[] = "\t";
constexpr char kCrLf[] = "\r\n";

// The header lines are assembled in a buffer of at most 100 characters, the other
// texts in strings of at most 255: whatever goes beyond is dropped.
constexpr std::size_t kHeaderLimit = 100;
constexpr std::size_t kTextLimit = 255;

struct HeaderBuffer {
    std::string text;
    void Append(const std::string& piece) {
        text += piece;
        if (text.size() > kHeaderLimit)
            text.resize(kHeaderLimit);
    }
    void FlushTo(DisplayText& display) {
        AddToDisplay(display, text);
        text.clear();
    }
};

void AddText(DisplayText& display, std::string text) {
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    AddToDisplay(display, text);
}

std::string FC(long double x) {
    return FormatConcentration(x);
}

// "total Mg  = ...<TAB>free Mg++ = ... (pMg = ...)", or an empty line after it when
// the free metal is not above 0.
void WriteMetalLine(DisplayText& display, const char* totalLabel, long double total,
                    const char* freeLabel, long double freeMetal, const char* pLabel) {
    HeaderBuffer line;
    line.Append(std::string(totalLabel) + FC(total) + kTab + freeLabel + FC(freeMetal));
    if (freeMetal > 0)
        line.Append(std::string(pLabel) + FormatReal(-Log10(freeMetal), 5, 3) + ")");
    else
        line.Append(kCrLf);
    line.FlushTo(display);
}

struct LigandBlock {
    const char* labels[7];
    long double values[7];
};

// First text: two complexes, CRLF, two protonated complexes (PO4: two complexes
// only); second text: the free ligand and its two protonated forms.
void WriteBlock(DisplayText& display, const LigandBlock& b, bool fourComplexes) {
    std::string first = b.labels[0] + FC(b.values[0]) + kTab + b.labels[1] + FC(b.values[1]);
    if (fourComplexes)
        first += kCrLf + std::string(b.labels[2]) + FC(b.values[2]) + kTab + b.labels[3] +
                 FC(b.values[3]);
    AddText(display, first);
    AddText(display, b.labels[4] + FC(b.values[4]) + kTab + b.labels[5] + FC(b.values[5]) + kTab +
                         b.labels[6] + FC(b.values[6]));
}

} // namespace

void WriteReport(DisplayText& display, const SolutionRecord& r) {
    HeaderBuffer h1;
    h1.Append("Z =" + FormatReal(r.IonicStrength, 6, 3) + " M  pH =" + FormatReal(r.PH, 5, 2));
    if (r.TotalEGTA > 0)
        h1.Append("  total EGTA =" + FC(r.TotalEGTA));
    if (r.TotalEDTA > 0)
        h1.Append("  total EDTA =" + FC(r.TotalEDTA));
    h1.FlushTo(display);

    WriteMetalLine(display, "total Mg  =", r.TotalMg, "free Mg++ =", r.FreeMg, " (pMg = ");
    WriteMetalLine(display, "total Ca  =", r.TotalCa, "free Ca++ =", r.FreeCa, " (pCa = ");

    HeaderBuffer h4;
    if (r.TotalATP > 0)
        h4.Append("total ATP =" + FC(r.TotalATP));
    if (r.TotalADP > 0)
        h4.Append("  total ADP =" + FC(r.TotalADP));
    if (r.TotalPO4 > 0)
        h4.Append("  total PO4 =" + FC(r.TotalPO4));
    if (!h4.text.empty())
        h4.FlushTo(display);

    if (r.TotalATP > 0)
        WriteBlock(display,
                   {{"MgATP2-   =", "CaATP2-   =", "MgHATP-   =", "CaHATP-   =", "ATP4-     =",
                     "HATP3-    =", "H2ATP2-   ="},
                    {r.MgATP, r.CaATP, r.MgHATP, r.CaHATP, r.FreeATP, r.HATP, r.H2ATP}},
                   true);
    if (r.TotalEGTA > 0)
        WriteBlock(display,
                   {{"MgEGTA2-  =", "CaEGTA2-  =", "MgHEGTA-  =", "CaHEGTA-  =", "EGTA4-    =",
                     "HEGTA3-   =", "H2EGTA2-  ="},
                    {r.MgEGTA, r.CaEGTA, r.MgHEGTA, r.CaHEGTA, r.FreeEGTA, r.HEGTA, r.H2EGTA}},
                   true);
    if (r.TotalEDTA > 0)
        WriteBlock(display,
                   {{"MgEDTA2-  =", "CaEDTA2-  =", "MgHEDTA-  =", "CaHEDTA-  =", "EDTA4-    =",
                     "HEDTA3-   =", "H2EDTA2-  ="},
                    {r.MgEDTA, r.CaEDTA, r.MgHEDTA, r.CaHEDTA, r.FreeEDTA, r.HEDTA, r.H2EDTA}},
                   true);
    if (r.TotalADP > 0)
        WriteBlock(display,
                   {{"MgADP-    =", "CaADP-    =", "MgHADP    =", "CaHADP    =", "ADP3-     =",
                     "HADP3-    =", "H2ADP2-   ="},
                    {r.MgADP, r.CaADP, r.MgHADP, r.CaHADP, r.FreeADP, r.HADP, r.H2ADP}},
                   true);
    if (r.TotalPO4 > 0)
        WriteBlock(
            display,
            {{"MgHPO4    =", "CaHPO4    =", "", "", "PO4(3-)   =", "HPO4(2-)  =", "H2PO4(-)  ="},
             {r.MgHPO4, r.CaHPO4, 0, 0, r.FreePO4, r.HPO4, r.H2PO4}},
            false);

    AddText(display, "Ionic strength >= " + FC(EstimateIonicStrength(r)) + " + [KCl] + " +
                         FC(EstimateTrisTerm(r)) + " (assuming [Tris] = 20 mM)");
    AddText(display, std::string(77, '-'));
}

} // namespace molvex

#include "panel/ConstantsText.h"

#include "chem/Numeric.h"
#include "constants/Comparison.h"
#include "constants/ConstantSetFile.h"
#include "constants/Uncertainty.h"
#include "format/Format.h"
#include "panel/Fields.h"

#include <cmath>

namespace molvex {

namespace {

bool IsConcentration(std::string_view name) {
    return name != "IonicStrength" && name != "PH" && name != "pCa" && name != "pMg";
}

// No free metal has no p value (PFromMolar), nor a difference of one: "-".
std::string Signed(long double x, bool concentration) {
    if (!std::isfinite(x))
        return PadToWidth("-", concentration ? 12 : 10);
    if (!concentration)
        return FormatReal(x, 10, 3);
    // Appended, not prefixed: g++ 12 at -O3 warns falsely of overlap for "+" + text.
    std::string text(1, x < 0 ? '-' : '+');
    text += FormatConcentrationUnpadded(x < 0 ? -x : x);
    return PadToWidth(text, 12);
}

std::string Value(long double x, bool concentration) {
    if (!std::isfinite(x))
        return PadToWidth("-", 11);
    return concentration ? FormatConcentration(x) : FormatReal(x, 11, 3);
}

// The values a calculation finds: the fields that are no input of the mode, then the free
// ligands of the ligands present.
struct FoundValue {
    const char* label;
    long double SolutionRecord::*member;
    Field field;                         // the panel field, or IO for a value with none
    long double SolutionRecord::*ligand; // the total the value needs, or null
};

constexpr FoundValue kFoundValues[] = {
    {"total Mg  ", &SolutionRecord::TotalMg, Field::TM, nullptr},
    {"total Ca  ", &SolutionRecord::TotalCa, Field::TC, nullptr},
    {"free Mg++ ", &SolutionRecord::FreeMg, Field::FM, nullptr},
    {"free Ca++ ", &SolutionRecord::FreeCa, Field::FC, nullptr},
    {"total ATP ", &SolutionRecord::TotalATP, Field::TT, nullptr},
    {"total ADP ", &SolutionRecord::TotalADP, Field::TD, nullptr},
    {"MgATP2-   ", &SolutionRecord::MgATP, Field::MT, &SolutionRecord::TotalATP},
    {"CaATP2-   ", &SolutionRecord::CaATP, Field::CT, &SolutionRecord::TotalATP},
    {"MgADP-    ", &SolutionRecord::MgADP, Field::MD, &SolutionRecord::TotalADP},
    {"CaADP-    ", &SolutionRecord::CaADP, Field::CD, &SolutionRecord::TotalADP},
    {"ATP4-     ", &SolutionRecord::FreeATP, Field::IO, &SolutionRecord::TotalATP},
    {"EGTA4-    ", &SolutionRecord::FreeEGTA, Field::IO, &SolutionRecord::TotalEGTA},
    {"EDTA4-    ", &SolutionRecord::FreeEDTA, Field::IO, &SolutionRecord::TotalEDTA},
    {"ADP3-     ", &SolutionRecord::FreeADP, Field::IO, &SolutionRecord::TotalADP},
    {"PO4(3-)   ", &SolutionRecord::FreePO4, Field::IO, &SolutionRecord::TotalPO4},
};

const Band& BandOfMember(const Uncertainty& u, long double SolutionRecord::*member) {
    for (std::size_t f = 0; f < kRecordFields.size(); ++f)
        if (kRecordFields[f].member == member)
            return u.bands[f];
    return u.bands[0];
}

bool AnyPresentConstantHasSd(const ConstantSet& set) {
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                const SetConstant& c = set.at(i, j, k);
                if (c.present && !c.fromBuiltIn && c.sd)
                    return true;
            }
    return false;
}

std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The values `mode` finds in `r`, in the order of kFoundValues.
std::vector<const FoundValue*> FoundValuesOf(const SolutionRecord& r, Mode mode,
                                             const Uncertainty& u) {
    std::vector<const FoundValue*> found;
    for (const FoundValue& v : kFoundValues) {
        if (v.field != Field::IO && IsInputIn(v.field, mode))
            continue;
        // Free Ca++ and pCa are one value: given when either field is an input.
        if ((v.field == Field::FC || v.field == Field::PC) &&
            (IsInputIn(Field::FC, mode) || IsInputIn(Field::PC, mode)))
            continue;
        if (v.ligand && !(r.*v.ligand > 0))
            continue;
        const Band& b = BandOfMember(u, v.member);
        if (r.*v.member == 0 && b.p2_5 == 0 && b.p97_5 == 0)
            continue; // a total found to be none, such as that of an absent ligand
        found.push_back(&v);
    }
    return found;
}

std::string PText(long double molar) {
    const long double p = PFromMolar(molar);
    return std::isfinite(p) ? Trimmed(FormatReal(p, 8, 3)) : std::string("-");
}

// "pCa = 6.500, 95 % between 6.470 and 6.530": the percentiles of the free concentration,
// turned.
std::string PLine(const char* name, long double value, const Band& b) {
    return std::string(name) + " = " + PText(value) + ", 95 % between " + PText(b.p97_5) + " and " +
           PText(b.p2_5);
}

std::string ConcentrationLine(const std::string& label, long double value, const Band& b) {
    return label + "= " + FormatConcentrationUnpadded(value) + ", 95 % between " +
           FormatConcentrationUnpadded(b.p2_5) + " and " + FormatConcentrationUnpadded(b.p97_5);
}

bool IsFreeMetal(const FoundValue& v) {
    return v.member == &SolutionRecord::FreeMg || v.member == &SolutionRecord::FreeCa;
}

const char* PName(const FoundValue& v) {
    return v.member == &SolutionRecord::FreeMg ? "pMg" : "pCa";
}

std::vector<std::string> ValueLines(const FoundValue& v, const SolutionRecord& r, const Band& b) {
    std::vector<std::string> lines = {ConcentrationLine(v.label, r.*v.member, b)};
    if (IsFreeMetal(v)) {
        std::string name = PName(v);
        name.resize(9, ' ');
        lines.push_back(PLine(name.c_str(), r.*v.member, b));
    }
    return lines;
}

} // namespace

std::vector<std::string> ComparisonLines(const std::string& labelA, const std::string& labelB,
                                         const SolutionRecord& a, const SolutionRecord& b) {
    std::vector<std::string> lines = {"A: " + labelA, "B: " + labelB,
                                      "field                       A            B       B - A"};
    for (const ComparedField& row : CompareRecords(a, b)) {
        const bool concentration = IsConcentration(row.name);
        std::string name(row.name);
        name.resize(14, ' ');
        lines.push_back(name + "  " + Value(row.a, concentration) + "  " +
                        Value(row.b, concentration) + "  " + Signed(row.difference, concentration) +
                        (row.pUnits ? " (p units)" : ""));
    }
    return lines;
}

std::string ComparedConcentrationLine(const std::string& name, long double a, long double b) {
    std::string padded = name;
    if (padded.size() < 14)
        padded.resize(14, ' ');
    return padded + "  " + Value(a, true) + "  " + Value(b, true) + "  " + Signed(b - a, true);
}

std::vector<std::string> UncertaintyLines(const Uncertainty& u, const SolutionRecord& r, Mode mode,
                                          const ConstantSet& set, long double fallback,
                                          std::uint64_t seed, const std::string& noSdHint) {
    std::vector<std::string> lines;
    std::string heading =
        u.method == UncertaintyMethod::Linear
            ? "Uncertainty from the binding constants: first-order propagation over " +
                  std::to_string(u.draws) + " constants"
            : "Uncertainty from the binding constants: " + std::to_string(u.draws - u.faulted) +
                  " of " + std::to_string(u.draws) + " draws, seed " + std::to_string(seed);
    if (fallback > 0)
        heading += ", sd " + ExactNumberText(fallback) +
                   " log units for each constant whose set gives none";
    lines.push_back(heading);
    if (fallback == 0 && !AnyPresentConstantHasSd(set) && u.addedWithSd == 0)
        lines.push_back("(no constant of the set \"" + set.name +
                        "\" gives an sd, so the band is 0; " + noSdHint + ")");
    const long double largest = LargestSd(SdsOf(set, fallback));
    if (u.method == UncertaintyMethod::Linear && largest > kLinearLargestSd)
        lines.push_back("(an sd of " + ExactNumberText(largest) +
                        " log units is outside the range of first-order propagation, which "
                        "holds up to about " +
                        ExactNumberText(kLinearLargestSd) +
                        ": its bands can be tens of per cent off; Monte Carlo holds)");
    if (u.method == UncertaintyMethod::MonteCarlo && u.draws - u.faulted > 0)
        lines.push_back("(with " + std::to_string(u.draws - u.faulted) +
                        " draws the edges of each band are uncertain by about " +
                        FormatRealUnpadded(100 * BandEdgeRelativeError(u.draws - u.faulted), 0, 1) +
                        " % of its half-width)");
    for (const FoundValue* v : FoundValuesOf(r, mode, u))
        for (std::string& line : ValueLines(*v, r, BandOfMember(u, v->member)))
            lines.push_back(std::move(line));
    return lines;
}

std::string KeyResultBands(const Uncertainty& u, const SolutionRecord& r, Mode mode) {
    std::string text;
    for (const FoundValue* v : FoundValuesOf(r, mode, u)) {
        const bool metalTotal =
            v->member == &SolutionRecord::TotalMg || v->member == &SolutionRecord::TotalCa;
        if (!IsFreeMetal(*v) && !metalTotal)
            continue;
        std::string label = v->label;
        label.erase(label.find_last_not_of(' ') + 1);
        text +=
            (text.empty() ? "" : "; ") +
            (metalTotal ? ConcentrationLine(label + " ", r.*v->member, BandOfMember(u, v->member))
                        : PLine(PName(*v), r.*v->member, BandOfMember(u, v->member)));
    }
    return text;
}

} // namespace molvex

#include "chem/PhBuffers.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

namespace molvex {

namespace {

constexpr long double kUnsourced = std::numeric_limits<long double>::quiet_NaN();

// The molar gas constant, J/(mol K), exact since the 2019 definition of the SI units; the
// same value the constant sets' van 't Hoff move takes.
constexpr long double kR = 8.314462618153240L;
constexpr long double kZeroCelsius = 273.15L;
constexpr long double kReferenceC = 25;

constexpr std::string_view kVegaBates =
    "Vega & Bates 1976, Anal. Chem. 48:1293-1296 (emf of cells without liquid junction, "
    "5-50 C), abstract: pK2 at 25 C; the abstract gives no enthalpy, so the pKa stays the "
    "25 C one at other temperatures";

// MOPS: the two temperatures of the source, whose difference gives dpKa/dT.
constexpr long double kMopsPKa25 = 7.18L;
constexpr long double kMopsPKa37 = 7.044L;

// Only what a source read for this table gives. PIPES has no value here: the one table read
// that lists it (a textbook's pKa 6.76 at 20 C) gives no temperature dependence to bring it
// to 25 C, and the review of Goldberg, Kishore & Lennen 2002 (J. Phys. Chem. Ref. Data
// 31:231) could not be read beyond its abstract.
const std::array<PhBuffer, 6> kBuffers = {{
    {"HEPES", 0, 7.565L, 20.8L, kUnsourced,
     "pKa: Vega & Bates 1976, Anal. Chem. 48:1293-1296, abstract (pK2 7.565 at 25 C); "
     "delta H: Thermochim. Acta 447:112-114 (2006), calorimetric, abstract (delta H2 = "
     "20.8 kJ/mol in water)"},
    {"MOPS", 0, kMopsPKa25, kUnsourced, (kMopsPKa37 - kMopsPKa25) / (37 - kReferenceC),
     "Roy et al., J. Solution Chem. (ISSN 1572-8927), emf of cells without liquid junction "
     "5-55 C, abstract as the Springer Online Journal Archives record gives it "
     "(waesearch.kobv.de, record nat_lic_papers_NLM197883893, keywords \"Dissociation "
     "constant; buffers; NaMOPS\"): pK2 7.18 at 25 C and 7.044 at 37 C; dpKa/dT is "
     "(7.044 - 7.18) / 12 K"},
    {"PIPES", -1, kUnsourced, kUnsourced, kUnsourced,
     "no pKa at 25 C read from a source (a textbook table gives 6.76 at 20 C with no "
     "temperature dependence)"},
    {"TES", 0, 7.550L, kUnsourced, kUnsourced, kVegaBates},
    {"BES", 0, 7.187L, kUnsourced, kUnsourced, kVegaBates},
    {"Tris", 1, 8.07L, 47.53L, kUnsourced,
     "pKa: the Wikipedia article \"Tris\" as mirrored at tl.wn.com/Dwuznacznie_Te_Tris "
     "(\"Tris has a pKa of 8.07 at 25 C ... The pKa declines approximately 0.03 units per "
     "degree Celsius rise in temperature\"; its ionic strength is not stated); delta H: \"Acid "
     "association quotients of "
     "tris(hydroxymethyl)aminomethane in aqueous NaCl media to 200 C\", J. Solution Chem. "
     "16(7), doi 10.1007/BF00646335, abstract at osti.gov/biblio/6977699 (delta H = "
     "-47.53 +/- 0.13 kJ/mol for the association at infinite dilution and 25 C, so +47.53 "
     "for the ionization; it agrees with the article's 0.03 per degree)"},
}};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::span<const PhBuffer> PhBuffers() {
    return kBuffers;
}

std::optional<PhBuffer> FindPhBuffer(std::string_view name) {
    for (const PhBuffer& b : kBuffers)
        if (SameName(b.name, name))
            return b;
    return std::nullopt;
}

bool HasPKa(const PhBuffer& buffer) {
    return !std::isnan(buffer.pKa25);
}

BufferPKa PKaAt(const PhBuffer& buffer, long double celsius) {
    if (celsius == kReferenceC)
        return {buffer.pKa25, true};
    if (!std::isnan(buffer.deltaHKjPerMol)) {
        const long double t = celsius + kZeroCelsius;
        const long double tRef = kReferenceC + kZeroCelsius;
        return {buffer.pKa25 + buffer.deltaHKjPerMol * 1000 /
                                   (kR * std::numbers::ln10_v<long double>)*(1 / t - 1 / tRef),
                true};
    }
    if (!std::isnan(buffer.dpKaPerKelvin))
        return {buffer.pKa25 + buffer.dpKaPerKelvin * (celsius - kReferenceC), true};
    return {buffer.pKa25, false};
}

} // namespace molvex

#include "panel/ReadInputs.h"

#include "chem/Numeric.h"

#include <cmath>

namespace molvex {

namespace {

constexpr const char* kConcentrationForm =
    "give mM, or p and the negative log10 of the molar concentration";

std::string AcceptedBy(Field f) {
    switch (InfoOf(f).kind) {
    case FieldKind::IonicStrength:
        return "give the ionic strength in M, a number not below 0";
    case FieldKind::PH:
        return "give the pH as a plain number";
    case FieldKind::PCa:
        return "give the pCa as a plain number";
    case FieldKind::Concentration:
        break;
    }
    return kConcentrationForm;
}

std::string ReasonFor(Field f, NumberFailure failure) {
    switch (failure) {
    case NumberFailure::TooLong:
        return "the text is longer than " + std::to_string(kFieldTextLimit) +
               " characters: " + AcceptedBy(f);
    case NumberFailure::OutOfRange:
        return "the number is beyond the range of the calculator: " + AcceptedBy(f);
    default:
        return AcceptedBy(f);
    }
}

ReadError Rejected(const Panel& panel, Field f, std::string reason) {
    return {f, panel[f].text, std::move(reason)};
}

long double SolutionRecord::*TargetOf(Field f) {
    switch (f) {
    case Field::EG:
        return &SolutionRecord::TotalEGTA;
    case Field::ED:
        return &SolutionRecord::TotalEDTA;
    case Field::TM:
        return &SolutionRecord::TotalMg;
    case Field::TC:
        return &SolutionRecord::TotalCa;
    case Field::TT:
        return &SolutionRecord::TotalATP;
    case Field::MT:
        return &SolutionRecord::MgATP;
    case Field::MD:
        return &SolutionRecord::MgADP;
    case Field::FM:
        return &SolutionRecord::FreeMg;
    case Field::CT:
        return &SolutionRecord::CaATP;
    case Field::CD:
        return &SolutionRecord::CaADP;
    case Field::FC:
        return &SolutionRecord::FreeCa;
    case Field::TD:
        return &SolutionRecord::TotalADP;
    case Field::TP:
        return &SolutionRecord::TotalPO4;
    default:
        return nullptr;
    }
}

std::optional<ReadError> ReadConcentration(const Panel& panel, Field f, long double& target) {
    const ParsedConcentration c = ParseConcentration(panel[f].text);
    if (!c.number.ok())
        return Rejected(panel, f, ReasonFor(f, c.number.failure));
    if (c.number.value < 0)
        return Rejected(panel, f,
                        std::string("the number must not be below 0: ") + kConcentrationForm);
    target = c.molar();
    return std::nullopt;
}

std::optional<ReadError> ReadPlain(const Panel& panel, Field f, long double& target) {
    const ParsedNumber n = ParseNumber(panel[f].text);
    if (!n.ok())
        return Rejected(panel, f, ReasonFor(f, n.failure));
    target = n.value;
    return std::nullopt;
}

// The pCa and the free Ca++ it stands for; a pCa whose free Ca++ overflows (below about
// -4932) is rejected here, where its field can be named, not found later as a fault.
std::optional<ReadError> ReadPCa(const Panel& panel, SolutionRecord& r) {
    long double pCa = 0;
    if (auto error = ReadPlain(panel, Field::PC, pCa))
        return error;
    const long double freeCa = Pow10(-pCa);
    if (std::isinf(freeCa))
        return Rejected(panel, Field::PC,
                        "its free Ca++ (10 to the power -pCa) is beyond the range of the "
                        "calculator: " +
                            AcceptedBy(Field::PC));
    r.PCa = pCa;
    r.FreeCa = freeCa;
    return std::nullopt;
}

} // namespace

std::string ReadError::Describe() const {
    return "cannot read " + std::string(InfoOf(field).code) + "=\"" + text + "\": " + reason;
}

bool IonicStrengthValid(const Panel& panel) {
    long double ignored = 0;
    return !ReadIonicStrengthValue(panel, ignored);
}

std::optional<ReadError> ReadIonicStrengthValue(const Panel& panel, long double& value) {
    const ParsedNumber n = ParseNumber(panel[Field::IO].text);
    if (!n.ok())
        return Rejected(panel, Field::IO, ReasonFor(Field::IO, n.failure));
    if (n.value < 0)
        return Rejected(panel, Field::IO, AcceptedBy(Field::IO));
    value = n.value;
    return std::nullopt;
}

std::optional<ReadError> ReadInputs(Panel& panel, SolutionRecord& r) {
    r.InputsValid = true;
    std::optional<ReadError> error = ReadIonicStrengthValue(panel, r.IonicStrength);
    if (error)
        panel.focus = Field::IO;
    // The pH is read whatever the ionic strength gave.
    if (auto ph = ReadPlain(panel, Field::PH, r.PH)) {
        panel.focus = Field::PH;
        if (!error)
            error = ph;
    }

    for (std::size_t i = 2; i < kReadOrder.size() && !error; ++i) {
        const Field f = kReadOrder[i];
        if (!IsInputIn(f, panel.mode))
            continue;
        if (f == Field::PC)
            error = ReadPCa(panel, r);
        else
            error = ReadConcentration(panel, f, r.*TargetOf(f));
        if (error)
            panel.focus = f;
    }
    r.InputsValid = !error;
    return error;
}

} // namespace molvex

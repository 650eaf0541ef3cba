#include "cli/CalibrateCommand.h"

#include "chem/Calibration.h"
#include "chem/Numeric.h"
#include "cli/CliRun.h"
#include "cli/CliWarnings.h"
#include "cli/ErrorLine.h"
#include "format/Format.h"
#include "panel/NumberText.h"
#include "panel/ReadInputs.h"
#include "solution/Indicator.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace molvex {

namespace {

// The options a calibration takes besides its own: the solution's conditions come from IO=
// and PH= (the positional fields), the indicator from the catalog, the constants' activity
// term and temperature from their options.
constexpr std::array<std::string_view, 14> kGoesWith = {
    "--calibrate",       "--ratio",          "--rmin",        "--rmax",    "--beta",
    "--fluorescence",    "--fmin",           "--fmax",        "--json",    "fields",
    "--components-file", "--constants-file", "--temperature", "--activity"};

bool RatioForm(const CalibrateOptions& o) {
    return !o.ratio.empty() || !o.rmin.empty() || !o.rmax.empty() || !o.beta.empty();
}

bool FluorescenceForm(const CalibrateOptions& o) {
    return !o.fluorescence.empty() || !o.fmin.empty() || !o.fmax.empty();
}

// "--rmin and --beta": the options of a form left out.
std::string Missing(std::initializer_list<std::pair<const char*, const std::string*>> options) {
    std::vector<std::string> names;
    for (const auto& [name, value] : options)
        if (value->empty())
            names.emplace_back(name);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

long double Number(const char* option, const std::string& text, const char* what) {
    const ParsedNumber n = ParseNumber(text);
    if (!n.ok())
        throw CalibrateError{std::string(option) + " " + TerminalSafe(text) +
                             " is not a number (give " + what + ")"};
    return n.value;
}

// The one measurement in either form, and the option names its messages use.
struct Measurement {
    bool ratio = true;
    long double x = 0, lo = 0, hi = 0, beta = 1;
    const char* xOption = "--ratio";
    const char* loOption = "--rmin";
    const char* hiOption = "--rmax";
    std::string xText, loText, hiText, betaText;
};

Measurement MeasurementOf(const CalibrateOptions& o) {
    Measurement m;
    m.ratio = RatioForm(o);
    if (m.ratio) {
        m.xText = o.ratio;
        m.loText = o.rmin;
        m.hiText = o.rmax;
        m.betaText = o.beta;
        m.x = Number("--ratio", o.ratio, "the measured ratio R");
        m.lo = Number("--rmin", o.rmin, "Rmin, the ratio of the indicator without Ca");
        m.hi = Number("--rmax", o.rmax, "Rmax, the ratio of the indicator saturated with Ca");
        m.beta = Number("--beta", o.beta,
                        "beta, the free over the bound indicator's fluorescence at the "
                        "denominator's wavelength");
    } else {
        m.xOption = "--fluorescence";
        m.loOption = "--fmin";
        m.hiOption = "--fmax";
        m.xText = o.fluorescence;
        m.loText = o.fmin;
        m.hiText = o.fmax;
        m.x = Number("--fluorescence", o.fluorescence, "the measured fluorescence F");
        m.lo = Number("--fmin", o.fmin, "Fmin, the fluorescence of the indicator without Ca");
        m.hi = Number("--fmax", o.fmax, "Fmax, the fluorescence of the indicator saturated");
    }
    return m;
}

std::string FaultMessage(const Measurement& m, CalibrationFault fault, const std::string& name) {
    const std::string x = std::string(m.xOption) + " " + TerminalSafe(m.xText);
    const std::string lo = std::string(m.loOption) + " " + TerminalSafe(m.loText);
    const std::string hi = std::string(m.hiOption) + " " + TerminalSafe(m.hiText);
    const std::string between = std::string("give ") + (m.ratio ? "R" : "F") + " between " +
                                (m.ratio ? "Rmin and Rmax" : "Fmin and Fmax");
    switch (fault) {
    case CalibrationFault::None:
        break;
    case CalibrationFault::NotFinite:
        return "--calibrate " + name + ": a value is not a finite number";
    case CalibrationFault::KdNotPositive:
        return "--calibrate " + name + ": the Kd of the catalog is not above 0";
    case CalibrationFault::BetaNotPositive:
        return "--beta " + TerminalSafe(m.betaText) +
               " is not above 0 (give beta, the free over the bound indicator's fluorescence "
               "at the denominator's wavelength, a number above 0)";
    case CalibrationFault::MinNotBelowMax:
        return lo + " is not below " + hi +
               " (the end without Ca must lie below the saturated one)";
    case CalibrationFault::AtOrBelowMin:
        return x + " is not above " + lo + ": at or below the end without Ca there is no free " +
               "Ca to find (" + between + ")";
    case CalibrationFault::AtOrAboveMax:
        return x + " is not below " + hi + ": at or above the saturated end the free Ca is " +
               "beyond measure (" + between + ")";
    }
    return "";
}

std::string Conditions(long double ionicStrength, std::optional<long double> pH,
                       std::optional<long double> celsius) {
    std::string out = "I = " + FormatRealUnpadded(ionicStrength, 10, 3) + " M";
    if (pH)
        out += ", pH " + FormatRealUnpadded(*pH, 10, 2);
    if (celsius)
        out += ", " + FormatRealUnpadded(*celsius, 10, 1) + " C";
    return out;
}

nlohmann::ordered_json Optional(std::optional<long double> x) {
    return x ? nlohmann::ordered_json(static_cast<double>(*x)) : nlohmann::ordered_json();
}

} // namespace

void AddCalibrateOptions(CLI::App& app, CalibrateOptions& o) {
    app.add_option("--calibrate", o.indicator,
                   "NAME: free Ca from a measurement of the catalog's indicator NAME, with its "
                   "Kd at the solution's IO and PH")
        ->type_name("NAME");
    app.add_option("--ratio", o.ratio, "R: the measured ratio (with --rmin, --rmax, --beta)")
        ->type_name("R");
    app.add_option("--rmin", o.rmin, "RMIN: the ratio of the indicator without Ca")
        ->type_name("RMIN");
    app.add_option("--rmax", o.rmax, "RMAX: the ratio of the indicator saturated with Ca")
        ->type_name("RMAX");
    app.add_option("--beta", o.beta,
                   "BETA: the free over the bound indicator's fluorescence at the denominator's "
                   "wavelength")
        ->type_name("BETA");
    app.add_option("--fluorescence", o.fluorescence,
                   "F: the measured fluorescence at one wavelength (with --fmin, --fmax)")
        ->type_name("F");
    app.add_option("--fmin", o.fmin, "FMIN: the fluorescence of the indicator without Ca")
        ->type_name("FMIN");
    app.add_option("--fmax", o.fmax, "FMAX: the fluorescence of the indicator saturated with Ca")
        ->type_name("FMAX");
}

bool WantsCalibration(const CalibrateOptions& o) {
    return !o.indicator.empty() || RatioForm(o) || FluorescenceForm(o);
}

void CheckCalibrateOptions(const CLI::App& app, const CalibrateOptions& o,
                           const std::vector<std::string>& assignments) {
    if (!WantsCalibration(o))
        return;
    const char* forms = "--ratio, --rmin, --rmax and --beta (ratiometric) or --fluorescence, "
                        "--fmin and --fmax (one wavelength)";
    if (o.indicator.empty())
        throw CalibrateError{std::string(RatioForm(o) ? "--ratio, --rmin, --rmax and --beta"
                                                      : "--fluorescence, --fmin and --fmax") +
                             " go with --calibrate NAME"};
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() == 0)
            continue;
        bool allowed = false;
        for (std::string_view name : kGoesWith)
            allowed = allowed || option->get_name() == name;
        if (!allowed)
            throw CalibrateError{
                std::string("--calibrate goes with IO=, PH=, --json, --components-file, "
                            "--constants-file, --temperature and --activity only, not with ")
                    .append(option->get_name())
                    .append(": it solves no solution, the indicator's Kd needs only the ionic "
                            "strength, the pH and the temperature")};
    }
    if (RatioForm(o) && FluorescenceForm(o))
        throw CalibrateError{"--calibrate takes one form of measurement: " + std::string(forms) +
                             ", not both"};
    if (!RatioForm(o) && !FluorescenceForm(o))
        throw CalibrateError{"--calibrate " + o.indicator + " needs " + forms};
    const std::string missing =
        RatioForm(o)
            ? Missing({{"--ratio", &o.ratio},
                       {"--rmin", &o.rmin},
                       {"--rmax", &o.rmax},
                       {"--beta", &o.beta}})
            : Missing(
                  {{"--fluorescence", &o.fluorescence}, {"--fmin", &o.fmin}, {"--fmax", &o.fmax}});
    if (!missing.empty())
        throw CalibrateError{"--calibrate " + o.indicator + " also needs " + missing};
    for (const std::string& a : assignments)
        if (a.rfind("IO=", 0) != 0 && a.rfind("PH=", 0) != 0)
            throw CalibrateError{"--calibrate reads the solution's IO=TEXT and PH=TEXT only, "
                                 "got \"" +
                                 TerminalSafe(a) + "\""};
}

int RunCalibrate(const CalibrateOptions& o, const Session& session, const ComponentCatalog& catalog,
                 bool json, std::ostream& out, std::ostream& err) {
    const AddedComponent* c = FindComponent(catalog, o.indicator);
    if (!c && (IsBuiltInLigandName(o.indicator) || IsBuiltInMetalName(o.indicator)))
        throw CalibrateError{"--calibrate " + o.indicator +
                             ": a built-in component, not an indicator of the catalog"};
    if (!c)
        throw CalibrateError{"--calibrate: \"" + TerminalSafe(o.indicator) +
                             "\" is no component of the catalog (--list-components lists them)"};
    if (!c->indicator) {
        std::string indicators;
        for (const AddedComponent& other : catalog.components)
            if (other.indicator)
                indicators += (indicators.empty() ? "" : ", ") + other.name;
        throw CalibrateError{"--calibrate " + o.indicator +
                             ": the catalog does not mark it as an indicator (its indicators: " +
                             (indicators.empty() ? std::string("none") : indicators) + ")"};
    }
    long double ionicStrength = 0, pH = 0;
    if (auto bad = ReadIonicStrengthValue(session.panel, ionicStrength))
        throw CalibrateError{bad->Describe()};
    if (auto bad = ReadFieldText(Field::PH, session.panel[Field::PH].text, pH))
        throw CalibrateError{bad->Describe()};
    const Measurement m = MeasurementOf(o);
    const std::optional<IndicatorKd> kd =
        IndicatorKdIn(session.table, catalog, o.indicator, "Ca", ionicStrength, pH);
    if (!kd)
        throw CalibrateError{"--calibrate " + o.indicator +
                             ": the catalog gives no Ca constant (Ca-" + o.indicator +
                             ", protons 0) of it"};
    const Calibrated ca = m.ratio ? FreeCaFromRatio(kd->kd, m.x, m.lo, m.hi, m.beta)
                                  : FreeCaFromFluorescence(kd->kd, m.x, m.lo, m.hi);
    if (!ca.ok())
        throw CalibrateError{FaultMessage(m, ca.fault, o.indicator)};
    const std::vector<std::string> warnings =
        IndicatorKdCaveats(*kd, session.constants.referenceTemperatureC);
    const long double pCa = PFromMolar(ca.freeCa);
    if (json) {
        nlohmann::ordered_json doc;
        doc["indicator"] = o.indicator;
        nlohmann::ordered_json given;
        if (m.ratio)
            given = {{"ratio", static_cast<double>(m.x)},
                     {"rmin", static_cast<double>(m.lo)},
                     {"rmax", static_cast<double>(m.hi)},
                     {"beta", static_cast<double>(m.beta)}};
        else
            given = {{"fluorescence", static_cast<double>(m.x)},
                     {"fmin", static_cast<double>(m.lo)},
                     {"fmax", static_cast<double>(m.hi)}};
        doc["method"] = m.ratio ? "ratio" : "fluorescence";
        doc["measurement"] = given;
        doc["free_Ca_M"] = static_cast<double>(ca.freeCa);
        doc["pCa"] = static_cast<double>(pCa);
        doc["kd"] = {{"M", static_cast<double>(kd->kd)},
                     {"ionic_strength_M", static_cast<double>(ionicStrength)},
                     {"pH", static_cast<double>(pH)},
                     {"follows_pH", kd->protonSteps},
                     {"measured",
                      {{"M", static_cast<double>(kd->measuredKd)},
                       {"ionic_strength_M", static_cast<double>(kd->measuredIonicStrength)},
                       {"pH", Optional(kd->measuredPH)},
                       {"temperature_C", Optional(kd->measuredTemperatureC)}}}};
        doc["warnings"] = warnings;
        out << doc.dump(2) << '\n';
    } else {
        out << o.indicator << (m.ratio ? " (ratiometric): R " : " (one wavelength): F ")
            << TerminalSafe(m.xText) << (m.ratio ? ", Rmin " : ", Fmin ") << TerminalSafe(m.loText)
            << (m.ratio ? ", Rmax " : ", Fmax ") << TerminalSafe(m.hiText);
        if (m.ratio)
            out << ", beta " << TerminalSafe(m.betaText);
        out << '\n';
        out << "free Ca++ =" << FormatConcentration(ca.freeCa)
            << " (pCa = " << FormatReal(pCa, 5, 3) << ")\n";
        out << "Kd        =" << FormatConcentration(kd->kd) << " at "
            << Conditions(ionicStrength, pH, std::nullopt) << '\n';
        out << "measured  =" << FormatConcentration(kd->measuredKd) << " at "
            << Conditions(kd->measuredIonicStrength, kd->measuredPH, kd->measuredTemperatureC)
            << (kd->measuredPH ? " (an apparent Kd)" : "") << '\n';
    }
    PrintWarnings(err, warnings);
    return kExitOk;
}

} // namespace molvex

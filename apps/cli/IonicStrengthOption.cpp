#include "cli/IonicStrengthOption.h"

#include "format/Format.h"

#include <cmath>
#include <sstream>

namespace molvex {

namespace {

[[noreturn]] void Refuse(const std::string& message) {
    throw IonicStrengthOptionError{message};
}

// A concentration in mM, finite and not below 0, as mol/l.
long double Millimolar(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    long double value = 0;
    try {
        value = std::stold(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value) || value < 0)
        Refuse(option + ": \"" + text + "\" is not a concentration in mM (a number not below 0)");
    return value / 1000;
}

void ReadCounterIons(const std::string& text, IonCountInputs& in) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        if (eq == std::string::npos || (name != "K" && name != "Na" && name != "Cl"))
            Refuse("--counter-ions: \"" + item + "\" is not ION=mM with ION one of K, Na, Cl");
        const long double c = Millimolar("--counter-ions " + name, item.substr(eq + 1));
        (name == "K" ? in.potassium : name == "Na" ? in.sodium : in.chloride) += c;
    }
}

void ReadBuffer(const std::string& text, IonCountInputs& in) {
    const std::size_t eq = text.find('=');
    std::string names;
    for (const PhBuffer& b : PhBuffers())
        if (HasPKa(b))
            names += (names.empty() ? "" : ", ") + std::string(b.name);
    const std::optional<PhBuffer> b =
        eq == std::string::npos ? std::nullopt : FindPhBuffer(text.substr(0, eq));
    if (!b)
        Refuse("--buffer: \"" + text + "\" is not NAME=mM with NAME one of " + names);
    if (!HasPKa(*b))
        Refuse("--buffer: no source read for MOLVEX gives the pKa of " + std::string(b->name) +
               " (buffers with a pKa: " + names + ")");
    in.buffer = *b;
    in.bufferTotal = Millimolar("--buffer " + std::string(b->name), text.substr(eq + 1));
}

} // namespace

void AddIonicStrengthOptions(CLI::App& app, IonicStrengthCliOptions& options) {
    app.add_option("--ionic-strength", options.ionicStrength,
                   "typed (IO as given) or computed (from every ion, with the titrant)")
        ->type_name("typed|computed");
    app.add_option("--titrant", options.titrant,
                   "with --ionic-strength computed: KOH, NaOH or HCl (KOH)")
        ->type_name("NAME");
    app.add_option("--buffer", options.buffer,
                   "with --ionic-strength computed: a pH buffer, NAME=mM (HEPES=20)")
        ->type_name("NAME=mM");
    app.add_option("--counter-ions", options.counterIons,
                   "with --ionic-strength computed: K=mM,Na=mM,Cl=mM from the stocks")
        ->type_name("LIST");
}

bool WantsComputedIonicStrength(const IonicStrengthCliOptions& options) {
    return options.ionicStrength == "computed";
}

std::optional<IonCountInputs> IonCountInputsOf(const IonicStrengthCliOptions& o) {
    if (!o.ionicStrength.empty() && o.ionicStrength != "typed" && o.ionicStrength != "computed")
        Refuse("--ionic-strength: \"" + o.ionicStrength + "\" is not typed or computed");
    const std::optional<Titrant> titrant = TitrantFromName(o.titrant.empty() ? "KOH" : o.titrant);
    if (!titrant)
        Refuse("--titrant: \"" + o.titrant + "\" is not KOH, NaOH or HCl");
    if (!WantsComputedIonicStrength(o)) {
        if (!o.titrant.empty() || !o.buffer.empty() || !o.counterIons.empty())
            Refuse("--titrant, --buffer and --counter-ions need --ionic-strength computed");
        return std::nullopt;
    }
    IonCountInputs in;
    in.titrant = *titrant;
    if (!o.buffer.empty())
        ReadBuffer(o.buffer, in);
    if (!o.counterIons.empty())
        ReadCounterIons(o.counterIons, in);
    return in;
}

IonicStrengthCliOptions IonicStrengthOptionsOf(const IonicStrengthChoice& c) {
    IonicStrengthCliOptions o;
    if (!c.computed)
        return o;
    o.ionicStrength = "computed";
    o.titrant = c.titrant;
    o.buffer = c.buffer;
    o.counterIons = c.counterIons;
    return o;
}

IonicStrengthCliOptions WithSavedChoice(const IonicStrengthCliOptions& given,
                                        const IonicStrengthChoice& saved) {
    if (!given.ionicStrength.empty())
        return given;
    IonicStrengthCliOptions o = IonicStrengthOptionsOf(saved);
    for (auto member : {&IonicStrengthCliOptions::titrant, &IonicStrengthCliOptions::buffer,
                        &IonicStrengthCliOptions::counterIons})
        if (!(given.*member).empty())
            o.*member = given.*member;
    return o;
}

IonicStrengthChoice IonicStrengthChoiceOf(const IonicStrengthCliOptions& o) {
    IonicStrengthChoice c;
    c.computed = WantsComputedIonicStrength(o);
    if (c.computed) {
        c.titrant = o.titrant.empty() ? "KOH" : o.titrant;
        c.buffer = o.buffer;
        c.counterIons = o.counterIons;
    }
    return c;
}

std::string ComputedIonicStrengthLine(const IonCount& count, Titrant titrant) {
    return "Ionic strength computed from every ion = " +
           FormatRealUnpadded(count.ionicStrength, 8, 4) + " M (titrant " +
           FormatRealUnpadded(count.titrant * 1000, 8, 3) + " mM " +
           std::string(TitrantName(titrant)) + ")";
}

nlohmann::ordered_json ComputedIonicStrengthJson(const IonCount& count, Titrant titrant) {
    nlohmann::ordered_json j;
    j["computed_M"] = static_cast<double>(count.ionicStrength);
    j["titrant"] = std::string(TitrantName(titrant));
    j["titrant_mM"] = static_cast<double>(count.titrant * 1000);
    return j;
}

} // namespace molvex

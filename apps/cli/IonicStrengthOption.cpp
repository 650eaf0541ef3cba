#include "cli/IonicStrengthOption.h"

#include "checks/ComputedIonicStrength.h"

#include <variant>

namespace molvex {

namespace {

[[noreturn]] void Refuse(const std::string& message) {
    throw IonicStrengthOptionError{message};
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
    auto read = IonCountInputsOf(IonicStrengthChoiceOf(o));
    if (const std::string* message = std::get_if<std::string>(&read))
        Refuse(*message);
    return std::get<IonCountInputs>(read);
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

nlohmann::ordered_json ComputedIonicStrengthJson(const IonCount& count, Titrant titrant) {
    nlohmann::ordered_json j;
    j["computed_M"] = static_cast<double>(count.ionicStrength);
    j["titrant"] = std::string(TitrantName(titrant));
    j["titrant_mM"] = static_cast<double>(count.titrant * 1000);
    return j;
}

} // namespace molvex

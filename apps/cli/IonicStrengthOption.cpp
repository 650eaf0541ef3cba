#include "cli/IonicStrengthOption.h"

namespace molvex {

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

std::optional<IonCountInputs> IonCountInputsOf(const IonicStrengthCliOptions& o) {
    auto read = IonCountInputsOf(o, IonicStrengthOptionNames{});
    if (const std::string* message = std::get_if<std::string>(&read))
        throw IonicStrengthOptionError{*message};
    return std::get<std::optional<IonCountInputs>>(read);
}

IonicStrengthCliOptions IonicStrengthOptionsOf(const IonicStrengthChoice& c) {
    return IonicStrengthTextsOf(c);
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

nlohmann::ordered_json ComputedIonicStrengthJson(const IonCount& count, Titrant titrant) {
    nlohmann::ordered_json j;
    j["computed_M"] = static_cast<double>(count.ionicStrength);
    j["titrant"] = std::string(TitrantName(titrant));
    j["titrant_mM"] = static_cast<double>(count.titrant * 1000);
    return j;
}

} // namespace molvex

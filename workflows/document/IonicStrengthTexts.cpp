#include "document/IonicStrengthTexts.h"

#include "format/Format.h"

#include <cmath>
#include <sstream>

namespace molvex {

namespace {

struct Refusal {
    std::string message;
};

[[noreturn]] void Refuse(const std::string& message) {
    throw Refusal{message};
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

void ReadCounterIons(const std::string& option, const std::string& text, IonCountInputs& in) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        if (eq == std::string::npos || (name != "K" && name != "Na" && name != "Cl"))
            Refuse(option + ": \"" + item + "\" is not ION=mM with ION one of K, Na, Cl");
        const long double c = Millimolar(option + " " + name, item.substr(eq + 1));
        (name == "K" ? in.potassium : name == "Na" ? in.sodium : in.chloride) += c;
    }
}

void ReadBuffer(const std::string& option, const std::string& text, IonCountInputs& in) {
    const std::size_t eq = text.find('=');
    std::string names;
    for (const PhBuffer& b : PhBuffers())
        if (HasPKa(b))
            names += (names.empty() ? "" : ", ") + std::string(b.name);
    const std::optional<PhBuffer> b =
        eq == std::string::npos ? std::nullopt : FindPhBuffer(text.substr(0, eq));
    if (!b)
        Refuse(option + ": \"" + text + "\" is not NAME=mM with NAME one of " + names);
    if (!HasPKa(*b))
        Refuse(option + ": no source read for MOLVEX gives the pKa of " + std::string(b->name) +
               " (buffers with a pKa: " + names + ")");
    in.buffer = *b;
    in.bufferTotal = Millimolar(option + " " + std::string(b->name), text.substr(eq + 1));
}

std::optional<IonCountInputs> Read(const IonicStrengthTexts& t, const IonicStrengthOptionNames& n) {
    if (!t.ionicStrength.empty() && t.ionicStrength != "typed" && t.ionicStrength != "computed")
        Refuse(n.ionicStrength + ": \"" + t.ionicStrength + "\" is not typed or computed");
    const std::optional<Titrant> titrant = TitrantFromName(t.titrant.empty() ? "KOH" : t.titrant);
    if (!titrant)
        Refuse(n.titrant + ": \"" + t.titrant + "\" is not KOH, NaOH or HCl");
    if (!WantsComputedIonicStrength(t)) {
        if (!t.titrant.empty() || !t.buffer.empty() || !t.counterIons.empty())
            Refuse(n.titrant + ", " + n.buffer + " and " + n.counterIons + " need " +
                   n.ionicStrength + " computed");
        return std::nullopt;
    }
    IonCountInputs in;
    in.titrant = *titrant;
    if (!t.buffer.empty())
        ReadBuffer(n.buffer, t.buffer, in);
    if (!t.counterIons.empty())
        ReadCounterIons(n.counterIons, t.counterIons, in);
    return in;
}

} // namespace

bool WantsComputedIonicStrength(const IonicStrengthTexts& texts) {
    return texts.ionicStrength == "computed";
}

std::variant<std::optional<IonCountInputs>, std::string>
IonCountInputsOf(const IonicStrengthTexts& texts, const IonicStrengthOptionNames& names) {
    try {
        return Read(texts, names);
    } catch (const Refusal& r) {
        return r.message;
    }
}

std::optional<std::string> ComputedIonicStrengthRefusal(const IonicStrengthTexts& texts,
                                                        bool componentsAdded,
                                                        const IonicStrengthOptionNames& n) {
    if (!WantsComputedIonicStrength(texts) || !componentsAdded)
        return std::nullopt;
    return n.ionicStrength + " computed counts the built-in species only: give no " + n.add +
           " or " + n.addFree + " with it";
}

IonicStrengthTexts IonicStrengthTextsOf(const IonicStrengthChoice& c) {
    IonicStrengthTexts t;
    if (!c.computed)
        return t;
    t.ionicStrength = "computed";
    t.titrant = c.titrant;
    t.buffer = c.buffer;
    t.counterIons = c.counterIons;
    return t;
}

IonicStrengthChoice IonicStrengthChoiceOf(const IonicStrengthTexts& t) {
    IonicStrengthChoice c;
    c.computed = WantsComputedIonicStrength(t);
    if (c.computed) {
        c.titrant = t.titrant.empty() ? "KOH" : t.titrant;
        c.buffer = t.buffer;
        c.counterIons = t.counterIons;
    }
    return c;
}

std::string ComputedIonicStrengthLine(const IonCount& count, Titrant titrant) {
    return "Ionic strength computed from every ion = " +
           FormatRealUnpadded(count.ionicStrength, 8, 4) + " M (titrant " +
           FormatRealUnpadded(count.titrant * 1000, 8, 3) + " mM " +
           std::string(TitrantName(titrant)) + ")";
}

} // namespace molvex

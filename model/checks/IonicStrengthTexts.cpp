#include "checks/IonicStrengthTexts.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace molvex {

namespace {

// No exceptions: the web page's build cannot catch them.
using Refusal = std::optional<std::string>;

// A concentration in mM, finite and not below 0, as mol/l.
Refusal Millimolar(const std::string& option, const std::string& text, long double& molar) {
    // As std::stold reads it, without its exceptions: a value out of range is no number.
    char* end = nullptr;
    errno = 0;
    const long double value = std::strtold(text.c_str(), &end);
    const bool whole = end != text.c_str() && end == text.c_str() + text.size() && errno != ERANGE;
    if (!whole || !std::isfinite(value) || value < 0)
        return option + ": \"" + text + "\" is not a concentration in mM (a number not below 0)";
    molar = value / 1000;
    return std::nullopt;
}

Refusal ReadCounterIons(const std::string& option, const std::string& text, IonCountInputs& in) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        if (eq == std::string::npos || (name != "K" && name != "Na" && name != "Cl"))
            return option + ": \"" + item + "\" is not ION=mM with ION one of K, Na, Cl";
        long double c = 0;
        if (Refusal r = Millimolar(option + " " + name, item.substr(eq + 1), c))
            return r;
        (name == "K" ? in.potassium : name == "Na" ? in.sodium : in.chloride) += c;
    }
    return std::nullopt;
}

Refusal ReadBuffer(const std::string& option, const std::string& text, IonCountInputs& in) {
    const std::size_t eq = text.find('=');
    std::string names;
    for (const PhBuffer& b : PhBuffers())
        if (HasPKa(b))
            names += (names.empty() ? "" : ", ") + std::string(b.name);
    const std::optional<PhBuffer> b =
        eq == std::string::npos ? std::nullopt : FindPhBuffer(text.substr(0, eq));
    if (!b)
        return option + ": \"" + text + "\" is not NAME=mM with NAME one of " + names;
    if (!HasPKa(*b))
        return option + ": no source read for MOLVEX gives the pKa of " + std::string(b->name) +
               " (buffers with a pKa: " + names + ")";
    in.buffer = *b;
    return Millimolar(option + " " + std::string(b->name), text.substr(eq + 1), in.bufferTotal);
}

} // namespace

bool WantsComputedIonicStrength(const IonicStrengthTexts& texts) {
    return texts.ionicStrength == "computed";
}

std::variant<std::optional<IonCountInputs>, std::string>
IonCountInputsOf(const IonicStrengthTexts& t, const IonicStrengthOptionNames& n) {
    if (!t.ionicStrength.empty() && t.ionicStrength != "typed" && t.ionicStrength != "computed")
        return n.ionicStrength + ": \"" + t.ionicStrength + "\" is not typed or computed";
    const std::optional<Titrant> titrant = TitrantFromName(t.titrant.empty() ? "KOH" : t.titrant);
    if (!titrant)
        return n.titrant + ": \"" + t.titrant + "\" is not KOH, NaOH or HCl";
    if (!WantsComputedIonicStrength(t)) {
        if (!t.titrant.empty() || !t.buffer.empty() || !t.counterIons.empty())
            return n.titrant + ", " + n.buffer + " and " + n.counterIons + " need " +
                   n.ionicStrength + " computed";
        return std::optional<IonCountInputs>();
    }
    IonCountInputs in;
    in.titrant = *titrant;
    if (!t.buffer.empty())
        if (Refusal r = ReadBuffer(n.buffer, t.buffer, in))
            return *r;
    if (!t.counterIons.empty())
        if (Refusal r = ReadCounterIons(n.counterIons, t.counterIons, in))
            return *r;
    return std::optional<IonCountInputs>(in);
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

} // namespace molvex

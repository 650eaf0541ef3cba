#pragma once
// Stock solutions as a lab keeps them: what each holds, in the calculation's components
// and in the other ions that come with them, and how it was made.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace molvex {

// The components of a calculation, in the order of the record's totals.
enum class Component : int { Mg, Ca, ATP, EGTA, EDTA, ADP, PO4 };
inline constexpr int kComponents = 7;
inline constexpr const char* kComponentNames[kComponents] = {"Mg",   "Ca",  "ATP", "EGTA",
                                                             "EDTA", "ADP", "PO4"};

// The component a name of "contains" stands for, if it is one.
std::optional<Component> ComponentFromName(const std::string& name);

// An ion that is not a component, with its charge.
struct IonCharge {
    std::string name;
    int charge = 0;
};

// The ions every stocks file knows without being told; a file names the charge of any other.
// "H" is the protons a stock brings; the pH fixes where they go, so it carries no charge of
// its own in the ionic strength (see IonicStrengthCount.h).
inline const std::vector<IonCharge>& KnownIons() {
    static const std::vector<IonCharge> ions = {{"K", 1}, {"Na", 1}, {"Cl", -1}, {"H", 0}};
    return ions;
}

struct Stock {
    std::string name;
    // Labelled concentrations in mM, in the order of the file: components and other ions.
    std::vector<std::pair<std::string, long double>> contains;
    // The fraction of the labelled contents that is really there (a solid that holds water).
    long double purity = 1;
    // Ca found in the stock as made, mM; not scaled by the purity.
    long double contaminantCaMM = 0;
    bool ionicStrengthSalt = false;
    // The base or acid (KOH, NaOH, HCl) that brings the mixture to its pH: its volume comes
    // from the charge balance, before the salt's.
    bool titrant = false;
    // The wanted final concentration of the amount entry, mM, for a stock that carries no
    // component (a pH buffer, a salt beside the ionic-strength salt): the recipe adds it at
    // that concentration and counts its ions.
    std::optional<long double> finalMM;
    // The solid the stock is made from, for the mass to weigh.
    std::string solid;
    std::string formula;
    std::optional<long double> molarMassGPerMol;
    std::string molarMassSource;
    std::string notes;
};

struct StockLibrary {
    std::vector<Stock> stocks;
    // Charges of the ions beyond KnownIons() that the stocks hold.
    std::vector<IonCharge> ions;
};

// The labelled concentration of an entry of contains, mM; 0 when absent.
long double LabelledMM(const Stock& stock, const std::string& entry);

// The true concentration of a component in mol/l: labelled x purity, plus the
// contaminating Ca for Ca.
long double ComponentMolar(const Stock& stock, Component c);
// The same for an entry of "contains" by name (an added component: labelled x purity).
long double EntryMolar(const Stock& stock, const std::string& entry);

// The charge of an ion that is not a component, from the known ions and the library's.
std::optional<int> ChargeOf(const StockLibrary& library, const std::string& ion);

// The entry counted as the stock's amount: its first component, else its first entry.
const std::pair<std::string, long double>* AmountEntry(const Stock& stock);

// The amount of the stock's amount entry, purity included, in `volumeUl` of the stock, umol;
// 0 for a stock without an amount entry.
long double UmolIn(const Stock& stock, long double volumeUl);

// The index of the stock marked as the ionic-strength salt, if any.
std::optional<std::size_t> SaltIndex(const StockLibrary& library);
// The index of the stock marked as the titrant, if any.
std::optional<std::size_t> TitrantIndex(const StockLibrary& library);

// The mass of solid to weigh for `volumeMl` of the stock at its label, in g: the amount
// entry's concentration x volume x molar mass (the recipe allows for the purity). Empty
// without a molar mass.
std::optional<long double> SolidMassG(const Stock& stock, long double volumeMl);

} // namespace molvex

#pragma once
// Moving a constant set to another temperature by van 't Hoff:
// log K(T) = log K(Tref) - dH / (R ln 10) * (1/T - 1/Tref), temperatures in kelvin.

#include "constants/ConstantSet.h"

#include <optional>
#include <string>
#include <vector>

namespace molvex {

// The molar gas constant, J/(mol K): exact since the 2019 definition of the SI units
// (Avogadro constant times Boltzmann constant).
inline constexpr long double kGasConstant = 8.314462618153240L;
inline constexpr long double kZeroCelsiusInKelvin = 273.15L;

// The temperatures a set is moved to, degrees Celsius. The enthalpies come from
// measurements between about 1 and 37 C around a reference of 25 C, and van 't Hoff holds
// each one constant; liquid water at 1 atm bounds the range below, and the sourced
// dielectric constant and density of water, which the Davies activity model reads, are
// fitted over 0 to 100 C. 60 C keeps the extrapolation of a constant enthalpy within 35 K of
// its reference.
inline constexpr long double kLowestTemperatureC = 0;
inline constexpr long double kHighestTemperatureC = 60;

// Empty inside the range; else the message that gives it.
std::optional<std::string> TemperatureOutsideRange(long double celsius);

// log K moved from refC to toC (degrees Celsius) with enthalpy dH in kJ/mol.
long double VanTHoff(long double logK, long double deltaHkJPerMol, long double refC,
                     long double toC);

struct TemperatureMove {
    ConstantSet set;                   // at the new temperature
    std::vector<std::string> notMoved; // present constants without an enthalpy, by EntryName
    std::optional<std::string> error;  // the set cannot be moved at all
};

// The set at `celsius`, its added components' entries with it (MoveCatalogToTemperature). A
// constant without an enthalpy keeps its value and is listed; a set without a reference
// temperature, or a temperature outside the range, cannot be moved and says so.
TemperatureMove MoveToTemperature(const ConstantSet& set, long double celsius);

// How the entries of an added component are named where one is listed: "Ca-BAPTA ML",
// "Ca-BAPTA MHL", "H-BAPTA step 2".
std::string CatalogEntryName(const ComponentEntry& entry);

// Moves every entry of `catalog` that has an enthalpy from its own temperature (or
// `defaultC`, the temperature of the set it came with, where it gives none) to `celsius` by
// van 't Hoff, and records `celsius` as its temperature. An entry without an enthalpy, or
// without any temperature to move from, keeps its value and is returned by name; one already
// at `celsius` is left alone. The caller checks the range.
std::vector<std::string> MoveCatalogToTemperature(ComponentCatalog& catalog, long double celsius,
                                                  std::optional<long double> defaultC);

} // namespace molvex

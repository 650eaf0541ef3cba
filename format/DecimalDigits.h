#pragma once
// Decimal digits of an extended real: first reduced to 18 significant digits, rounded
// to nearest, then rounded once more (5 to 9 up) to the places that a text shows.

#include <string>

namespace molvex {

struct ScientificDigits {
    std::string digits; // the significant digits, the first one not 0 unless the value is 0
    int exponent = 0;   // value = d.ddd... x 10^exponent
};

// |x| (finite, not negative) to n significant digits, n from 1 to 18.
ScientificDigits RoundToSignificant(long double x, int n);

// |x| (finite, not negative) in fixed notation with d decimals: "0.000", "12.346".
std::string FixedDigits(long double x, int d);

} // namespace molvex

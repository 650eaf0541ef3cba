#include "format/DecimalDigits.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace molvex {

namespace {

constexpr int kSignificant = 18;

// Rounds digits to their first `keep` digits, 5 to 9 rounding up; a carry out of the
// first digit adds a new leading "1" and raises the exponent.
void RoundDigits(ScientificDigits& s, int keep) {
    if (keep >= static_cast<int>(s.digits.size()))
        return;
    const bool up = s.digits[static_cast<std::size_t>(keep)] >= '5';
    s.digits.resize(static_cast<std::size_t>(keep));
    if (!up)
        return;
    int i = keep - 1;
    while (i >= 0 && s.digits[static_cast<std::size_t>(i)] == '9')
        s.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
        ++s.digits[static_cast<std::size_t>(i)];
    } else {
        s.digits.insert(s.digits.begin(), '1');
        s.digits.pop_back();
        ++s.exponent;
    }
}

// x > 0 to 18 significant digits, rounded to nearest from the exact binary value; an
// exact tie goes to the even digit, as round-to-nearest does.
ScientificDigits Significant18(long double x) {
    char buf[64];
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    std::snprintf(buf, sizeof buf, "%.*Le", kSignificant - 1, x);
    std::fesetround(mode);

    ScientificDigits s;
    s.digits.reserve(kSignificant);
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            s.digits += *p;
    s.exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    return s;
}

} // namespace

ScientificDigits RoundToSignificant(long double x, int n) {
    if (x == 0 || !std::isfinite(x))
        return {std::string(static_cast<std::size_t>(n), '0'), 0};
    ScientificDigits s = Significant18(x);
    RoundDigits(s, n);
    return s;
}

std::string FixedDigits(long double x, int d) {
    // Digits of x * 10^d as an integer, most significant first.
    std::string scaled;
    if (x != 0 && std::isfinite(x)) {
        ScientificDigits s = Significant18(x);
        const int keep = s.exponent + 1 + d; // digits up to the last decimal shown
        if (keep >= kSignificant) {
            scaled = s.digits + std::string(static_cast<std::size_t>(keep - kSignificant), '0');
        } else if (keep >= 0) {
            // A leading 0 takes the carry of a value that rounds up to its first place.
            s.digits.insert(s.digits.begin(), '0');
            ++s.exponent;
            RoundDigits(s, keep + 1);
            scaled = s.digits;
        }
    }
    const std::size_t first = scaled.find_first_not_of('0');
    scaled = (first == std::string::npos) ? std::string() : scaled.substr(first);
    const auto decimals = static_cast<std::size_t>(d);
    if (scaled.size() <= decimals)
        scaled.insert(0, decimals + 1 - scaled.size(), '0');
    std::string text = scaled.substr(0, scaled.size() - decimals);
    if (d > 0) {
        text += '.';
        text += scaled.substr(scaled.size() - decimals);
    }
    return text;
}

} // namespace molvex

#include "panel/NumberText.h"

#include "chem/Numeric.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace molvex {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A "C" locale of our own, so that "." is the separator whatever the program's locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

ParsedNumber ParseNumber(std::string_view text) {
    ParsedNumber result;
    if (text.size() > kFieldTextLimit) {
        result.failure = NumberFailure::TooLong;
        return result;
    }
    result.failure = NumberFailure::Syntax;

    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string normal;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        normal += text[i++];

    std::string whole, fraction;
    bool point = false;
    bool mantissa = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            (point ? fraction : whole) += c;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        mantissa = true;
    }
    if (!mantissa)
        return result;
    normal += whole.empty() ? "0" : whole;
    normal += '.';
    normal += fraction.empty() ? "0" : fraction;

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        const std::size_t digitsStart = i;
        while (i < text.size() && IsDigit(text[i]))
            normal += text[i++];
        if (i == digitsStart)
            return result;
    }
    if (i != text.size())
        return result;

    const long double value = strtold_l(normal.c_str(), nullptr, CLocale());
    if (std::isinf(value)) {
        result.failure = NumberFailure::OutOfRange;
        return result;
    }
    result.value = value; // an underflow reads as 0 or a denormal value
    result.failure = NumberFailure::None;
    return result;
}

long double ParsedConcentration::molar() const {
    return logarithmic ? Pow10(-number.value) : number.value / 1000;
}

ParsedConcentration ParseConcentration(std::string_view text) {
    ParsedConcentration result;
    if (!text.empty() && text.front() == 'p') {
        result.logarithmic = true;
        std::string blanked(text);
        blanked.front() = ' ';
        result.number = ParseNumber(blanked);
    } else {
        result.number = ParseNumber(text);
    }
    return result;
}

} // namespace molvex

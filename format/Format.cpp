#include "format/Format.h"

#include "format/DecimalDigits.h"

#include <cmath>

namespace molvex {

std::string FormatFixed(long double x, int w, int d) {
    const std::string digits = FixedDigits(std::fabs(x), d);
    const bool negative = x < 0;
    const std::size_t length = digits.size() + (negative ? 1 : 0);
    const std::size_t blanks =
        (static_cast<int>(length) < w) ? static_cast<std::size_t>(w) - length : 0;
    std::string text;
    text.reserve(blanks + length);
    text.append(blanks, ' ');
    if (negative)
        text += '-';
    text += digits;
    return text;
}

std::string FormatScientific(long double x) {
    const ScientificDigits s = RoundToSignificant(std::fabs(x), 15);
    std::string text;
    text.reserve(23);
    text += (x < 0) ? '-' : ' ';
    text += s.digits[0];
    text += '.';
    text.append(s.digits, 1, 14);
    text += 'E';
    text += (s.exponent >= 0) ? '+' : '-';
    const int e = s.exponent >= 0 ? s.exponent : -s.exponent;
    text += static_cast<char>('0' + e / 1000 % 10);
    text += static_cast<char>('0' + e / 100 % 10);
    text += static_cast<char>('0' + e / 10 % 10);
    text += static_cast<char>('0' + e % 10);
    return text;
}

std::string PadToWidth(const std::string& s, int w) {
    const auto width = static_cast<std::size_t>(w < 0 ? 0 : w);
    if (s.size() >= width)
        return s.substr(0, width);
    return std::string(width - s.size(), ' ') + s;
}

std::string ShortenExponent(const std::string& s) {
    const std::size_t p = s.find('E');
    if (p == std::string::npos)
        return s;
    std::size_t i = p + 2;
    while (i < s.size() && s[i] == '0')
        ++i;
    return s.substr(0, 4) + s.substr(p, 2) + s.substr(i < s.size() ? i : s.size());
}

std::string FormatReal(long double x, int w, int d) {
    long double small = 1;
    for (int i = 0; i < d; ++i)
        small = small / 10;
    const long double big = 1000000;
    if (x == 0)
        return PadToWidth("0", w);
    if (x >= big)
        return ShortenExponent(FormatScientific(x));
    if (x < 0)
        return FormatFixed(x, w, d);
    if (x < small)
        return ShortenExponent(FormatScientific(x));
    return FormatFixed(x, w, d);
}

std::string FormatRealUnpadded(long double x, int w, int d) {
    std::string text = FormatReal(x, w, d);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string FormatConcentration(long double x) {
    if (x == 0)
        return "   0      M";
    struct Prefix {
        long double threshold;
        char letter;
        long double scale;
    };
    static constexpr Prefix kPrefixes[] = {
        {1.0L, ' ', 1.0L},  {1e-3L, 'm', 1e3L},   {1e-6L, 'u', 1e6L},
        {1e-9L, 'n', 1e9L}, {1e-12L, 'p', 1e12L},
    };
    char letter = 'f';
    long double scale = 1e15L;
    for (const auto& p : kPrefixes)
        if (x >= p.threshold) {
            letter = p.letter;
            scale = p.scale;
            break;
        }
    std::string text = FormatFixed(x * scale, 8, 3);
    text += ' ';
    text += letter;
    text += 'M';
    return text;
}

} // namespace molvex

// The field reader against an independent reading of its syntax: optional blanks, an
// optional sign, digits with at most one "." (a lone "." is 0), an optional exponent,
// nothing after it, at most 255 characters, within the range of the extended reals.

#include "format/Format.h"
#include "fuzz/FuzzCheck.h"
#include "panel/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>

namespace {

using namespace molvex;
using fuzz::Check;

struct Expected {
    bool syntax = false; // of the accepted form
    long double value = 0;
};

Expected ReadIndependently(const std::string& text) {
    static const std::regex kForm(R"(^ *([+-]?)(([0-9]+)\.?[0-9]*|\.[0-9]*)([eE][+-]?[0-9]+)?$)");
    std::smatch m;
    Expected e;
    if (!std::regex_match(text, m, kForm))
        return e;
    e.syntax = true;
    if (!m[3].matched) { // no digit before the point: digits after it, or none at all
        const std::string digits = m[2].str().substr(1);
        if (digits.empty()) {
            e.value = m[1].str() == "-" ? -0.0L : 0.0L;
            return e;
        }
    }
    e.value = std::strtold(text.c_str(), nullptr);
    return e;
}

bool Same(const ParsedNumber& a, const ParsedNumber& b) {
    return a.failure == b.failure && (!a.ok() || a.value == b.value);
}

void CheckNumber(const std::string& text) {
    const ParsedNumber n = ParseNumber(text);
    if (text.size() > kFieldTextLimit) {
        Check(n.failure == NumberFailure::TooLong, "a text over 255 characters is too long", text);
        return;
    }
    const Expected e = ReadIndependently(text);
    if (!e.syntax) {
        Check(n.failure == NumberFailure::Syntax, "a text not of the form is a syntax error", text);
        return;
    }
    if (std::isinf(e.value)) {
        Check(n.failure == NumberFailure::OutOfRange, "a number beyond range is rejected", text);
        return;
    }
    Check(n.ok(), "a text of the form within range is accepted", text);
    Check(std::isfinite(n.value), "an accepted number is finite", text);
    Check(n.value == e.value, "an accepted number has the value of its decimal text", text);
    Check(std::signbit(n.value) == std::signbit(e.value), "the sign is the one written", text);

    // The panel writes its values with FormatReal and reads them back on the next
    // calculation: every text it writes must be readable again, as the number shown.
    // Negative numbers have no exponent form, so one of 251 digits or more (-10^250 itself
    // included: "-1" and 250 zeros, then ".000") would not fit in a field; no completed
    // calculation leaves such a pH or pCa (its constants overflow).
    const long double x = n.value;
    if (x <= -1e250L)
        return;
    const std::string shown = FormatReal(x, 5, 3);
    const ParsedNumber again = ParseNumber(shown);
    Check(again.ok(), "FormatReal of an accepted number is readable", text);
    const long double y = again.value;
    Check(!(x < 0 && y > 0) && !(x > 0 && y < 0), "FormatReal keeps the sign", text);
    if (shown.find('E') == std::string::npos) // fixed: 3 decimals, rounded
        Check(std::fabs(y - x) <= 0.0005L * (1 + 1e-15L) + std::fabs(x) * 1e-17L,
              "FormatReal's fixed form is the number rounded to 3 decimals", text);
    else // the short exponent form keeps two digits, cut (and a denormal its grid)
        Check(std::fabs(y - x) <=
                  std::fabs(x) / 10 + std::numeric_limits<long double>::denorm_min(),
              "FormatReal's exponent form keeps the first two digits", text);
}

void CheckConcentration(const std::string& text) {
    const ParsedConcentration c = ParseConcentration(text);
    const bool p = !text.empty() && text.front() == 'p';
    Check(c.logarithmic == p, "only a leading lower-case p marks the logarithmic form", text);
    const std::string plain = p ? " " + text.substr(1) : text;
    Check(Same(c.number, ParseNumber(plain)), "the p counts as a blank", text);
    // What ReadConcentration accepts: a number not below 0.
    if (!c.number.ok() || c.number.value < 0)
        return;
    const long double molar = c.molar();
    Check(std::isfinite(molar), "an accepted concentration is finite", text);
    Check(molar >= 0, "an accepted concentration is not negative", text);
    if (p)
        Check(molar <= 1, "a p form not below 0 is at most 1 M", text);
    else
        Check(molar == c.number.value / 1000, "mM are divided by 1000", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckNumber(text);
    CheckConcentration(text);
    return 0;
}

#pragma once
// What a text that the program shows may never contain: "nan", "inf", or an exponent
// marker without digits (the short form of a number that is not finite).

#include <regex>
#include <string>

namespace molvex::fuzz {

inline bool ShowsOnlyNumbers(const std::string& text) {
    static const std::regex kNotANumber(R"(\b([Nn][Aa][Nn]|[Ii][Nn][Ff])\b|E[+-](?![0-9]))");
    return !std::regex_search(text, kNotANumber);
}

} // namespace molvex::fuzz

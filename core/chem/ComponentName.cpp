#include "chem/ComponentName.h"

#include "base/QuotedText.h"

#include <cstdio>

namespace molvex {

namespace {

// The code point of the UTF-8 sequence of `length` bytes at `at`.
char32_t CodePoint(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[at + n]); };
    if (length == 1)
        return byte(0);
    static constexpr unsigned char kLeadBits[5] = {0, 0, 0x1f, 0x0f, 0x07};
    char32_t c = byte(0) & kLeadBits[length];
    for (std::size_t n = 1; n < length; ++n)
        c = (c << 6) | (byte(n) & 0x3f);
    return c;
}

bool TurnsDirection(char32_t c) {
    return c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

// A character beyond ASCII that a terminal or a text view may take for a line end, a control
// or a turn of direction; those below 0x80 QuotedText writes out itself.
bool RefusedBeyondAscii(char32_t c) {
    return (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 || TurnsDirection(c);
}

} // namespace

std::optional<std::string> ComponentNameProblem(std::string_view name) {
    if (name.empty())
        return "is empty";
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++characters) {
        const std::size_t length = Utf8SequenceLength(name, at);
        if (length == 0)
            return "is not UTF-8";
        const char32_t c = CodePoint(name, at, length);
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return c == '\n' || c == '\r' || c == 0x85 ? "holds a line end"
                                                       : "holds a control character";
        if (c == 0x2028 || c == 0x2029)
            return "holds a line end";
        if (TurnsDirection(c))
            return "holds a mark that turns the direction of the text";
        at += length;
    }
    if (characters > kComponentNameCharacters)
        return "is " + std::to_string(characters) + " characters long";
    return std::nullopt;
}

std::string QuotedComponentName(std::string_view name) {
    // As QuotedText quotes, the first kQuotedBytes bytes at most, never cutting a character.
    std::string shown;
    std::size_t at = 0;
    while (at < name.size()) {
        const std::size_t length = Utf8SequenceLength(name, at);
        const std::size_t bytes = length ? length : 1;
        if (at + bytes > kQuotedBytes)
            break;
        if (length > 1 && RefusedBeyondAscii(CodePoint(name, at, length))) {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned>(CodePoint(name, at, length)));
            shown += escape;
        } else {
            shown += EscapedText(name.substr(at, bytes));
        }
        at += bytes;
    }
    std::string quoted = '"' + shown + (at < name.size() ? "...\"" : "\"");
    if (name.size() > kQuotedBytes)
        quoted += " (" + std::to_string(name.size()) + " bytes)";
    return quoted;
}

} // namespace molvex

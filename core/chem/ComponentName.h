#pragma once
// What a component's name may hold. The name comes from a catalog file and is printed as it
// is in the report's blocks, the species names, --list-components and --calibrate: a name
// with a line end, a control byte or a direction mark could forge or hide report lines, and a
// long one would push the blocks past their width.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace molvex {

// The most characters (code points) a component's name has.
inline constexpr std::size_t kComponentNameCharacters = 40;

// Why `name` cannot name a component ("holds a control byte", ...), or nothing when it can:
// 1 to kComponentNameCharacters characters of UTF-8, none of them a control character
// (U+0000..U+001F, U+007F..U+009F), a line or paragraph separator (U+2028, U+2029) or a
// mark that turns the direction of the text (U+200E, U+200F, U+202A..U+202E,
// U+2066..U+2069).
std::optional<std::string> ComponentNameProblem(std::string_view name);

// The name as a message quotes it: in double quotes, cut as every quoted text is, with each
// character ComponentNameProblem refuses written out (\n, \x1b, \u2028), so that the
// message about a name cannot itself be forged by it.
std::string QuotedComponentName(std::string_view name);

} // namespace molvex

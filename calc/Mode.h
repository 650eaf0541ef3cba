#pragma once
// The seven calculation modes and their captions.

#include <cstdint>
#include <string_view>

namespace molvex {

// 1 to 7: the selected item of the mode selector plus 1.
using Mode = std::uint8_t;

inline constexpr Mode kFirstMode = 1;
inline constexpr Mode kLastMode = 7;

inline constexpr std::string_view kModeCaptions[7] = {
    "All concentration are given.",
    "Control MgATP, free Mg++.",
    "Control MgATP, free Mg++ and free Ca++.",
    "Control CaATP, free Ca++.",
    "Control CaATP, free Ca++ and free Mg++.",
    "Control MgATP, CaATP and free Ca++.",
    "Control free Ca++.",
};

inline bool IsValidMode(int mode) {
    return mode >= kFirstMode && mode <= kLastMode;
}

inline std::string_view ModeCaption(Mode mode) {
    return IsValidMode(mode) ? kModeCaptions[mode - 1] : std::string_view{};
}

} // namespace molvex

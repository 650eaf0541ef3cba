#pragma once
// The target pCa values of a ladder: PC=FROM:TO:STEP or PC=T1,T2,...

#include <optional>
#include <string>
#include <vector>

namespace molvex {

// No ladder holds more targets than this.
inline constexpr std::size_t kMaxLadderTargets = 10000;

// FROM, FROM + STEP, ... towards TO (up or down as TO lies; TO itself when reached within
// 1e-9 of a step), or the list as written. Returns why the text cannot be read, or nothing
// with the targets filled.
std::optional<std::string> ParsePCaTargets(const std::string& text,
                                           std::vector<long double>& targets);

} // namespace molvex

#pragma once
// The plausibility warnings of a completed calculation on the command line: one
// "molvex-cli: warning: ..." line each on standard error; the exit status stays 0.

#include <ostream>
#include <string>
#include <vector>

namespace molvex {

void PrintWarnings(std::ostream& err, const std::vector<std::string>& warnings);

} // namespace molvex

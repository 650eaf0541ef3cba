#include "cli/CliWarnings.h"

namespace molvex {

void PrintWarnings(std::ostream& err, const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings)
        err << "molvex-cli: warning: " << w << '\n';
}

void PrintWarnings(std::ostream& err, const std::vector<std::string>& warnings,
                   const std::string& about) {
    for (const std::string& w : warnings)
        err << "molvex-cli: warning: " << about << ": " << w << '\n';
}

} // namespace molvex

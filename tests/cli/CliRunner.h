#pragma once
// molvex-cli run in this process: the exit code and what it wrote to each stream.

#include "cli/CliRun.h"

#include <sstream>
#include <string>
#include <vector>

namespace molvex::test {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

inline CliRun RunIt(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace molvex::test

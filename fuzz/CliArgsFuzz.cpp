// molvex-cli's argument handling: each line of the input is one argument. Whatever the
// arguments, RunCli returns one of its exit codes, writes either a result or one error
// line free of control bytes, and never prints a number that is not one.

#include "cli/CliRun.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ShownNumbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace molvex;
using fuzz::Check;
using fuzz::ShowsOnlyNumbers;

std::vector<std::string> Arguments(const std::string& input) {
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Files and series have their own tests: here they would read and write files, wait on
    // standard input, or run up to 100 000 calculations for one input.
    for (const std::string& arg : Arguments(input))
        for (const char* option : {"--open", "--save", "--batch", "--vary"})
            if (arg.rfind(option, 0) == 0)
                return 0;
    std::ostringstream out, err;
    const int code = RunCli(Arguments(input), out, err);

    Check(code == kExitOk || code == kExitBadInput || code == kExitFault,
          "the exit code is 0, 2 or 3", input);
    const std::string o = out.str(), e = err.str();
    if (code != kExitOk) {
        Check(o.empty(), "a failed run prints no result", input);
        Check(!e.empty() && e.back() == '\n' && e.find('\n') == e.size() - 1,
              "a failed run prints exactly one error line", input);
        Check(e.rfind("molvex-cli: ", 0) == 0, "the error line names the program", input);
        Check(std::none_of(e.begin(), e.end() - 1,
                           [](char c) {
                               const auto b = static_cast<unsigned char>(c);
                               return b < 0x20 || b == 0x7f;
                           }),
              "the error line holds no control byte", input);
        return 0;
    }
    // A successful run may warn, one line each, and prints nothing else on standard error.
    for (std::size_t at = 0; at < e.size();) {
        const std::size_t end = e.find('\n', at);
        Check(end != std::string::npos, "every warning ends its line", input);
        Check(e.compare(at, 21, "molvex-cli: warning: ") == 0,
              "a successful run prints only warnings on standard error", input);
        at = end + 1;
    }
    Check(!o.empty(), "a successful run prints something", input);
    if (o.rfind("MOLVEX:", 0) == 0 || o.rfind("molvex-cli ", 0) == 0)
        return 0; // the help or the version
    if (o.front() == '{') {
        const nlohmann::json doc = nlohmann::json::parse(o, nullptr, false);
        Check(!doc.is_discarded(), "--json prints valid JSON", input);
        for (const auto& [name, value] : doc.at("record").items())
            Check(value.is_number(), "every record field in the JSON is a number", input);
        for (const auto& line : doc.at("report"))
            Check(ShowsOnlyNumbers(line.get<std::string>()), "the report shows numbers", input);
    } else {
        Check(ShowsOnlyNumbers(o), "the output shows numbers", input);
    }
    return 0;
}

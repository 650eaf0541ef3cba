// Until the series' range reader is in the engine, ladders read their own ranges.
#include "recipe/LadderTargets.h"

#include <algorithm>
#include <cmath>

namespace molvex {

namespace {

struct Unreadable {};

long double Number(const std::string& text) {
    std::size_t used = 0;
    long double x = 0;
    try {
        x = std::stold(text, &used);
    } catch (const std::exception&) {
        throw Unreadable{};
    }
    if (used != text.size() || !std::isfinite(x))
        throw Unreadable{};
    return x;
}

} // namespace

std::optional<std::string> ParsePCaTargets(const std::string& text,
                                           std::vector<long double>& targets) {
    const std::string usage =
        "the targets must be PC=FROM:TO:STEP or PC=T1,T2,..., got \"" + text + "\"";
    if (text.rfind("PC=", 0) != 0)
        return usage;
    const std::string range = text.substr(3);
    std::vector<long double> read;
    try {
        if (range.find(':') != std::string::npos) {
            const std::size_t a = range.find(':'), b = range.find(':', a + 1);
            if (b == std::string::npos)
                return usage;
            const long double from = Number(range.substr(0, a));
            const long double to = Number(range.substr(a + 1, b - a - 1));
            const long double step = Number(range.substr(b + 1));
            if (!(step > 0))
                return usage + ": the step must be greater than 0";
            const long double n = std::floor(std::fabs(to - from) / step + 1e-9L);
            if (n >= kMaxLadderTargets)
                return usage + ": more than " + std::to_string(kMaxLadderTargets) + " targets";
            const long double sign = to >= from ? 1 : -1;
            for (long double i = 0; i <= n; ++i)
                read.push_back(from + sign * i * step);
        } else {
            std::size_t start = 0;
            while (start <= range.size()) {
                const std::size_t comma = std::min(range.find(',', start), range.size());
                read.push_back(Number(range.substr(start, comma - start)));
                start = comma + 1;
            }
        }
    } catch (const Unreadable&) {
        return usage;
    }
    targets = std::move(read);
    return std::nullopt;
}

} // namespace molvex

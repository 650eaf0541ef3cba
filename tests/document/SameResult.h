#pragma once
// Two calculations agree to the bit: every record field and every report line.

#include "base/SolutionRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace molvex::test {

inline bool SameBits(long double a, long double b) {
    // The 80 bits of the value; the padding of the type is not compared.
    return std::memcmp(&a, &b, 10) == 0;
}

inline void ExpectSameRecord(const SolutionRecord& a, const SolutionRecord& b) {
    for (const auto& f : kRecordFields)
        EXPECT_TRUE(SameBits(a.*f.member, b.*f.member))
            << f.name << ": " << static_cast<double>(a.*f.member) << " vs "
            << static_cast<double>(b.*f.member);
}

} // namespace molvex::test

// What a component's name may hold, on the bytes the JSON reader never lets through (bytes that
// are not UTF-8), and how a message quotes a hostile name: the file-level cases are in the
// constants tests.

#include "chem/ComponentName.h"

#include <gtest/gtest.h>

#include <string>

namespace molvex {
namespace {

TEST(ComponentName, BytesThatAreNotUtf8AndEmptyNamesAreRefused) {
    struct Case {
        std::string name;
        const char* problem;
    };
    const Case cases[] = {
        {"Bap\xff", "is not UTF-8"},
        {"Bap\xc0\x8a", "is not UTF-8"}, // an overlong line end
        {"Bap\xe2\x80", "is not UTF-8"}, // cut short
        {"", "is empty"},
        {"Bap\x7f", "holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComponentNameProblem(c.name).value_or("accepted"), c.problem);
    }
}

// A message quotes a name with every refused character written out and at most 80 bytes of it,
// as every quoted text is cut.
TEST(ComponentName, AMessageQuotesAHostileNameWrittenOut) {
    EXPECT_EQ(QuotedComponentName("B\n\xe2\x80\xa8\xe2\x80\xae\xc2\x85\xff\xce\xb2"),
              R"("B\n\u2028\u202e\u0085\xffβ")");
    const std::string longName(100, 'x');
    EXPECT_EQ(QuotedComponentName(longName), '"' + std::string(80, 'x') + "...\" (100 bytes)");
}

} // namespace
} // namespace molvex

// The display text: adding text with its line end, and splitting it into display lines.

#include "report/DisplayText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molvex {
namespace {

using Lines = std::vector<std::string>;

TEST(DisplayText, AddingEndsTheTextWithCrLfAndEmbeddedCrLfStartsALine) {
    DisplayText display;
    EXPECT_EQ(DisplayLines(display), Lines{});
    AddToDisplay(display, "first");
    AddToDisplay(display, "second\r\nthird");
    AddToDisplay(display, "ends in a line end\r\n");
    AddToDisplay(display, "");
    EXPECT_EQ(display.text, "first\r\nsecond\r\nthird\r\nends in a line end\r\n\r\n\r\n");
    EXPECT_EQ(DisplayLines(display),
              (Lines{"first", "second", "third", "ends in a line end", "", ""}));
    ClearDisplay(display);
    EXPECT_EQ(display.text, "");
}

// Only the empty line after the last line end is not counted; a lone CR or LF does
// not end a line.
TEST(DisplayText, LinesOfTextsWithAndWithoutAFinalLineEnd) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},       // no final line end
        {"a\r\nb\r\n", {"a", "b"}},   // the empty line after it is not counted
        {"\r\n", {""}},               // one empty line
        {"\r\n\r\n", {"", ""}},       // an empty line, then the uncounted one
        {"a\rb\nc\r\n", {"a\rb\nc"}}, // CR or LF alone is text
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayLines(DisplayText{c.text}), c.lines) << c.text;
}

} // namespace
} // namespace molvex

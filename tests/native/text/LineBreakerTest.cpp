// Line-break opportunities.
#include <gtest/gtest.h>

#include "native/text/LineBreaker.h"

namespace {

namespace LB = native::text::LineBreaker;

// One letter per character: M must, A allow, . none.
std::string pattern(std::u32string_view text) {
    std::string out;
    for (auto b : LB::breaks(text)) out += b == LB::Break::Must ? 'M' : b == LB::Break::Allow ? 'A' : '.';
    return out;
}

TEST(LineBreaker, BreakOpportunities) {
    struct Case {
        std::u32string text;
        std::string expected;
    };
    const Case cases[] = {
        {U"", ""},
        {U"a", "M"},
        {U"ab cd", "..A.M"},
        {U"ab  cd", "...A.M"},  // after the last of several spaces
        {U"a\nb",
         ".M"
         "M"},                // hard break after the line feed
        {U"a\r\nb", "..MM"},  // CR LF is one break, after the LF
        {U"well-known", "....A....M"},
        {U"漢字かな", "AAAM"},  // ideographs break anywhere
        {U"x\u00A0y", "..M"},   // no-break space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.text.begin(), c.text.end())));
        EXPECT_EQ(pattern(c.text), c.expected);
    }
}

TEST(LineBreaker, CharacterClasses) {
    EXPECT_TRUE(LB::isHardBreak(U'\n'));
    EXPECT_TRUE(LB::isHardBreak(U'\r'));
    EXPECT_TRUE(LB::isHardBreak(0x2029));
    EXPECT_FALSE(LB::isHardBreak(U' '));
    EXPECT_TRUE(LB::isSpace(U' '));
    EXPECT_TRUE(LB::isSpace(0x3000));
    EXPECT_FALSE(LB::isSpace(0x00A0));
    EXPECT_TRUE(LB::isMark(0x0301));
    EXPECT_FALSE(LB::isMark(U'e'));
}

}  // namespace

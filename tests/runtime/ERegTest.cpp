/*
 * Tests the runtime regular-expression wrapper: matching with the "i" and "g" options, reading
 * groups, replacing with $n and $$, splitting, UTF-8 handling, and rejecting bad patterns with
 * runtime::Exception. matched() is read only after match() has succeeded.
 */
#include "runtime/EReg.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace {

using runtime::EReg;

TEST(EReg, ColourStrings) {
    // Three or four two-digit pairs must follow 0x or #, so "#FFF" and the five-pair "#FF00FF00AA"
    // fail; "i" lets lowercase digits match.
    EReg re("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
    struct {
        const char* text;
        bool matches;
        const char* digits;
    } cases[] = {
        {"0xFF00FF", true, "FF00FF"}, {"#80ff00ff", true, "80ff00ff"}, {"#FFF", false, ""},
        {"0xFF00F", false, ""},       {"FF00FF", false, ""},           {"#GG0000", false, ""},
        {"#FF00FF00AA", false, ""},
    };
    for (auto& c : cases) {
        ASSERT_EQ(re.match(c.text), c.matches) << c.text;
        if (c.matches) {
            // Group 2 spans every repeated pair, so it holds the whole run, e.g. "FF00FF".
            EXPECT_EQ(re.matched(2), c.digits) << c.text;
        }
    }
}

TEST(EReg, ReplaceSplitAndGroups) {
    EReg invalid("[ ~%&\\\\;:\"',<>?#]+", "g");
    EXPECT_EQ(invalid.replace("my save: <slot> #1", "-"), "my-save-slot-1");
    EReg first("o");
    // Without "g" only the first match is replaced: "foo" becomes "f0o".
    EXPECT_EQ(first.replace("foo", "0"), "f0o");
    EReg swap("(\\w+)-(\\w+)", "g");
    // $2 and $1 insert the groups and $$ a single dollar, so "a-b" becomes "b-a $".
    EXPECT_EQ(swap.replace("a-b c-d", "$2-$1 $$"), "b-a $ d-c $");
    EReg comma(",", "g");
    EXPECT_EQ(comma.split("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EReg sep("[,/]", "g");
    EXPECT_EQ(sep.split("1,2/3"), (std::vector<std::string>{"1", "2", "3"}));
    EReg guard("(?:^|/)\\.\\./");
    EXPECT_TRUE(guard.match("a/../b"));
    EXPECT_TRUE(guard.match("../b"));
    EXPECT_FALSE(guard.match("a..b/c"));
    // The pattern has no fifth group, so asking for it throws.
    EXPECT_THROW(guard.matched(5), runtime::Exception);
}

TEST(EReg, Utf8AndBadPatterns) {
    EReg word("^\\w+$");
    EXPECT_TRUE(word.match("Привет"));
    EReg any("^.{3}$");
    EXPECT_TRUE(any.match("日本語"));
    EXPECT_THROW(EReg("(unclosed"), runtime::Exception);
}

TEST(EReg, EmptyMatchesStepOverWholeCharacters) {
    struct Case {
        const char* pattern;
        const char* options;
        const char* text;
        std::vector<std::string> parts;
    };
    // An empty match advances one whole UTF-8 character, never one byte, so "é" and "€" each stay
    // one part.
    const Case cases[] = {
        {"", "g", "héllo", {"h", "é", "l", "l", "o"}},
        {"x*", "g", "héllo", {"h", "é", "l", "l", "o"}},
        {"x*", "g", "日x本", {"日", "本"}},
        {"", "g", "€", {"€"}},
        {"", "", "éa", {"é", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + std::string(" on ") + c.text);
        EReg re(c.pattern, c.options);
        EXPECT_EQ(re.split(c.text), c.parts);
    }
    EReg empty("", "g");
    // An empty global match falls before each character and at the end, giving "-h-é-".
    EXPECT_EQ(empty.replace("hé", "-"), "-h-é-");
}

TEST(EReg, SingleByteEscapeIsRefusedAtCompileTime) {
    try {
        EReg re("\\C", "g");
        ADD_FAILURE() << "compiled \\C";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("EReg: ", 0), 0u) << e.what();
    }
}

}  // namespace

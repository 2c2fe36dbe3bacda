// The error box's text laid out to fit: lines broken at spaces within the
// width, words wider than a line broken between characters, the text's own
// line breaks kept, and the lines past the limit left out behind "...".
#include "native/sdl/MessageBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/Utf8.h"

namespace {

using native::sdl::MessageBox::fitText;

int one(char32_t) { return 1; }

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(MessageBoxText, BreaksAtSpacesWithinTheWidth) {
    struct Case {
        const char* what;
        const char* text;
        int width;
        const char* fitted;
    };
    const Case cases[] = {
        {"short enough", "Window is too large", 40, "Window is too large"},
        {"at spaces", "the quick brown fox jumps", 10, "the quick\nbrown fox\njumps"},
        {"a word exactly as wide", "abcdefghij klm", 10, "abcdefghij\nklm"},
        {"a word too wide goes in parts", "ab cdefghijklmnopq r", 5, "ab\ncdefg\nhijkl\nmnopq\nr"},
        {"its last part takes the next word", "abcdefg ij", 6, "abcdef\ng ij"},
        {"own line breaks stay", "first line\n\nthird one here", 9, "first\nline\n\nthird one\nhere"},
        {"CR LF as a line break", "one\r\ntwo", 9, "one\ntwo"},
        {"runs of blanks are one break", "a  b\tc", 9, "a b c"},
        {"trailing blanks and breaks go", "end.  \n\n", 9, "end."},
        {"a width below one character", "abc", 0, "a\nb\nc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitText(c.text, c.width, 100, one), c.fitted);
    }
}

TEST(MessageBoxText, CountsCharactersByTheirOwnWidths) {
    // "W" twice as wide as the rest; a multi-byte character is one character.
    auto widths = [](char32_t c) { return c == U'W' ? 2 : 1; };
    EXPECT_EQ(fitText("WWW aaa", 6, 10, widths), "WWW\naaa");
    EXPECT_EQ(fitText("WW a", 6, 10, widths), "WW a");
    const std::string east = "\xE6\x9D\xB1";  // U+6771
    EXPECT_EQ(fitText(east + east + east + east, 3, 10, one), east + east + east + "\n" + east);
}

TEST(MessageBoxText, LinesPastTheLimitAreLeftOutBehindDots) {
    EXPECT_EQ(fitText("one two three four five", 5, 2, one), "one\ntw...");
    EXPECT_EQ(fitText("one two three", 9, 1, one), "one tw...");
    EXPECT_EQ(fitText("a\nb\nc", 9, 2, one), "a\nb...");
    EXPECT_EQ(fitText("a\nb", 9, 2, one), "a\nb") << "exactly as many lines as allowed";
}

TEST(MessageBoxText, AHugeTextGivesNoMoreThanItsLines) {
    // A megabyte in one word and in many: as many lines as allowed, each
    // within the width.
    for (const std::string& text : {std::string(1 << 20, 'x'), [] {
                                        std::string t;
                                        while (t.size() < (1u << 20)) t += "word ";
                                        return t;
                                    }()}) {
        const auto fitted = lines(fitText(text, 120, 30, one));
        ASSERT_EQ(fitted.size(), 30u);
        for (const auto& line : fitted) EXPECT_LE(runtime::Utf8::length(line), 120u) << line;
        EXPECT_EQ(fitted.back().substr(fitted.back().size() - 3), "...");
    }
}

}  // namespace

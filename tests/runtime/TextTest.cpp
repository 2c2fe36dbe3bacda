// Text helpers: MD5, UTF-8 code points, outside text as lines show it,
// environment, clock and calendar.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Calendar.h"
#include "runtime/Clock.h"
#include "runtime/EReg.h"
#include "runtime/Env.h"
#include "runtime/Md5.h"
#include "runtime/Shown.h"
#include "runtime/Utf8.h"

namespace {

namespace Utf8 = runtime::Utf8;

TEST(Md5, KnownDigests) {
    EXPECT_EQ(runtime::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(runtime::md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Utf8, CountsAndCutsByCodePoint) {
    const std::string s = "Zoë日本🙂";
    EXPECT_EQ(s.size(), 14u);
    EXPECT_EQ(Utf8::length(s), 6u);
    EXPECT_EQ(Utf8::sub(s, 2, 3), "ë日本");
    EXPECT_EQ(Utf8::sub(s, 5), "🙂");
    EXPECT_EQ(Utf8::sub(s, 10), "");
    EXPECT_EQ(Utf8::charCodeAt(s, 5), 0x1F642);
    EXPECT_EQ(Utf8::charCodeAt(s, 6), -1);
    EXPECT_EQ(Utf8::encode(Utf8::decode(s)), s);
    // Bad bytes count one each and never read past the end.
    const std::string bad = "a\xC3";
    EXPECT_EQ(Utf8::length(bad), 2u);
    EXPECT_FALSE(Utf8::validate(bad));
    EXPECT_TRUE(Utf8::validate(s));
}

// Outside text as a line shows it: control bytes, DEL, the C1 controls and
// the characters that reorder or break a line escaped, bytes that are no
// UTF-8 as \xNN, other UTF-8 as it is, and a text past the bound cut with the
// number of characters left out.
TEST(Shown, EscapesWhatCouldDriveATerminalAndCutsLongText) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "scores.example/velora", "scores.example/velora"},
        {"C escapes", "a\a\b\t\n\v\f\rz", "a\\a\\b\\t\\n\\v\\f\\rz"},
        {"other control bytes and DEL", std::string("\x1b[2J\x01\x7f\0", 7), "\\x1b[2J\\x01\\x7f\\x00"},
        {"UTF-8 stays", "Zo\xC3\xAB \xE6\x97\xA5 \xF0\x9F\x99\x82",
         "Zo\xC3\xAB \xE6\x97\xA5 \xF0\x9F\x99\x82"},
        {"no UTF-8", "\xFF\xC3(\xE6\x97", "\\xff\\xc3(\\xe6\\x97"},
        {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
        {"a C1 control, which some terminals obey too", "\xC2\x9B", "\\xc2\\x9b"},
        // Characters that show the rest of a line reversed or on a new line.
        {"right-to-left override", "a\u202Eb", "a\\u202eb"},
        {"embeddings and their end", "\u202A\u202B\u202C\u202D", "\\u202a\\u202b\\u202c\\u202d"},
        {"isolates", "\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        {"line and paragraph separators", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        // The directional marks: a right-to-left mark before digits shows
        // "111 222 333" as "333 222 111" on a terminal that lays out
        // bidirectional text.
        {"left-to-right and right-to-left marks", "k\u200F111 222 333\u200E", "k\\u200f111 222 333\\u200e"},
        {"Arabic letter mark", "a\u061Cb", "a\\u061cb"},
        {"the characters beside them stay", "\u2027\u202F\u2065\u206A", "\u2027\u202F\u2065\u206A"},
        {"and beside the marks", "\u200D\u2010\u061B\u061D", "\u200D\u2010\u061B\u061D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runtime::shown(c.text), c.shown);
    }
    // Cut after 200 characters (code points, an escaped byte being one).
    std::string at200(199, 'a');
    at200 += "\x1b";
    EXPECT_EQ(runtime::shown(at200), std::string(199, 'a') + "\\x1b");
    std::string longer = at200 + "\xC3\xA9\xFF";
    EXPECT_EQ(runtime::shown(longer), std::string(199, 'a') + "\\x1b\u2026 (2 more characters)");
    EXPECT_EQ(runtime::shown("abc", 2), "ab\u2026 (1 more character)");
    // A whole line is escaped and never cut.
    const std::string line(5000, 'x');
    EXPECT_EQ(runtime::shownLine(line + "\x1b"), line + "\\x1b");
    // A library's log of several lines: each escaped, still a line of its own.
    EXPECT_EQ(runtime::shownLines("gl: 0:1: error\x1b[31m\r\n0:2: " + line + "\n\n", "gl: "),
              "gl: 0:1: error\\x1b[31m\ngl: 0:2: " + line);
    EXPECT_EQ(runtime::shownLines("one line\n"), "one line");
}

TEST(Env, SetGetUnset) {
    runtime::Env::set("ORB_TEST_VARIABLE", "v=1");
    EXPECT_EQ(runtime::Env::get("ORB_TEST_VARIABLE"), "v=1");
    runtime::Env::unset("ORB_TEST_VARIABLE");
    EXPECT_FALSE(runtime::Env::get("ORB_TEST_VARIABLE").has_value());
}

TEST(Clock, ManualSourceReplacesAndRestores) {
    {
        runtime::Clock::Manual clock(1000);
        clock.install();
        EXPECT_EQ(runtime::Clock::timerMs(), 1000);
        clock.advance(16.7);
        EXPECT_DOUBLE_EQ(runtime::Clock::nowMs(), 1016.7);
    }
    double a = runtime::Clock::nowMs();
    double b = runtime::Clock::nowMs();
    EXPECT_LE(a, b);
    EXPECT_LT(a, 1e7);  // real clock: time since start, not the manual value
}

TEST(Calendar, DaysAgoFormat) {
    runtime::EReg shape("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");
    EXPECT_TRUE(shape.match(runtime::Calendar::daysAgo(30)));
    EXPECT_NE(runtime::Calendar::daysAgo(30), runtime::Calendar::daysAgo(0));
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(runtime::Calendar::format(86400000.0 * 365 + 3723000), "1971-01-01 01:02:03");
}

TEST(Calendar, FormatUtcIgnoresTheTimeZoneAndDropsTheFraction) {
    // A zone far from UTC: the text must not move with it.
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
    struct Case {
        double ms;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 00:00:00"},
        {999.9, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},  // toward the past, not toward zero
        {951782400000.0, "2000-02-29 00:00:00"},
        {1830297600000.0 - 1, "2027-12-31 23:59:59"},
        {-30610224000000.0, "1000-01-01 00:00:00"},
        {-30610224000000.0 - 1000, "999-12-31 23:59:59"},  // no zeros added to the year
    };
    for (const auto& c : cases) EXPECT_EQ(runtime::Calendar::formatUtc(c.ms), c.text) << c.ms;
    EXPECT_NO_THROW(runtime::Calendar::formatUtc(1e300));
    EXPECT_EQ(runtime::Calendar::formatUtc(std::nan("")), "1970-01-01 00:00:00");
    setenv("TZ", "UTC", 1);
    tzset();
}

}  // namespace

/*
 * Tests System::__parseArguments, which reads command-line arguments into an attribute record,
 * along with System::parseInt's whole-number reads. Each test builds a fresh record with
 * attributes(), parses into it in place, and then checks either the whole record as JSON or single
 * fields. The stderr tests use gtest's capture to check exactly which arguments draw a "Command
 * line: " line and its wording. The two 200,000-key tests check that every key is kept, in
 * first-seen order, with the later value of a repeat. System::setArguments changes process-wide
 * state that the one-argument parse reads, so the test that sets it clears it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostkit/system/System.h"
#include "runtime/Dynamic.h"
#include "runtime/Json.h"
#include "tests/support/CollidingKeys.h"

namespace {

using hostkit::system::System;
using runtime::Dynamic;

// A small attribute record in the shape the program builds.
Dynamic attributes() {
    // Each call builds new records, so no test sees changes another test made to the record it
    // parses.
    Dynamic context = Dynamic::record({{"background", 0}, {"hardware", true}, {"vsync", true}});
    Dynamic rec = Dynamic::record({{"fullscreen", false},
                                   {"height", 480},
                                   {"parameters", Dynamic::record()},
                                   {"title", "Velora Razizur"},
                                   {"width", 854}});
    // Context is added after the record literal, so JSON output lists it after width. Every
    // expected string in this file relies on that insertion order.
    rec.asRecord().set("context", context);
    return rec;
}

// One row of the parameterized table: a label, the arguments as given after the program name, and
// the whole record expected as JSON.
struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* expected;  // the record as JSON afterwards
};

// gtest finds this overload through argument lookup and prints only the label when a row fails,
// rather than the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The record exactly as attributes() builds it. Rows whose arguments must change nothing compare
// against it.
const char* const kUnchanged =
    R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
    R"("context":{"background":0,"hardware":true,"vsync":true}})";

// An empty fixture, needed so that TEST_P can reach GetParam for each row.
class ArgumentsTable : public ::testing::TestWithParam<Case> {};

TEST_P(ArgumentsTable, ResultingRecord) {
    const Case& c = GetParam();
    Dynamic rec = attributes();
    // The record passed in holds the defaults and also receives the result; nothing is returned.
    System::__parseArguments(rec, c.args);
    // Comparing whole JSON strings also checks key order, so new fields must come after context,
    // as the window-fields row shows with x through allowHighDPI.
    EXPECT_EQ(runtime::Json::stringify(rec), c.expected) << c.name;
}

// Names are built from the row index (case0, case1, …) because the labels contain spaces, which
// gtest test names cannot hold. PrintTo still shows the label when a row fails.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ArgumentsTable,
    ::testing::Values(
        Case{"none", {}, kUnchanged},
        Case{"no settings at all", {"play", "=x", "--window-width"}, kUnchanged},
        Case{"width and height",
             {"--window-width=1280", "--window-height=720"},
             R"({"fullscreen":false,"height":720,"parameters":{},"title":"Velora Razizur","width":1280,)"
             R"("context":{"background":0,"hardware":true,"vsync":true}})"},
        Case{"quotes of either kind, mixed",
             {"--window-width='1280\"", "--window-height=\"720\""},
             R"({"fullscreen":false,"height":720,"parameters":{},"title":"Velora Razizur","width":1280,)"
             R"("context":{"background":0,"hardware":true,"vsync":true}})"},
        Case{
            "a lone quote stays",
            {"level=\""},
            R"({"fullscreen":false,"height":480,"parameters":{"level":"\""},"title":"Velora Razizur","width":854,)"
            R"("context":{"background":0,"hardware":true,"vsync":true}})"},
        Case{"a repeated key takes the later value",
             {"--window-width=1280", "--window-width=800"},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":800,)"
             R"("context":{"background":0,"hardware":true,"vsync":true}})"},
        Case{"booleans are true only for exactly true",
             {"--window-fullscreen=TRUE", "--window-vsync=false", "--window-hardware=yes"},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
             R"("context":{"background":0,"hardware":false,"vsync":false}})"},
        Case{"fullscreen true",
             {"--window-fullscreen=true"},
             R"({"fullscreen":true,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
             R"("context":{"background":0,"hardware":true,"vsync":true}})"},
        Case{"a width that is no number is null",
             {"--window-width=wide"},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":null,)"
             R"("context":{"background":0,"hardware":true,"vsync":true}})"},
        Case{"background empty",
             {"--window-background="},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
             R"("context":{"background":null,"hardware":true,"vsync":true}})"},
        Case{"background null",
             {"--window-background=null"},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
             R"("context":{"background":null,"hardware":true,"vsync":true}})"},
        Case{"background 255",
             {"--window-background=255"},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
             R"("context":{"background":255,"hardware":true,"vsync":true}})"},
        Case{"title and unknown suffixes change nothing",
             {"--window-title=Other", "--window-colour=3"},
             kUnchanged},
        Case{
            "other keys go into parameters as text",
            {"level=3", "=ignored", "plain"},
            R"({"fullscreen":false,"height":480,"parameters":{"level":"3"},"title":"Velora Razizur","width":854,)"
            R"("context":{"background":0,"hardware":true,"vsync":true}})"},
        Case{"context fields and aliases",
             {"--window-depth-buffer=false", "--window-stencil=true", "--window-antialiasing=4",
              "--window-renderer=opengl", "--window-render-version=3.3", "--window-colorDepth=16"},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
             R"("context":{"background":0,"hardware":true,"vsync":true,"depth":false,"stencil":true,)"
             R"("antialiasing":4,"type":"opengl","version":"3.3","colorDepth":16}})"},
        Case{"window fields",
             {"--window-x=10", "--window-y=-20", "--window-borderless=true", "--window-resizable=false",
              "--window-hidden=true", "--window-maximized=true", "--window-minimized=false",
              "--window-always-on-top=true", "--window-allow-high-dpi=false"},
             R"({"fullscreen":false,"height":480,"parameters":{},"title":"Velora Razizur","width":854,)"
             R"("context":{"background":0,"hardware":true,"vsync":true},"x":10,"y":-20,"borderless":true,)"
             R"("resizable":false,"hidden":true,"maximized":true,"minimized":false,"alwaysOnTop":true,)"
             R"("allowHighDPI":false})"}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// A window option that is ignored, or whose value cannot be read or is read
// as false, gets one line on standard error that names it and says why;
// everything else, none. What the options set is the table above.
TEST(Arguments, BadWindowOptionsAreNamedOnStandardError) {
    // Each row pairs arguments with the exact text standard error should receive, trailing
    // newlines included. An empty string means nothing at all is written.
    struct C {
        std::vector<std::string> args;
        std::string lines;  // what standard error gets
    };
    const std::string p = "Command line: ";
    // The rows show the repeat rule: width=abc followed by width=800 draws no line, since only the
    // later value is judged. Meanwhile x=left and widht=1 draw two lines, in argument order.
    const C cases[] = {
        {{"--window-widht=1280"},
         p + "--window-widht=1280 is ignored: there is no window option \"widht\"\n"},
        {{"--window-title=Other"},
         p + "--window-title=Other is ignored: there is no window option \"title\"\n"},
        {{"--window-fullscreen"},
         p + "--window-fullscreen is ignored: a window option takes a value, as in "
             "--window-fullscreen=<value>\n"},
        {{"--window-width=abc"},
         p + "--window-width=abc leaves width unset: \"abc\" is not a whole number, so the window opens 854 "
             "pixels wide\n"},
        {{"--window-antialiasing="},
         p + "--window-antialiasing= leaves antialiasing unset: \"\" is not a whole number\n"},
        {{"--window-background=red"},
         p + "--window-background=red leaves background unset: \"red\" is not a whole number\n"},
        {{"--window-fullscreen=yes"},
         p + "--window-fullscreen=yes sets fullscreen to false: only \"true\" turns it on\n"},
        {{"--window-vsync=TRUE"}, p + "--window-vsync=TRUE sets vsync to false: only \"true\" turns it on\n"},
        {{"--window-hardware=\"\""},
         p + "--window-hardware= sets hardware to false: only \"true\" turns it on\n"},
        {{"--window-x=left", "--window-widht=1"},
         p + "--window-x=left leaves x unset: \"left\" is not a whole number\n" + p +
             "--window-widht=1 is ignored: there is no window option \"widht\"\n"},
        // Read as given: no line.
        {{"--window-width=1280", "--window-height='720'", "--window-x=-20"}, ""},
        {{"--window-fullscreen=true", "--window-vsync=false"}, ""},
        {{"--window-background=", "--window-background=null"}, ""},
        {{"--window-background=0xFF0000", "--window-renderer=cairo", "--window-render-version=3.3"}, ""},
        {{"--window-width=abc", "--window-width=800"}, ""},  // the later value counts
        {{"level=3", "play", "=x"}, ""},
    };
    // Stderr is captured and a fresh record is made for each row, so one row's lines cannot show
    // up in another's. The trace names the row by its first argument.
    for (const C& c : cases) {
        SCOPED_TRACE(c.args.front());
        Dynamic rec = attributes();
        ::testing::internal::CaptureStderr();
        System::__parseArguments(rec, c.args);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.lines);
    }
}

// A number read only in part, read as hex where a plain number is meant, or
// no window size, keeps what the parse gives and gets one line that names
// the value used; for a width or height below 1, which is not used, the line
// names the size the window takes instead.
TEST(Arguments, ANumberThatMaySurpriseIsNamedWithTheValueUsed) {
    struct C {
        std::string arg;
        // A name starting with "context." is looked up inside the nested context record.
        const char* field;  // in the record, or "context.<field>"
        Dynamic value;      // what the field holds afterwards
        std::string line;   // after "Command line: <arg> "; empty: none
    };
    // Shared endings of the below-1 messages. The number printed before them is the value the
    // parse produced, for example -5 for "-5e3", because reading stops at e.
    const std::string wide = "is no window width (at least 1 pixel), so the window opens 854 pixels wide";
    const std::string high = "is no window height (at least 1 pixel), so the window opens 480 pixels high";
    // Worked reads: 1e3 stops at e and gives 1; 0x300 is 3×256 = 768; -0x10 gives -16; 0xFF00zz
    // stops at z and gives 65280. Width and height below 1 keep the parsed number but draw a line.
    // Positions accept any value from -2147483648 to 2147483647. Background allows up to
    // 0xFFFFFFFF.
    const C cases[] = {
        {"--window-width=1e3", "width", 1, "sets width to 1: only \"1\" of \"1e3\" is read as a number"},
        {"--window-height=720px", "height", 720,
         "sets height to 720: only \"720\" of \"720px\" is read as a number"},
        {"--window-width=0x300", "width", 768,
         "sets width to 768: \"0x300\" is read as a hexadecimal number"},
        {"--window-width=-5", "width", -5, "is not used: -5 " + wide},
        {"--window-width=0", "width", 0, "is not used: 0 " + wide},
        {"--window-height=-1", "height", -1, "is not used: -1 " + high},
        {"--window-width=-5e3", "width", -5,
         "is not used: only \"-5\" of \"-5e3\" is read as a number, and -5 " + wide},
        {"--window-width=0x", "width", 0,
         "is not used: only \"0\" of \"0x\" is read as a number, and 0 " + wide},
        {"--window-height=-0x10", "height", -16,
         "is not used: \"-0x10\" is read as a hexadecimal number, and -16 " + high},
        {"--window-height=", "height", nullptr,
         "leaves height unset: \"\" is not a whole number, so the window opens 480 pixels high"},
        // A whole number beyond 32 bits is one, only too large or too small.
        {"--window-width=99999999999999999999", "width", nullptr,
         "leaves width unset: \"99999999999999999999\" is too large (at most 2147483647), so the window "
         "opens 854 pixels wide"},
        {"--window-width=2147483648", "width", nullptr,
         "leaves width unset: \"2147483648\" is too large (at most 2147483647), so the window opens 854 "
         "pixels wide"},
        {"--window-height=-0x80000001", "height", nullptr,
         "leaves height unset: \"-0x80000001\" is too small (at least -0x80000000), so the window opens 480 "
         "pixels high"},
        {"--window-x=-2147483649px", "x", nullptr,
         "leaves x unset: \"-2147483649px\" is too small (at least -2147483648)"},
        {"--window-background=0x1FFFFFFFF", "context.background", nullptr,
         "leaves background unset: \"0x1FFFFFFFF\" is too large (at most 0xFFFFFFFF)"},
        {"--window-x=10.5", "x", 10, "sets x to 10: only \"10\" of \"10.5\" is read as a number"},
        {"--window-antialiasing=0x4", "context.antialiasing", 4,
         "sets antialiasing to 4: \"0x4\" is read as a hexadecimal number"},
        {"--window-background=0xFF00zz", "context.background", 0xFF00,
         "sets background to 65280: only \"0xFF00\" of \"0xFF00zz\" is read as a number"},
        // Read as given: no line. A colour is written in hex, blanks around
        // a number are no part of it, and a position may be below 1.
        {"--window-background=0xFF0000", "context.background", 0xFF0000, ""},
        {"--window-width=\" 1280 \"", "width", 1280, ""},
        {"--window-height=+720", "height", 720, ""},
        {"--window-x=-20", "x", -20, ""},
        {"--window-y=0", "y", 0, ""},
        {"--window-x=2147483647", "x", 2147483647, ""},
        {"--window-y=-2147483648", "y", static_cast<int>(-2147483648LL), ""},
        {"--window-antialiasing=0", "context.antialiasing", 0, ""},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.arg);
        Dynamic rec = attributes();
        ::testing::internal::CaptureStderr();
        // The braces build a one-element argument vector.
        System::__parseArguments(rec, {c.arg});
        const std::string err = ::testing::internal::GetCapturedStderr();
        std::string given = c.arg;
        // Lines echo an argument without its double quotes; in the test above,
        // --window-hardware="" is echoed as --window-hardware=. Stripping them here keeps the
        // expected prefix in step with that.
        given.erase(std::remove(given.begin(), given.end(), '"'), given.end());
        // An empty expectation requires standard error to stay completely empty, not merely to
        // lack this line.
        EXPECT_EQ(err, c.line.empty() ? "" : "Command line: " + given + " " + c.line + "\n");
        const std::string field = c.field;
        // rfind at position 0 is a prefix test, and substr(8) drops the eight characters of
        // "context." to leave the nested field name.
        const Dynamic got = field.rfind("context.", 0) == 0 ? rec["context"][field.substr(8)] : rec[field];
        // Comparing JSON text checks null (an unset field) and numbers in the same way.
        EXPECT_EQ(runtime::Json::stringify(got), runtime::Json::stringify(c.value));
    }
}

// A program that names its settings has every argument it does not take
// named on standard error, once, as ignored: a word without "=" with what
// the program takes, an unknown key with the settings (and a window option
// written with one dash with the form it lacks). Its settings and the window
// options get no line of that kind; unknown keys still go into "parameters".
TEST(Arguments, AProgramWithSettingsNamesEveryArgumentItDoesNotTake) {
    const std::vector<std::string> settings = {"scoreHost", "itchHost", "caFile", "requestTimeout"};
    const std::string p = "Command line: ";
    // The full usage text given for an argument without "=". It lists every window option, then
    // each setting as key=value. This is an exact match, so any change to the option list must be
    // made here too.
    const std::string takes =
        " is ignored: the program takes only settings written key=value: --window-<option>=<value> with the "
        "options allow-high-dpi, always-on-top, antialiasing, background, borderless, colorDepth, depth, "
        "depth-buffer, fullscreen, hardware, height, hidden, maximized, minimized, render-type, renderer, "
        "render-version, renderer-version, resizable, stencil, stencil-buffer, vsync, width, x and y, and "
        "scoreHost=<value>, itchHost=<value>, caFile=<value> and requestTimeout=<value>\n";
    // The ending used for a key that is neither a setting nor a window option.
    const std::string theSettings =
        "; the settings are --window-<option>, scoreHost, itchHost, caFile and requestTimeout\n";
    struct C {
        std::vector<std::string> args;
        std::string lines;
    };
    // The rows show that keys are case-sensitive (scorehost is not scoreHost), and that a repeated
    // unknown key is named once, for its later occurrence. A key that looks like a window option
    // written with one dash or none gets a hint instead of the settings list.
    const C cases[] = {
        {{"--help"}, p + "--help" + takes},
        {{"play"}, p + "play" + takes},
        {{"=x"}, p + "=x" + takes},
        {{"-window-width=1000"},
         p + "-window-width=1000 is ignored: there is no setting \"-window-width\"; a window option starts "
             "with "
             "two dashes, as in --window-width=1000\n"},
        {{"window-width=1000"},
         p + "window-width=1000 is ignored: there is no setting \"window-width\"; a window option starts "
             "with two "
             "dashes, as in --window-width=1000\n"},
        {{"window-widht=1000"},
         p + "window-widht=1000 is ignored: there is no setting \"window-widht\"" + theSettings},
        {{"level=3"}, p + "level=3 is ignored: there is no setting \"level\"" + theSettings},
        {{"level=3", "level=4"}, p + "level=4 is ignored: there is no setting \"level\"" + theSettings},
        {{"scorehost=localhost"},
         p + "scorehost=localhost is ignored: there is no setting \"scorehost\"" + theSettings},
        // A window option's own line, and no other.
        {{"--window-fullscreen"},
         p + "--window-fullscreen is ignored: a window option takes a value, as in "
             "--window-fullscreen=<value>\n"},
        {{"--window-widht=1280"},
         p + "--window-widht=1280 is ignored: there is no window option \"widht\"\n"},
        // What the program takes: no line.
        {{"scoreHost=localhost:8443", "itchHost=localhost:8444", "caFile=/tmp/ca.pem", "requestTimeout=15",
          "--window-width=1000", "--window-fullscreen=true"},
         ""},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.args.front());
        Dynamic rec = attributes();
        ::testing::internal::CaptureStderr();
        // The third argument is the list of settings the program takes. Only with it are unknown
        // keys and words without "=" reported.
        System::__parseArguments(rec, c.args, settings);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.lines);
    }
    // The record is as without the settings list.
    const std::vector<std::string> args = {"--help", "level=3", "scoreHost=h", "--window-width=1000"};
    // Parsing the same arguments with and without the list must give equal records, because the
    // list changes only what reaches standard error.
    Dynamic named = attributes(), plain = attributes();
    ::testing::internal::CaptureStderr();
    System::__parseArguments(named, args, settings);
    System::__parseArguments(plain, args);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(runtime::Json::stringify(named), runtime::Json::stringify(plain));
    // --help has no "=" and is dropped. Both level and the known setting scoreHost land in
    // parameters as text, while the width option sets the record's width.
    EXPECT_EQ(runtime::Json::stringify(named["parameters"]), R"({"level":"3","scoreHost":"h"})");
}

// The arguments reach a line only as shown text: a byte below 0x20 or DEL
// escaped, a byte that is no UTF-8 as \xNN, so no argument can drive the
// terminal; each quoted piece is cut after 200 characters, so a huge
// argument makes a short line.
TEST(Arguments, OutsideTextInALineIsEscapedAndCut) {
    // A single setting keeps the expected settings ending short.
    const std::vector<std::string> settings = {"scoreHost"};
    const std::string p = "Command line: ";
    const std::string theSettings = "; the settings are --window-<option> and scoreHost\n";
    struct C {
        const char* what;
        std::string arg;
        std::string line;
    };
    // Expected lines show the escapes: ESC as \x1b, BEL as \a, newline as \n, and bytes that are
    // not UTF-8 as lowercase \xNN. A valid UTF-8 sequence passes through unchanged. "--x…" does
    // not start with --window-, so it is reported as an unknown setting.
    const C cases[] = {
        {"a title sequence in a window option", "--x\x1b]0;T\a=1",
         p + "--x\\x1b]0;T\\a=1 is ignored: there is no setting \"--x\\x1b]0;T\\a\"" + theSettings},
        {"a clear-screen sequence in a window option's name", "--window-\x1b[2J=1",
         p + "--window-\\x1b[2J=1 is ignored: there is no window option \"\\x1b[2J\"\n"},
        {"colour in a key", "k\x1b[31m=v",
         p + "k\\x1b[31m=v is ignored: there is no setting \"k\\x1b[31m\"" + theSettings},
        {"a line break and bytes that are no UTF-8 in a value", "--window-width=1\n\xFF\xC3",
         p + "--window-width=1\\n\\xff\\xc3 sets width to 1: only \"1\" of \"1\\n\\xff\\xc3\" is read as a "
             "number\n"},
        {"UTF-8 stays", "--window-x=\xC3\xA9",
         p + "--window-x=\xC3\xA9 leaves x unset: \"\xC3\xA9\" is not a whole number\n"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.what);
        Dynamic rec = attributes();
        ::testing::internal::CaptureStderr();
        System::__parseArguments(rec, {c.arg}, settings);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    }

    // 131,072 characters in one value: each quoted piece shows 200 of them.
    std::string huge = "--window-width=1";
    // The "1" already counts as one value character, so the value is 131072 characters long and
    // the whole argument is 16 + 131071 = 131087.
    huge.append(131072 - 1, 'x');
    Dynamic rec = attributes();
    ::testing::internal::CaptureStderr();
    System::__parseArguments(rec, {huge}, settings);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Staying under 1000 bytes shows both pieces were cut; uncut, the line would pass 260,000
    // bytes.
    EXPECT_LT(err.size(), 1000u) << err.substr(0, 1000);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The echoed argument shows 200 characters, and the remaining 131087 − 200 = 130887 are
    // counted.
    EXPECT_NE(err.find("x\u2026 (130887 more characters) sets width to 1"), std::string::npos) << err;
    // The quoted value alone is 131072 characters, leaving 131072 − 200 = 130872.
    EXPECT_NE(err.find("x\u2026 (130872 more characters)\" is read as a number"), std::string::npos) << err;
    // The leading 1 is still read, even though the value is cut in the message.
    EXPECT_EQ(rec["width"].asInt(), 1);
}

// Reading n arguments takes n log n time: each key is looked up in an
// ordered tree of the keys so far (measured in bench/startup:
// arguments_bench). 200,000 distinct settings are all read, in their order,
// with a repeated key taking its later value. A search of the settings so
// far for each key took minutes at this number.
TEST(Arguments, AHugeNumberOfSettingsIsReadWhole) {
    std::vector<std::string> args;
    constexpr int n = 200000;
    for (int i = 0; i < n; ++i) args.push_back("k" + std::to_string(i) + "=v" + std::to_string(i));
    // A repeat of an early key, so the test checks both its position and its value.
    args.push_back("k7=again");
    Dynamic rec = attributes();
    ::testing::internal::CaptureStderr();
    System::__parseArguments(rec, args, {"scoreHost"});
    const std::string err = ::testing::internal::GetCapturedStderr();
    // 200,001 arguments give 200,000 lines, because the repeated k7 is named once, as the level=3,
    // level=4 row above shows.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), n)
        << "one line for each key the program does not take";
    const runtime::Record& parameters = rec["parameters"].asRecord();
    // The repeat replaces k7's value instead of adding an entry.
    ASSERT_EQ(parameters.size(), static_cast<std::size_t>(n));
    const std::vector<std::string> names = parameters.names();
    // k7 keeps its first position in insertion order, although its value comes from the last
    // argument.
    EXPECT_EQ(names[7], "k7");
    EXPECT_EQ(parameters.get("k7").asString(), "again");
    // The last key is last in names, so no key was dropped or reordered.
    EXPECT_EQ(names[n - 1], "k" + std::to_string(n - 1));
    EXPECT_EQ(parameters.get(names[n - 1]).asString(), "v" + std::to_string(n - 1));
}

// Keys that all share one std::hash value are read in n log n time too: a
// hash table of them is a list, which took minutes at this number. Without
// the program's settings no key gets a line, so the test times the tables
// alone (each key's line is tested above).
TEST(Arguments, SettingsWhoseKeysShareOneHashAreReadWhole) {
    constexpr int n = 200000;
    const std::vector<std::string> keys = orbtest::collidingKeys(n);
    const std::size_t hash = std::hash<std::string>{}(keys[0]);
    // If the keys no longer shared a hash, the test would pass without covering the collision
    // case, so it fails here instead.
    ASSERT_TRUE(std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
        return std::hash<std::string>{}(key) == hash;
    })) << "the standard library hashes strings in another way now: the keys no longer collide";
    std::vector<std::string> args;
    for (int i = 0; i < n; ++i) args.push_back(keys[i] + "=v" + std::to_string(i));
    args.push_back(keys[7] + "=again");
    Dynamic rec = attributes();
    // No settings list and no capture: no line is written, so the run times only the lookups.
    System::__parseArguments(rec, args);
    const runtime::Record& parameters = rec["parameters"].asRecord();
    ASSERT_EQ(parameters.size(), static_cast<std::size_t>(n));
    const std::vector<std::string> names = parameters.names();
    EXPECT_EQ(names[7], keys[7]);
    EXPECT_EQ(parameters.get(keys[7]).asString(), "again");
    EXPECT_EQ(names[n - 1], keys[n - 1]);
    EXPECT_EQ(parameters.get(keys[n - 1]).asString(), "v" + std::to_string(n - 1));
}

TEST(Arguments, NullParametersAndContextBecomeRecords) {
    // Both fields start as null rather than as records.
    Dynamic rec = Dynamic::record({{"parameters", nullptr}, {"context", nullptr}});
    System::__parseArguments(rec, {"--window-vsync=true", "mode=fast"});
    // Each null becomes a record holding only what the arguments set.
    EXPECT_EQ(runtime::Json::stringify(rec), R"({"parameters":{"mode":"fast"},"context":{"vsync":true}})");

    // Without a setting nothing is made.
    Dynamic untouched = Dynamic::record({{"parameters", nullptr}});
    // "plain" has no "=", so neither record is made: parameters stays null and context is never
    // added.
    System::__parseArguments(untouched, {"plain"});
    EXPECT_TRUE(untouched["parameters"].isNull());
    EXPECT_FALSE(untouched.asRecord().has("context"));
}

TEST(Arguments, ExistingParametersWin) {
    Dynamic rec = Dynamic::record({{"parameters", Dynamic::record({{"level", "1"}})}});
    // A key already in parameters keeps its value even though the argument comes later; only keys
    // new to the record are added. This differs from a repeat within the arguments, where the
    // later value wins.
    System::__parseArguments(rec, {"level=3", "other=4"});
    EXPECT_EQ(runtime::Json::stringify(rec["parameters"]), R"({"level":"1","other":"4"})");
}

TEST(Arguments, ProcessArgumentsSkipTheProgramName) {
    // Null-terminated like the argv given to main.
    const char* argv[] = {"./velora", "--window-width=1000", nullptr};
    // argc is 2 because the null terminator is not counted.
    System::setArguments(2, argv);
    // The program name is dropped, leaving only the window option.
    ASSERT_EQ(System::arguments().size(), 1u);
    Dynamic rec = attributes();
    // The one-argument form parses the arguments stored by setArguments.
    System::__parseArguments(rec);
    EXPECT_EQ(rec["width"].asInt(), 1000);
    // Clears the process-wide arguments so later tests in the same binary do not see
    // --window-width.
    System::setArguments(std::vector<std::string>{});
}

TEST(Arguments, ParseIntTable) {
    struct P {
        const char* text;
        Dynamic expected;
    };
    // The rows show parseInt's rules. Leading blanks and a sign are skipped, digits are read up to
    // the first non-digit, and 0x reads hex. Hex up to 0xFFFFFFFF wraps into 32 bits, so
    // 0xFFFFFFFF gives -1. A decimal beyond int range, empty text, a bare sign or only blanks give
    // null, while 0x alone gives 0.
    const P cases[] = {
        {"1280", 1280},
        {"-5", -5},
        {"+7", 7},
        {"  42", 42},
        {"12px", 12},
        {"0x10", 16},
        {"0xFF0000", 0xFF0000},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", static_cast<int>(-2147483648LL)},
        {"2147483648", nullptr},
        {"99999999999", nullptr},
        {"", nullptr},
        {"abc", nullptr},
        {"-", nullptr},
        {"0x", 0},
        {" ", nullptr},
    };
    for (const P& p : cases) {
        Dynamic got = System::parseInt(p.text);
        EXPECT_EQ(got.isNull(), p.expected.isNull()) << p.text;
        // The value is compared only when an int came back; whether the result is null was already
        // checked above.
        if (!p.expected.isNull() && got.isInt()) {
            EXPECT_EQ(got.asInt(), p.expected.asInt()) << p.text;
        }
    }
}

}  // namespace

#include "runtime/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "runtime/Exception.h"

namespace {

using runtime::Dynamic;
namespace Json = runtime::Json;

TEST(Json, KeepsMemberOrderAndNumberKinds) {
    Dynamic d =
        Json::parse(R"({"zeta": 1, "alpha": 2.0, "mid": 2.5, "big": 3000000000, "list": [true, null, "x"]})");
    EXPECT_EQ(d.asRecord().names(), (std::vector<std::string>{"zeta", "alpha", "mid", "big", "list"}));
    EXPECT_TRUE(d["zeta"].isInt());
    EXPECT_TRUE(d["alpha"].isFloat());
    EXPECT_TRUE(d["big"].isFloat());
    EXPECT_DOUBLE_EQ(d["big"].asFloat(), 3000000000.0);
    EXPECT_TRUE(d["list"].at(1).isNull());
    EXPECT_EQ(Json::stringify(d),
              R"({"zeta":1,"alpha":2,"mid":2.5,"big":3000000000,"list":[true,null,"x"]})");
}

// Whole numbers that fit 32 bits are ints, whatever their sign; every other
// number is a float, however it is written, even past 64 bits.
TEST(Json, NumbersAreIntsWhenWholeAndWithin32Bits) {
    const struct {
        const char* text;
        bool isInt;
        double value;
    } cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"2147483647", true, 2147483647.0},
        {"-2147483648", true, -2147483648.0},
        {"2147483648", false, 2147483648.0},
        {"-2147483649", false, -2147483649.0},
        {"18446744073709551615", false, 18446744073709551615.0},
        {"18446744073709551616", false, 18446744073709551616.0},
        {"-9223372036854775809", false, -9223372036854775809.0},
        {"1.0", false, 1},
        {"1e2", false, 100},
        {"-2.5E-3", false, -0.0025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Dynamic d = Json::parse(std::string("[") + c.text + "]").at(0);
        ASSERT_TRUE(c.isInt ? d.isInt() : d.isFloat()) << d.toString();
        EXPECT_DOUBLE_EQ(c.isInt ? d.asInt() : d.asFloat(), c.value);
    }
}

// A member named twice stays where it was first named and holds the value
// named last, at any depth; a byte-order mark before the text is skipped.
TEST(Json, ADuplicateMemberStaysFirstAndTakesTheLastValue) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"a":{"x":1},"b":[2],"a":[true,{"y":1,"y":null}]})", R"({"a":[true,{"y":null}],"b":[2]})"},
        {R"([{"k":"first","k":"second","l":0,"k":"third"}])", R"([{"k":"third","l":0}])"},
        {"\xEF\xBB\xBF{\"a\":1,\"a\":2}", R"({"a":2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Json::stringify(Json::parse(c.text)), c.written);
    }
}

// The reading time grows with the text's length: one object of many
// members, and an array of many small objects. A search of the members so
// far for each one took minutes for the object, through the library's own
// ordered document alone.
TEST(Json, ReadsLargeObjectsAndArraysWhole) {
    constexpr int members = 400000, n = 200000;
    std::string object = "{", array = "[";
    for (int i = 0; i < members; ++i) {
        const std::string sep = i ? "," : "", number = std::to_string(i);
        object += sep + "\"m" + number + "\":" + number;
        if (i < n) array += sep + "{\"id\":" + number + ",\"name\":\"n" + number + "\"}";
    }
    object += "}";
    array += "]";

    const Dynamic o = Json::parse(object);
    ASSERT_TRUE(o.isRecord());
    ASSERT_EQ(o.asRecord().size(), static_cast<std::size_t>(members));
    const std::vector<std::string> names = o.asRecord().names();
    for (int i : {0, 1, members / 2, members - 1}) {
        EXPECT_EQ(names[static_cast<std::size_t>(i)], "m" + std::to_string(i));
        EXPECT_EQ(o["m" + std::to_string(i)].asInt(), i);
    }
    EXPECT_EQ(Json::stringify(o), object);

    const Dynamic a = Json::parse(array);
    ASSERT_TRUE(a.isArray());
    ASSERT_EQ(a.size(), static_cast<std::size_t>(n));
    for (int i : {0, 1, n / 2, n - 1}) {
        EXPECT_EQ(a.at(static_cast<std::size_t>(i))["id"].asInt(), i);
        EXPECT_EQ(a.at(static_cast<std::size_t>(i))["name"].asString(), "n" + std::to_string(i));
    }
    EXPECT_EQ(Json::stringify(a), array);
}

TEST(Json, WritesCompactlyAndEscapes) {
    Dynamic body =
        Dynamic::record({{"proof", "ab"}, {"itchUserId", Dynamic()}, {"value", 1250}, {"name", "Zoë \"Z\""}});
    EXPECT_EQ(Json::stringify(body), R"({"proof":"ab","itchUserId":null,"value":1250,"name":"Zoë \"Z\""})");
    EXPECT_EQ(Json::stringify(Dynamic(0.1)), "0.1");
    EXPECT_THROW(
        Json::stringify(Dynamic(runtime::DynFunction([](const runtime::DynArray&) { return Dynamic(); }))),
        runtime::Exception);
}

// Bad text says, in the program's own words, at which line and column the
// reading stopped, what was expected there and what was found, never in the
// reader's code ("[json.exception.parse_error.101]"). A fault inside a
// string says what in the string is wrong and where the string starts.
// Each row a message is made for pins the reader's words it is made from:
// a reader that words them otherwise fails here.
TEST(Json, BadTextIsAClearError) {
    const std::string value = "a value (an object, an array, a string, a number, true, false or null)";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "JSON: at line 1, column 1, " + value + " was expected; the text ends there"},
        {"{", "JSON: at line 1, column 2, a key in double quotes was expected; the text ends there"},
        {"[1,]", "JSON: at line 1, column 4, " + value + " was expected; found ']'"},
        {"{\"a\" 1}", "JSON: at line 1, column 6, ':' after the key was expected; found a number"},
        {"nul", "JSON: at line 1, column 4, " + value + " was expected; found text that is no JSON value"},
        {"[1 2]", "JSON: at line 1, column 4, ',' or ']' was expected; found a number"},
        {"{\"a\":1 \n  \"b\":2}", "JSON: at line 2, column 5, ',' or '}' was expected; found a string"},
        {"{\"a\":1} x",
         "JSON: at line 1, column 9, the end of the text was expected; found text that is no JSON value"},
        // Columns count characters, not bytes: each "é" is two bytes.
        {"{\"assets\": [\n  {\"id\": \"éééééééééé\",,",
         "JSON: at line 2, column 23, a key in double quotes was expected; found ','"},
        // A fault inside a string names the string by where it starts.
        {"{\"a\": \"b",
         "JSON: at line 1, column 9, the closing quote of the string that starts at line 1, "
         "column 7 was expected; the text ends there"},
        {"{\"assets\": [{\"id\": \"abc",
         "JSON: at line 1, column 24, the closing quote of the string that "
         "starts at line 1, column 20 was expected; the text ends there"},
        {"[\n  \"ü\", \"é\\",
         "JSON: at line 2, column 11, the closing quote of the string that starts at "
         "line 2, column 8 was expected; the text ends there"},
        {"{\"id\": \"é,\n \"size\": 3}",
         "JSON: at line 1, column 11, the string that starts at line 1, column 8 runs into a line break "
         "(\"\\n\"): its closing quote is missing, or the line break must be written escaped: \\n or "
         "\\u000A"},
        {"[\"a\tb\"]",
         "JSON: at line 1, column 4, the string that starts at line 1, column 2 holds the "
         "control byte \"\\t\", which must be written escaped: \\t or \\u0009"},
        {"{\"é\x01\": 1}",
         "JSON: at line 1, column 4, the string that starts at line 1, column 2 holds the "
         "control byte \"\\x01\", which must be written escaped: \\u0001"},
        {"[\"\\q\"]",
         "JSON: at line 1, column 4, the string that starts at line 1, column 2 holds a backslash "
         "followed by \"q\", which is no escape (a string's escapes are \\\" \\\\ \\/ \\b "
         "\\f \\n \\r \\t and \\u with four hex digits)"},
        // The bytes that are not UTF-8 are named from the first, and each
        // counts as one character in the columns.
        {"[\"é\xc3(\"]",
         "JSON: at line 1, column 4, the string that starts at line 1, column 2 holds "
         "\"\\xc3\", which is not UTF-8"},
        {"[\"é\xff\"]",
         "JSON: at line 1, column 4, the string that starts at line 1, column 2 holds "
         "\"\\xff\", which is not UTF-8"},
        {"[\"\xe2\x82\"]",
         "JSON: at line 1, column 3, the string that starts at line 1, column 2 holds "
         "\"\\xe2\\x82\", which is not UTF-8"},
        // A fault the program has no words of its own for: the reader's.
        {"[\"\\u12x4\"]",
         "JSON: at line 1, column 7, the string that starts at line 1, column 2 is not "
         "valid: '\\u' must be followed by 4 hex digits"},
        {"[-]", "JSON: at line 1, column 3, " + value +
                    " was expected; the number there is not valid: expected digit after '-'"},
        {"[1e999]", "JSON: number overflow parsing '1e999'"},
        // Lines end at LF, at CR alone (old Mac texts) and at CRLF, which is
        // one line break; a byte-order mark before the text takes no column.
        {"{\"a\":1,\r\"b\":2\r  \"c\":3}",
         "JSON: at line 3, column 5, ',' or '}' was expected; found a string"},
        {"{\"a\":1,\r\n\"b\":2\r\n  \"c\":3}",
         "JSON: at line 3, column 5, ',' or '}' was expected; found a string"},
        {"[1,\n\r\n\r\r 2 3]", "JSON: at line 5, column 4, ',' or ']' was expected; found a number"},
        {"\xEF\xBB\xBF{\"a\" 1}",
         "JSON: at line 1, column 6, ':' after the key was expected; found a number"},
        {"\xEF\xBB\xBF[\"a\tb\"]",
         "JSON: at line 1, column 4, the string that starts at line 1, column 2 holds the "
         "control byte \"\\t\", which must be written escaped: \\t or \\u0009"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}",
         "JSON: at line 1, column 1, " + value + " was expected; found text that is no JSON value"},
        // A text broken before its nesting passes the limit is told as
        // broken, however deep it nests further on.
        {std::string(1000, ']') + std::string(1000000, '['),
         "JSON: at line 1, column 1, " + value + " was expected; found ']'"},
        {std::string(100, '[').append("1 2").append(1000000, '['),
         "JSON: at line 1, column 103, ',' or ']' was expected; found a number"},
        {"[\"[[[[\",\n{{" + std::string(1000000, '['),
         "JSON: at line 2, column 2, a key in double quotes was expected; found '{'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size() > 80 ? c.text.substr(0, 80) + "..." : c.text);
        try {
            Json::parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.text(), c.error);
        }
    }
}

TEST(Json, NestingIsLimitedWithAClearError) {
    // `levels` arrays and objects, each level's kind taken in turn from
    // `kinds` ('[' an array, '{' an object), around the number 1.
    auto nested = [](int levels, std::string_view kinds, bool closed = true) {
        std::string text, closing;
        for (int i = 0; i < levels; ++i) {
            const bool array = kinds[static_cast<std::size_t>(i) % kinds.size()] == '[';
            text += array ? "[" : "{\"a\":";
            closing += array ? ']' : '}';
        }
        text += "1";
        if (closed) text.append(closing.rbegin(), closing.rend());
        return text;
    };
    // Deep enough to overflow the stack if it were read recursively, in
    // every form; the place named is that of the first level past the limit,
    // whatever follows it.
    const struct {
        const char* what;
        std::string text;
        std::size_t at;
    } cases[] = {
        {"513 arrays", nested(513, "["), 512},
        {"513 objects", nested(513, "{"), 512 * 5},
        {"513 arrays and objects", nested(513, "[{"), 256 * 6},
        {"100,000 arrays", nested(100000, "["), 512},
        {"100,000 objects", nested(100000, "{"), 512 * 5},
        {"1,000,000 arrays", nested(1000000, "["), 512},
        {"1,000,000 objects", nested(1000000, "{"), 512 * 5},
        {"1,000,000 arrays and objects", nested(1000000, "[{"), 256 * 6},
        {"1,000,000 objects and arrays", nested(1000000, "{["), 256 * 6},
        {"1,000,000 arrays, never closed", nested(1000000, "[", false), 512},
        {"1,000,000 arrays, broken past the limit", nested(1000000, "[") + "]]", 512},
        {"513 arrays after a string of brackets", "[\"[[[[\\\"[\"," + nested(512, "[") + "]", 11 + 511},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Json::parse(c.text);
            ADD_FAILURE() << "parsed " << c.text.size() << " bytes";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.text(), "JSON: arrays and objects nested deeper than 512 levels (at byte " +
                                    std::to_string(c.at) + ")");
        }
    }
    // The limit itself is fine, and brackets inside strings do not count.
    Dynamic deepest = Json::parse(nested(512, "["));
    EXPECT_EQ(Json::stringify(deepest), nested(512, "["));
    EXPECT_EQ(Json::stringify(Json::parse(nested(512, "{["))), nested(512, "{["));
    const std::string brackets(1000, '[');
    EXPECT_EQ(Json::parse(std::string("[\"").append(brackets).append("\\\"[\"]")).at(0).asString(),
              brackets + "\"[");
    // What is written is readable: one level more is refused by the writer.
    Dynamic tooDeep = Dynamic::array({deepest});
    EXPECT_THROW(Json::stringify(tooDeep), runtime::Exception);
}

TEST(Json, NegativeZeroReadsBackAsAFloat) {
    std::string text = Json::stringify(Dynamic(-0.0));
    Dynamic back = Json::parse(text);
    EXPECT_TRUE(back.isFloat()) << text;
    EXPECT_TRUE(std::signbit(back.asFloat())) << text;
    EXPECT_EQ(Json::stringify(Dynamic(0.0)), "0");
    EXPECT_EQ(Json::stringify(Dynamic::array({-0.0, -2.0})), "[-0.0,-2]");
}

}  // namespace

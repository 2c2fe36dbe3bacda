// The data text writer: the exact text of every value kind.
#include "runtime/Serializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Type.h"

namespace {

using runtime::Dynamic;
using runtime::Serializer;

// A class whose instances are written field by field.
class SavePoint : public runtime::Object {
public:
    int x = 0;
    double y = 0;
};

// A class that writes itself.
class SaveCounter : public runtime::Object, public runtime::Serializable {
public:
    int n = 0;
    // Writes only n, so the instance text is the class name followed by n's own form, with no
    // field names.
    void serialize(Serializer& s) const override { s.serialize(Dynamic(n)); }
    void unserialize(runtime::Unserializer&) override {}
};

// Registration runs when this namespace-scope constant is initialised. The expected instance text
// lists x before y, the order the fields are given here.
const auto pointReg = runtime::Type::define<SavePoint>("test.SavePoint")
                          .factory([] { return std::make_shared<SavePoint>(); })
                          .field("x", &SavePoint::x)
                          .field("y", &SavePoint::y);
// Only a factory is given and no fields: the instance is written through its own serialize.
const auto counterReg = runtime::Type::define<SaveCounter>("test.SaveCounter").factory([] {
    return std::make_shared<SaveCounter>();
});

// Wraps a byte list in a shared Bytes so a Dynamic can hold it.
Dynamic bytes(std::initializer_list<std::uint8_t> b) { return Dynamic(std::make_shared<runtime::Bytes>(b)); }

// 0 is "z", other ints are "i", NaN is "k", -inf is "m" and +inf is "p". Other floats are "d" with
// at most 15 significant digits: 1/3 gives fifteen 3s, and 123456789012345678 rounds to
// 1.23456789012346e+17. Exponents take at least two digits ("1e-07").
TEST(Serializer, ScalarsAndNumberForms) {
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        Dynamic value;
        const char* text;
    } cases[] = {
        {Dynamic(), "n"},
        {Dynamic(true), "t"},
        {Dynamic(false), "f"},
        {Dynamic(0), "z"},
        {Dynamic(5), "i5"},
        {Dynamic(-7), "i-7"},
        {Dynamic(std::numeric_limits<int>::min()), "i-2147483648"},
        {Dynamic(std::nan("")), "k"},
        {Dynamic(-inf), "m"},
        {Dynamic(inf), "p"},
        {Dynamic(0.3), "d0.3"},
        {Dynamic(0.5), "d0.5"},
        {Dynamic(1e20), "d1e+20"},
        {Dynamic(1e-7), "d1e-07"},
        {Dynamic(1000.0), "d1000"},
        {Dynamic(1.0 / 3), "d0.333333333333333"},
        {Dynamic(123456789012345678.0), "d1.23456789012346e+17"},
        {Dynamic(-2.5), "d-2.5"},
        // Whole floats from -1 to 255 are held as integers.
        {Dynamic(0.0), "z"},
        {Dynamic(-0.0), "z"},
        {Dynamic(2.0), "i2"},
        {Dynamic(-1.0), "i-1"},
        {Dynamic(255.0), "i255"},
        {Dynamic(256.0), "d256"},
        {Dynamic(-2.0), "d-2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Serializer::run(c.value), c.text) << c.value.toString();
}

TEST(Serializer, TextsAreEscapedAndCountedInEscapedCharacters) {
    struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"", "y0:"},
        {"abcXYZ019", "y9:abcXYZ019"},
        {"!'()*-._", "y8:!'()*-._"},
        {"a b", "y5:a%20b"},
        {"\xC3\xA9", "y6:%C3%A9"},  // é
        {"~", "y3:%7E"},
        {"+", "y3:%2B"},
        {"%", "y3:%25"},
        {"a/b:c", "y9:a%2Fb%3Ac"},
        {"\n", "y3:%0A"},
    };
    for (const auto& c : cases) EXPECT_EQ(Serializer::run(Dynamic(c.value)), c.text) << c.value;
    // The explicit length keeps the NUL byte inside the string, which a C string would end at; it
    // is written as %00.
    EXPECT_EQ(Serializer::run(Dynamic(std::string("a\0b", 3))), "y5:a%00b");
}

// A record is "o", each name then its value, and "g". Each new text takes the next index in write
// order, and a repeat is written as "R" with that index.
TEST(Serializer, RepeatedTextsAreReferencesNumberedInFirstWriteOrder) {
    EXPECT_EQ(Serializer::run(Dynamic::record({{"volume", 0.5}, {"mute", false}})),
              "oy6:volumed0.5y4:mutefg");
    // Field names and values share one table: a=0, x=1, b=2.
    EXPECT_EQ(Serializer::run(Dynamic::record({{"a", "x"}, {"b", "x"}})), "oy1:ay1:xy1:bR1g");
    EXPECT_EQ(Serializer::run(Dynamic::record({{"x", "x"}})), "oy1:xR0g");
    // An array is "a" ... "h". Here "s" is 0 and "t" is 1, so the repeats are R0 and R1.
    EXPECT_EQ(Serializer::run(Dynamic::array({"s", "t", "s", "t"})), "ay1:sy1:tR0R1h");
}

// A single null is "n", but two or more nulls in a row are "u" with their count, a run at the end
// included: "au2h". Lists, string maps, int maps (each key as ':' and number) and object maps (key
// then value) close with "h". Dates are "v" with their milliseconds.
TEST(Serializer, ContainersAndRunsOfNulls) {
    auto list = std::make_shared<runtime::DynList>();
    list->items = {Dynamic(1), Dynamic(), Dynamic("a")};
    auto smap = std::make_shared<runtime::StringMap>();
    smap->set("k", Dynamic(1));
    auto imap = std::make_shared<runtime::IntMap>();
    imap->set(3, Dynamic("a"));
    imap->set(-1, Dynamic(true));
    auto omap = std::make_shared<runtime::ObjectMap>();
    omap->set(Dynamic(1), Dynamic("a"));
    omap->set(Dynamic::record(), Dynamic());
    struct {
        Dynamic value;
        const char* text;
    } cases[] = {
        {Dynamic::array(), "ah"},
        {Dynamic::array({Dynamic()}), "anh"},
        {Dynamic::array({Dynamic(), Dynamic()}), "au2h"},
        {Dynamic::array({1, Dynamic(), Dynamic(), Dynamic(), 5}), "ai1u3i5h"},
        {Dynamic::array({1, Dynamic(), 2, Dynamic(), Dynamic()}), "ai1ni2u2h"},
        {Dynamic::record(), "og"},
        {Dynamic::record({{"r", Dynamic::record({{"a", Dynamic::array({1})}})}}), "oy1:roy1:aai1hgg"},
        {Dynamic(list), "li1ny1:ah"},
        {Dynamic(runtime::Date{1.5e12}), "v1500000000000"},
        {Dynamic(runtime::Date{-0.5}), "v-0.5"},
        {Dynamic(smap), "by1:ki1h"},
        {Dynamic(imap), "q:3y1:a:-1th"},
        {Dynamic(omap), "Mi1y1:aognh"},
    };
    for (const auto& c : cases) EXPECT_EQ(Serializer::run(c.value), c.text) << c.value.toString();
}

// "s", the character count, ':' and six bits per character with no padding. So 1 byte takes 2
// characters, 2 take 3, 3 take 4 and 4 take 6.
TEST(Serializer, BytesSixBitsToACharacterWithoutPadding) {
    struct {
        Dynamic value;
        const char* text;
    } cases[] = {
        {bytes({}), "s0:"},
        {bytes({0, 1, 2}), "s4:AAEC"},
        {bytes({0xFF}), "s2::w"},
        {bytes({0xFF, 0xFF}), "s3:::8"},
        {bytes({0xFB, 0xEF, 0xBE, 0x00}), "s6:%%%%AA"},
        {bytes({'M', 'a', 'n'}), "s4:TWFu"},
    };
    for (const auto& c : cases) EXPECT_EQ(Serializer::run(c.value), c.text);
}

// An enum is "w", the enum name text, the constructor name text, then ':' with the parameter count
// and each parameter.
TEST(Serializer, EnumsClassesAndInstances) {
    EXPECT_EQ(
        Serializer::run(Dynamic::enumValue("orb.util.OrbSaveStatus", "BOUND", {Dynamic("n"), Dynamic()})),
        "wy22:orb.util.OrbSaveStatusy5:BOUND:2y1:nn");
    EXPECT_EQ(Serializer::run(Dynamic::enumValue("E", "A")), "wy1:Ey1:A:0");
    // A class reference is "A" when its flag is false and "B" when it is true, then the name text.
    EXPECT_EQ(Serializer::run(Dynamic(runtime::ClassRef{"test.SavePoint", false})), "Ay14:test.SavePoint");
    EXPECT_EQ(Serializer::run(Dynamic(runtime::ClassRef{"orb.util.OrbSaveStatus", true})),
              "By22:orb.util.OrbSaveStatus");

    auto p = std::make_shared<SavePoint>();
    p->x = 1;
    p->y = 2.5;
    // A field-written instance is "c", the class name, name/value pairs and "g". A self-written
    // one is "C", the class name, what its serialize writes and "g".
    EXPECT_EQ(Serializer::run(Dynamic::instance(p)), "cy14:test.SavePointy1:xi1y1:yd2.5g");
    auto c = std::make_shared<SaveCounter>();
    c->n = 7;
    EXPECT_EQ(Serializer::run(Dynamic::instance(c)), "Cy16:test.SaveCounteri7g");

    Serializer filtered;
    // A filter that refuses every type makes instance writing throw. It is set on a Serializer
    // object, since run takes no filter.
    filtered.classFilter = [](const runtime::Type&) { return false; };
    EXPECT_THROW(filtered.serialize(Dynamic::instance(p)), runtime::Exception);
}

TEST(Serializer, RefusesFunctionsCyclesAndTooDeepNesting) {
    auto expectError = [](const Dynamic& v, const std::string& part) {
        try {
            Serializer::run(v);
            ADD_FAILURE() << "no error for " << part;
        } catch (const runtime::Exception& e) {
            EXPECT_NE(e.text().find(part), std::string::npos) << e.text();
        }
    };
    Dynamic f(runtime::DynFunction([](const runtime::DynArray&) { return Dynamic(); }));
    expectError(Dynamic::record({{"f", f}}), "Cannot serialize function");
    // A bare function gives exactly this message; inside a record the test above only checks that
    // the message contains it.
    EXPECT_EQ(std::string("Cannot serialize function"), [&] {
        try {
            Serializer::run(f);
        } catch (const runtime::Exception& e) {
            return e.text();
        }
        return std::string();
    }());

    Dynamic cyclic = Dynamic::record();
    // The record holds an array that holds the record itself.
    cyclic.asRecord().set("self", Dynamic::array({cyclic}));
    expectError(cyclic, "cycle");
    cyclic.asRecord().set("self", Dynamic());  // breaks the cycle so the record can go

    // The same record twice, side by side, is no cycle: it is written twice.
    Dynamic shared = Dynamic::record({{"a", 1}});
    // The second copy is written in full. Only its name "a" becomes R0, because that text is
    // already in the table.
    EXPECT_EQ(Serializer::run(Dynamic::array({shared, shared})), "aoy1:ai1goR0i1gh");

    Dynamic deep = Dynamic::array();
    // Starting from one array and wrapping it maxDepth - 1 times gives maxDepth arrays in all,
    // which is allowed; one more wrap is refused.
    for (int i = 1; i < Serializer::maxDepth; ++i) deep = Dynamic::array({deep});
    EXPECT_NO_THROW(Serializer::run(deep));
    expectError(Dynamic::array({deep}), "nested deeper");
    // A NaN date is refused, while a NaN float is written as "k".
    expectError(Dynamic(runtime::Date{std::nan("")}), "Cannot serialize");
}

}  // namespace

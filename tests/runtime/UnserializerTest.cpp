// The data text reader: every written form reads back, the reader's own
// rules, and hostile texts that must end in a clear error.
#include "runtime/Unserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Serializer.h"
#include "runtime/Type.h"

namespace {

using runtime::Dynamic;
using runtime::Serializer;
using runtime::Unserializer;

class ReadPoint : public runtime::Object {
public:
    int x = 0;
    double y = 0;
};

class ReadCounter : public runtime::Object, public runtime::Serializable {
public:
    int n = 0;
    void serialize(Serializer& s) const override { s.serialize(Dynamic(n)); }
    void unserialize(Unserializer& u) override { n = u.unserialize().asInt(); }
};

const auto pointReg = runtime::Type::define<ReadPoint>("test.ReadPoint")
                          .factory([] { return std::make_shared<ReadPoint>(); })
                          .field("x", &ReadPoint::x)
                          .field("y", &ReadPoint::y);
const auto counterReg = runtime::Type::define<ReadCounter>("test.ReadCounter").factory([] {
    return std::make_shared<ReadCounter>();
});
const auto& colorReg = runtime::EnumType::define("test.Color", {{"RED", 0}, {"RGB", 3}});

Unserializer::Resolver testClasses() {
    return {[](const std::string& n) { return runtime::Type::byName(n); },
            [](const std::string& n) { return runtime::EnumType::byName(n); }};
}

Dynamic read(const std::string& text) { return Unserializer::run(text, testClasses()); }

std::string errorOf(const std::string& text) {
    try {
        Unserializer::run(text, testClasses());
    } catch (const runtime::Exception& e) {
        return e.text();
    }
    return "(no error)";
}

TEST(Unserializer, ReadsScalarsAndNumberForms) {
    EXPECT_TRUE(read("n").isNull());
    EXPECT_EQ(read("t"), Dynamic(true));
    EXPECT_EQ(read("f"), Dynamic(false));
    EXPECT_TRUE(read("z").isInt());
    EXPECT_EQ(read("i-42").asInt(), -42);
    EXPECT_EQ(read("i2147483647").asInt(), 2147483647);
    EXPECT_TRUE(std::isnan(read("k").asFloat()));
    EXPECT_EQ(read("m").asFloat(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(read("p").asFloat(), std::numeric_limits<double>::infinity());
    struct {
        const char* text;
        double value;
    } floats[] = {{"d0.3", 0.3},
                  {"d1e+20", 1e20},
                  {"d1000", 1000},
                  {"d-2.5", -2.5},
                  {"d+2.5", 2.5},
                  {"d1E3", 1000},
                  {"d1,5", 1},
                  {"d7/2", 7},
                  {"d1e400", std::numeric_limits<double>::infinity()},
                  {"d-1e400", -std::numeric_limits<double>::infinity()},
                  {"d1e-400", 0}};
    for (const auto& f : floats) {
        Dynamic v = read(f.text);
        EXPECT_TRUE(v.isFloat()) << f.text;
        EXPECT_EQ(v.asFloat(), f.value) << f.text;
    }
    EXPECT_TRUE(std::isnan(read("d").asFloat()));
    EXPECT_TRUE(std::signbit(read("d-0").asFloat()));
}

TEST(Unserializer, ReadsTextsWithEscapesAndReferences) {
    struct {
        const char* text;
        std::string value;
    } cases[] = {
        {"y0:", ""},
        {"y5:a%20b", "a b"},
        {"y3:a+b", "a b"},
        {"y6:%C3%A9", "\xC3\xA9"},
        {"y6:%c3%a9", "\xC3\xA9"},
        {"y3:%7E", "~"},
        {"y2:a%", "a%"},    // fewer than two characters after "%": kept
        {"y3:a%4", "a%4"},  // likewise
        {"y5:a%00b", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.text).asString(), c.value) << c.text;
    Dynamic a = read("ay1:sy1:tR0R1h");
    EXPECT_EQ(a.at(2).asString(), "s");
    EXPECT_EQ(a.at(3).asString(), "t");
    EXPECT_EQ(read("oy1:xi5g")["x"].asInt(), 5);
}

// Whatever the writer writes reads back to a value that writes the same text.
TEST(Unserializer, ReadsBackEveryWrittenForm) {
    auto list = std::make_shared<runtime::DynList>();
    list->items = {Dynamic(1), Dynamic(), Dynamic("a")};
    auto smap = std::make_shared<runtime::StringMap>();
    smap->set("k", Dynamic(1));
    smap->set("k2", Dynamic("k"));
    auto imap = std::make_shared<runtime::IntMap>();
    imap->set(3, Dynamic("a"));
    imap->set(-1, Dynamic(true));
    auto omap = std::make_shared<runtime::ObjectMap>();
    omap->set(Dynamic(1), Dynamic("a"));
    omap->set(Dynamic::record({{"k", 2}}), Dynamic());
    auto point = std::make_shared<ReadPoint>();
    point->x = -3;
    point->y = 0.25;
    auto counter = std::make_shared<ReadCounter>();
    counter->n = 9;
    Dynamic record = Dynamic::record({
        {"null", Dynamic()},
        {"int", 7},
        {"float", 0.3},
        {"whole", 1e20},
        {"nan", std::nan("")},
        {"text", "a b~+\xC3\xA9"},
        {"again", "a b~+\xC3\xA9"},
        {"array", Dynamic::array({1, Dynamic(), Dynamic(), Dynamic(), 5, Dynamic()})},
        {"list", Dynamic(list)},
        {"date", Dynamic(runtime::Date{1.5e12})},
        {"smap", Dynamic(smap)},
        {"imap", Dynamic(imap)},
        {"omap", Dynamic(omap)},
        {"bytes", Dynamic(std::make_shared<runtime::Bytes>(runtime::Bytes{1, 2, 3, 4, 255}))},
        {"enum", Dynamic::enumValue("test.Color", "RGB", {1, 2, 3}, 1)},
        {"enum0", Dynamic::enumValue("test.Color", "RED")},
        {"class", Dynamic(runtime::ClassRef{"test.ReadPoint", false})},
        {"enumType", Dynamic(runtime::ClassRef{"test.Color", true})},
        {"point", Dynamic::instance(point)},
        {"counter", Dynamic::instance(counter)},
    });
    const std::string text = Serializer::run(record);
    Dynamic back = read(text);
    EXPECT_EQ(Serializer::run(back), text);

    EXPECT_TRUE(back["null"].isNull());
    EXPECT_TRUE(back["array"].at(1).isNull());
    EXPECT_EQ(back["array"].size(), 6u);
    EXPECT_EQ(back["bytes"].asBytes(), (runtime::Bytes{1, 2, 3, 4, 255}));
    EXPECT_EQ(back["date"].asDate().ms, 1.5e12);
    EXPECT_EQ(back["enum"], Dynamic::enumValue("test.Color", "RGB", {1, 2, 3}));
    EXPECT_EQ(back["enum"].asEnum().index, 1);
    EXPECT_EQ(back["imap"].asIntMap().find(-1)->asBool(), true);
    auto p = back["point"].asObject<ReadPoint>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, -3);
    EXPECT_EQ(p->y, 0.25);
    ASSERT_TRUE(back["counter"].asObject<ReadCounter>());
    EXPECT_EQ(back["counter"].asObject<ReadCounter>()->n, 9);
    EXPECT_EQ(back["class"].asClassRef().name, "test.ReadPoint");
    EXPECT_TRUE(back["enumType"].asClassRef().isEnum);
}

TEST(Unserializer, ReadsTheTagsOfASharingWriter) {
    // r<n>: an object read before, by its place in the order objects began.
    Dynamic a = read("aoy1:xi1gr1h");
    EXPECT_EQ(a.at(0).identity(), a.at(1).identity());
    // j<enum>:<index>:<n><args>: an enum value by constructor index.
    EXPECT_EQ(read("jy10:test.Color:1:3i1i2i3"), Dynamic::enumValue("test.Color", "RGB", {1, 2, 3}));
}

TEST(Unserializer, BadTextsGiveTheirErrors) {
    struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"x", "Invalid char x at position 0"},
        {"oy1:ag", "Invalid char g at position 5"},
        {"y5:ab", "Invalid string length"},
        {"y-1:", "Invalid string length"},
        {"y3ab", "Invalid string length"},
        {"y99999999999999999999999:a", "Invalid string length"},
        {"R0", "Invalid string reference"},
        {"ay1:aR1h", "Invalid string reference"},
        {"r0", "Invalid reference"},
        {"oy1:ar0g", "Invalid reference"},  // a record that holds itself
        {"aar0hh", "Invalid reference"},
        {"oy1:x", "Invalid data: the text ends at position 5"},
        {"oy1:xz", "Invalid object"},
        {"oi1i2g", "Invalid object key"},
        {"qi1h", "Invalid IntMap format"},
        {"q:99999999999zh", "Invalid IntMap format"},
        {"q:1z", "Invalid IntMap format"},
        {"s5:AAAAA", "Invalid bytes length"},
        {"s9:AA", "Invalid bytes length"},
        {"s2AA", "Invalid bytes length"},
        {"s2:A!", "Invalid bytes at position 4"},
        {"cy3:Foog", "Class not found Foo"},
        {"Ay3:Foo", "Class not found Foo"},
        {"wy3:Fooy1:A:0", "Enum not found Foo"},
        {"By3:Foo", "Enum not found Foo"},
        {"wy10:test.Colory3:RED0", "Invalid enum format"},
        {"wy10:test.Colory3:RED:2zz", "Invalid enum format"},
        {"wy10:test.Colori1:0", "Invalid enum format"},
        {"jy10:test.Color:9:0", "Unknown enum index test.Color@9"},
        {"Cy14:test.ReadPointg", "Invalid custom data"},
        {"Cy16:test.ReadCounteri1", "Invalid custom data"},
        {"i99999999999", "Invalid integer"},
        {"y3:%zz", "Invalid string escape at position 3"},
        {"", "Invalid data: the text ends at position 0"},
        {"vk", "Invalid date at position 0"},
        {"v1e999", "Invalid date at position 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(Unserializer, ClassesAreMadeOnlyWhenTheResolverAllowsThem) {
    try {
        Unserializer::run("cy14:test.ReadPointg");
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.text(), "Class not found test.ReadPoint");
    }
    // Enumerations resolve by name by default.
    EXPECT_EQ(Unserializer::run("wy10:test.Colory3:RED:0"), Dynamic::enumValue("test.Color", "RED"));
}

// An array holds at most Serializer::freeNulls nulls and nullsPerValue more
// per other element, however they are written; the reader refuses more, as
// soon as the text left could not make up for them, and the writer never
// writes more.
TEST(Unserializer, NullsInAnArrayAreBoundedByItsOtherElements) {
    static_assert(Serializer::freeNulls == 4096 && Serializer::nullsPerValue == 64);
    const std::string n4097(4097, 'n');
    struct Case {
        std::string text;
        std::size_t size;  // 0: refused
    } cases[] = {
        {"au4096h", 4096},
        {"au4097h", 0},
        {"a" + std::string(4096, 'n') + "h", 4096},
        {"a" + n4097 + "h", 0},
        {"au4000u96h", 4096},
        {"au4000nu96h", 0},
        {"ai1u4160h", 4161},
        {"ai1u4161h", 0},
        {"au4160i1h", 4161},  // the values may come after the nulls
        {"au4161i1h", 0},
        {"ai1u2000i2u2000y1:xu288h", 4291},
        {"oy1:xau4000000hg", 0},
        {"aau4096hau4096hh", 2},  // per array
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        if (c.size == 0) {
            EXPECT_NE(errorOf(c.text).find("nulls"), std::string::npos) << errorOf(c.text);
            continue;
        }
        Dynamic v;
        ASSERT_NO_THROW(v = read(c.text));
        EXPECT_EQ(v.size(), c.size);
        // Written again, it reads back the same.
        const std::string again = Serializer::run(v);
        EXPECT_EQ(Serializer::run(read(again)), again);
    }
    // A run that the rest of the text could never balance is refused where
    // it stands, before its nulls are made; one the rest could balance
    // waits for the end of the array.
    EXPECT_NE(errorOf("au4000000h" + std::string(100, 'i')).find("at position 1"), std::string::npos);
    std::string balanced = "au10000";
    for (int i = 0; i < 100; ++i) balanced += "i1";
    EXPECT_EQ(read(balanced + "h").size(), 10100u);
    EXPECT_NE(errorOf(balanced + "tttttt").find("ends inside an array"), std::string::npos);

    // The writer keeps the same bound.
    runtime::DynArray ok(4160), tooMany(4161);
    ok.push_back(Dynamic(1));
    tooMany.push_back(Dynamic(1));
    EXPECT_EQ(read(Serializer::run(Dynamic(ok))).size(), 4161u);
    try {
        Serializer::run(Dynamic(tooMany));
        ADD_FAILURE() << "written";
    } catch (const runtime::Exception& e) {
        EXPECT_NE(e.text().find("4161 nulls"), std::string::npos) << e.text();
    }
}

// Small hostile texts that would build huge values, recurse without end or
// copy without end are refused with a message.
TEST(Unserializer, HostileTextsEndInAnError) {
    auto expectError = [](const std::string& text, const std::string& part) {
        std::string e = errorOf(text);
        EXPECT_NE(e.find(part), std::string::npos) << e;
    };
    expectError(std::string(100000, 'a'), "nested deeper than 512");
    expectError(std::string(100000, 'o') + "", "Invalid");
    std::string deepOk;
    for (int i = 0; i < Serializer::maxDepth; ++i) deepOk += 'a';
    deepOk += std::string(Serializer::maxDepth, 'h');
    EXPECT_NO_THROW(read(deepOk));
    expectError("au2000000000h", "more nulls than the text can hold");
    expectError("au999999999999999999999999h", "more nulls than the text can hold");
    expectError("au-5h", "Invalid array format");
    // An array of 4096 nulls is fine, and so are a thousand references to
    // it; eleven hundred are too many.
    const std::string nulls = "aau4096h";
    std::string refs = nulls;
    for (int i = 0; i < 1000; ++i) refs += "r1";
    EXPECT_EQ(read(refs + "h").size(), 1001u);
    for (int i = 0; i < 100; ++i) refs += "r1";
    expectError(refs + "h", "expands");

    // Each array holds the previous one twice: 60 levels would be 2^60 values
    // once written out again.
    std::string dag = "aah";
    for (int i = 1; i < 60; ++i) dag += "ar" + std::to_string(i) + "r" + std::to_string(i) + "h";
    dag += "h";
    expectError(dag, "expands");

    // A long text referenced over and over.
    std::string big = "ay20000:" + std::string(20000, 'x');
    for (int i = 0; i < 2000; ++i) big += "R0";
    big += "h";
    expectError(big, "expands");
}

}  // namespace

// The data text reader: every written form reads back, the reader's own
// rules, and hostile texts that must end in a clear error.
#include "runtime/Unserializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Serializer.h"
#include "runtime/Type.h"
#include "tests/support/CollidingKeys.h"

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

// The same value: arrays and records element by element, the rest by ==.
bool sameValue(const Dynamic& a, const Dynamic& b) {
    if (a.isArray() && b.isArray()) {
        if (a.asArray().size() != b.asArray().size()) return false;
        for (std::size_t i = 0; i < a.asArray().size(); ++i)
            if (!sameValue(a.asArray()[i], b.asArray()[i])) return false;
        return true;
    }
    if (a.isRecord() && b.isRecord()) {
        const runtime::Record& x = a.asRecord();
        const runtime::Record& y = b.asRecord();
        if (x.names() != y.names()) return false;
        for (const auto& [name, value] : x.fields())
            if (!sameValue(value, y.get(name))) return false;
        return true;
    }
    return a == b;
}

Dynamic withNulls(std::initializer_list<std::pair<std::size_t, Dynamic>> parts) {
    runtime::DynArray a;
    for (const auto& [nulls, value] : parts) {
        a.resize(a.size() + nulls);
        if (!value.isNull()) a.push_back(value);
    }
    return Dynamic(std::move(a));
}

// Arrays with runs of nulls of any length, alone, leading, trailing, between
// values, beyond the runs' allowance and nested, are written and read back
// the same: the writer never refuses them and writes no run the reader
// refuses.
TEST(Unserializer, SparseArraysReadBackTheSame) {
    static_assert(Serializer::runAllowance == 65536 && Serializer::runNullsPerByte == 8);
    const std::size_t allowance = Serializer::runNullsAt(1);  // a run right after the first "a"
    const Dynamic big = withNulls({{70000, Dynamic()}});
    struct Case {
        const char* name;
        Dynamic value;
    } cases[] = {
        {"at the allowance", withNulls({{allowance, Dynamic()}})},
        {"one over", withNulls({{allowance + 1, Dynamic()}})},
        {"leading", withNulls({{100000, Dynamic()}, {0, 1}})},
        {"trailing", withNulls({{0, 1}, {100000, Dynamic()}})},
        {"between values", withNulls({{0, "x"}, {70000, 2}, {3, 3}, {1, 4}})},
        {"a million", withNulls({{1000000, Dynamic()}})},
        {"nested",
         Dynamic::record({{"a", withNulls({{70000, 1}})},
                          {"b", Dynamic::array({withNulls({{70000, Dynamic()}}), big, big})},
                          {"c", withNulls({{5, Dynamic::record({{"d", withNulls({{200000, 1}})}})}})}})},
        {"many short runs", [] {
             runtime::DynArray a;
             for (int i = 0; i < 100; ++i) a.push_back(withNulls({{4096, Dynamic()}}));
             return Dynamic(std::move(a));
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        ASSERT_NO_THROW(text = Serializer::run(c.value));
        Dynamic back;
        ASSERT_NO_THROW(back = read(text));
        EXPECT_TRUE(sameValue(back, c.value));
        EXPECT_EQ(Serializer::run(back), text);
    }
    // A run within the allowance is one item; one null more is spelled out
    // first, so the run stands one byte on, where the allowance is larger.
    EXPECT_EQ(Serializer::run(withNulls({{allowance, Dynamic()}})), "au" + std::to_string(allowance) + "h");
    EXPECT_EQ(Serializer::run(withNulls({{allowance + 1, Dynamic()}})),
              "anu" + std::to_string(allowance) + "h");
    // Far beyond it, about one null in runNullsPerByte + 1 is spelled out.
    const std::size_t millionText = Serializer::run(withNulls({{1000000, Dynamic()}})).size();
    EXPECT_LT(millionText, (1000000 - Serializer::runAllowance) / 9 + 100);
    EXPECT_GT(millionText, (1000000 - Serializer::runAllowance) / 9);
}

// The runs of one text make no more nulls together than runNullsAt allows
// where each run stands; spelled-out nulls are values like any other. Texts
// of the writer that wrote every run as one item, whatever its length, read
// as before while their runs stay within that.
TEST(Unserializer, RunsOfNullsAreHeldToTheTextBeforeThem) {
    const std::string padding = "ay10000:" + std::string(10000, 'x');  // a run after it stands at 10008
    const std::size_t second = Serializer::runNullsAt(100007) - 60000;
    struct Case {
        std::string text;
        std::size_t size;  // 0: refused
    } cases[] = {
        {"au65544h", 65544},
        {"au65545h", 0},
        {"oy1:xau65584hg", 1},  // a record's field: the run stands at position 6
        {"oy1:xau65585hg", 0},
        {"ai1u10000i2h", 10002},
        {"ai1u2000i2u2000y1:xu288h", 4291},
        {"au4160i1h", 4161},
        {"aau30000hau30000hh", 2},
        {"aau40000hau40000hh", 0},  // together beyond the allowance
        {"a" + std::string(200000, 'n') + "h", 200000},
        // Spelled-out nulls make room for a later run (it stands at 100007).
        {"au60000" + std::string(100000, 'n') + "u" + std::to_string(second) + "h", 160000 + second},
        {"au60000" + std::string(100000, 'n') + "u" + std::to_string(second + 1) + "h", 0},
        {padding + "u" + std::to_string(Serializer::runNullsAt(10008)) + "h",
         1 + Serializer::runNullsAt(10008)},
        {padding + "u" + std::to_string(Serializer::runNullsAt(10008) + 1) + "h", 0},
        {"oy1:xau4000000hg", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        if (c.size == 0) {
            EXPECT_NE(errorOf(c.text).find("more nulls than the text can hold"), std::string::npos)
                << errorOf(c.text);
            continue;
        }
        Dynamic v;
        ASSERT_NO_THROW(v = read(c.text));
        EXPECT_EQ(v.size(), c.size);
        const std::string again = Serializer::run(v);
        EXPECT_EQ(Serializer::run(read(again)), again);
    }
    // Refused where the run stands, before its nulls are made.
    EXPECT_EQ(errorOf("oy1:xau4000000hg"),
              "Invalid array format: more nulls than the text can hold at position 6");
}

// 300,000 arrays of 4096 nulls in 2.1 MB: each costs seven bytes, far more
// nulls than the bytes before them allow, so the text is refused at the 17th
// array (position 114), after 65,536 nulls, not after millions.
TEST(Unserializer, ManyShortRunsAreRefusedEarly) {
    std::string text = "a";
    for (int i = 0; i < 300000; ++i) text += "au4096h";
    text += "h";
    ASSERT_EQ(text.size(), 2100002u);
    EXPECT_EQ(errorOf(text), "Invalid array format: more nulls than the text can hold at position 114");
    static_assert(16 * 4096 <= Serializer::runNullsAt(2 + 7 * 15) && 17 * 4096 > Serializer::runNullsAt(114));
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

// A save of 200,000 fields, string map keys and int map keys, the texts all
// sharing one std::hash value, is written and read back whole, in order, and
// its fields can be removed one by one from the first. A search of the
// members so far for each key (or a hash table of those texts) took minutes
// at this number.
TEST(Unserializer, LargeRecordsAndMapsOfKeysSharingOneHashReadBack) {
    constexpr std::size_t n = 200000;
    const std::vector<std::string> keys = orbtest::collidingKeys(n);
    const std::size_t hash = std::hash<std::string>{}(keys[0]);
    ASSERT_TRUE(std::all_of(keys.begin(), keys.end(), [&](const std::string& k) {
        return std::hash<std::string>{}(k) == hash;
    })) << "the standard library hashes strings in another way now: the keys no longer collide";

    auto record = std::make_shared<runtime::Record>();
    auto texts = std::make_shared<runtime::StringMap>();
    auto ints = std::make_shared<runtime::IntMap>();
    for (std::size_t i = 0; i < n; ++i) {
        const int v = static_cast<int>(i);
        record->set(keys[i], v);
        texts->set(keys[n - 1 - i], v);
        ints->set(v * 7 - 700000, v);
    }
    record->set(keys[7], "again");  // keeps its place
    const Dynamic save =
        Dynamic::record({{"record", Dynamic(record)}, {"texts", Dynamic(texts)}, {"ints", Dynamic(ints)}});
    const std::string text = Serializer::run(save);
    const Dynamic back = Unserializer::run(text);

    const runtime::Record& r = back["record"].asRecord();
    ASSERT_EQ(r.size(), n);
    const std::vector<std::string> names = r.names();
    EXPECT_TRUE(names == keys) << "the fields keep the order they were first set in";
    EXPECT_EQ(r.get(keys[7]).asString(), "again");
    EXPECT_EQ(r.get(keys[n - 1]).asInt(), static_cast<int>(n - 1));
    runtime::StringMap& t = back["texts"].asStringMap();
    ASSERT_EQ(t.size(), n);
    EXPECT_EQ(t.entries().begin()->first, keys[n - 1]);
    EXPECT_EQ(t.find(keys[0])->asInt(), static_cast<int>(n - 1));
    runtime::IntMap& m = back["ints"].asIntMap();
    ASSERT_EQ(m.size(), n);
    EXPECT_EQ(m.find(7 * 1234 - 700000)->asInt(), 1234);
    EXPECT_EQ(m.find(1), nullptr);

    // The first field is removed each time: closing up after each would move
    // all the others.
    runtime::Record& left = back["record"].asRecord();
    for (std::size_t i = 0; i + 1 < n; ++i) ASSERT_TRUE(left.remove(keys[i])) << i;
    EXPECT_EQ(left.names(), std::vector<std::string>{keys[n - 1]});
    for (std::size_t i = 0; i < n; i += 2) ASSERT_TRUE(t.remove(keys[i]));
    EXPECT_EQ(t.size(), n / 2);
    EXPECT_EQ(t.entries().begin()->first, keys[n - 1]);
}

}  // namespace

// The record {f: filler, v: value} in the data text, where the filler (an
// array of one text written once and referenced again, then a last text of
// its own, all cheap to write and as costly to read as their copies) brings
// the cost of reading it to exactly Serializer::maxValues units. `tail` is the
// last text's length.
struct AtTheBound {
    Dynamic record;
    std::string text;
    std::size_t tail = 0;
};

AtTheBound atTheBound(const Dynamic& value) {
    Serializer base;
    base.serialize(Dynamic::record({{"f", Dynamic::array()}, {"v", value}}));
    constexpr std::size_t kCopyCost = std::size_t(1) << 16;
    const std::size_t rest = Serializer::maxValues - base.cost();
    const std::size_t copies = rest / kCopyCost - 1;
    const std::string copy((kCopyCost - 1) * 8, 's');
    AtTheBound at;
    at.tail = (rest - copies * kCopyCost - 1) * 8;
    Dynamic filler = Dynamic::array();
    for (std::size_t i = 0; i < copies; ++i) filler.asArray().push_back(copy);
    filler.asArray().push_back(std::string(at.tail, 't'));
    at.record = Dynamic::record({{"f", filler}, {"v", value}});
    Serializer s;
    s.serialize(at.record);
    EXPECT_EQ(s.cost(), Serializer::maxValues);
    at.text = s.text();
    return at;
}

// The same text with a last filler text eight characters longer: one unit
// more than the bound.
std::string oneUnitMore(const AtTheBound& at) {
    const std::string prefix = "y" + std::to_string(at.tail) + ":";
    const std::size_t p = at.text.find(prefix + "tttttttt");
    EXPECT_NE(p, std::string::npos);
    return at.text.substr(0, p) + "y" + std::to_string(at.tail + 8) + ":tttttttt" +
           at.text.substr(p + prefix.size());
}

// The writer refuses exactly the values whose text the reader refuses: for
// every kind of value, a record that costs Serializer::maxValues units is
// written, read and written again the same, and one unit more is refused by
// both. A text of a sharing writer (an enumeration value by index, a value
// referenced again) costs what the same value costs written out, so what is
// read from it can always be written.
TEST(Unserializer, TheWriterRefusesExactlyWhatTheReaderRefuses) {
    auto point = std::make_shared<ReadPoint>();
    point->x = 4;
    auto counter = std::make_shared<ReadCounter>();
    counter->n = 3;
    auto list = std::make_shared<runtime::DynList>();
    list->items = {Dynamic(1), Dynamic(), Dynamic("l")};
    auto smap = std::make_shared<runtime::StringMap>();
    smap->set("key", Dynamic("value"));
    auto imap = std::make_shared<runtime::IntMap>();
    imap->set(-7, Dynamic(2.5));
    auto omap = std::make_shared<runtime::ObjectMap>();
    omap->set(Dynamic::record({{"k", 1}}), Dynamic("o"));
    auto bytes = [](std::size_t n) { return Dynamic(std::make_shared<runtime::Bytes>(n, std::uint8_t(7))); };
    const Dynamic rgb = Dynamic::enumValue("test.Color", "RGB", {1, 2, 3}, 1);
    // A sharing writer's form of the value in place of the written one.
    using Alt = std::function<std::string(std::string)>;
    const Alt byIndex = [](std::string t) {
        const std::string w = "wy10:test.Colory3:RGB:";
        const std::size_t p = t.rfind(w);
        return p == std::string::npos ? t : t.replace(p, w.size(), "jy10:test.Color:1:");
    };
    // [rgb, rgb]: the second is r3, the fourth object begun (the record, the
    // filler, the array, the first rgb).
    const Alt referenced = [](std::string t) {
        const std::size_t p = t.rfind('w');
        return t.replace(p, t.size() - 2 - p, "r3");
    };
    struct C {
        const char* name;
        Dynamic value;
        Alt alt;
    };
    const C cases[] = {
        {"null", Dynamic(), nullptr},
        {"flag", true, nullptr},
        {"int", 7, nullptr},
        {"float", 0.3, nullptr},
        {"NaN", std::nan(""), nullptr},
        {"text", "a b~+\xC3\xA9 and more than eight bytes", nullptr},
        {"text again", Dynamic::array({"twice", "twice"}), nullptr},
        {"record", Dynamic::record({{"k", 1}, {"k2", "z"}}), nullptr},
        {"array with runs", Dynamic::array({1, Dynamic(), Dynamic(), Dynamic(), 5, Dynamic()}), nullptr},
        {"list", Dynamic(list), nullptr},
        {"date", Dynamic(runtime::Date{1.5e12}), nullptr},
        {"string map", Dynamic(smap), nullptr},
        {"int map", Dynamic(imap), nullptr},
        {"object map", Dynamic(omap), nullptr},
        {"1 byte", bytes(1), nullptr},
        {"2 bytes", bytes(2), nullptr},
        {"6 bytes", bytes(6), nullptr},
        {"100 bytes", bytes(100), nullptr},
        {"enum", rgb, nullptr},
        {"enum without arguments", Dynamic::enumValue("test.Color", "RED"), nullptr},
        {"class", Dynamic(runtime::ClassRef{"test.ReadPoint", false}), nullptr},
        {"enumeration", Dynamic(runtime::ClassRef{"test.Color", true}), nullptr},
        {"instance", Dynamic::instance(point), nullptr},
        {"custom instance", Dynamic::instance(counter), nullptr},
        {"enum by index", rgb, byIndex},
        {"enum referenced again", Dynamic::array({rgb, rgb}), referenced},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        const AtTheBound at = atTheBound(c.value);
        const std::string over = oneUnitMore(at);
        const std::string text = c.alt ? c.alt(at.text) : at.text;
        ASSERT_NE(text.find("y" + std::to_string(at.tail) + ":"), std::string::npos);
        if (c.alt) {
            ASSERT_NE(text, at.text);
        }
        Dynamic back;
        ASSERT_NO_THROW(back = read(text));
        EXPECT_EQ(Serializer::run(back), at.text);

        EXPECT_NE(errorOf(c.alt ? c.alt(over) : over).find("expands to more than 4194304 values"),
                  std::string::npos);
        back["f"].asArray().back() = std::string(at.tail + 8, 't');
        EXPECT_THROW(Serializer::run(back), Serializer::TooLarge);
    }
}

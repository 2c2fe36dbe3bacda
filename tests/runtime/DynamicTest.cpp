#include "runtime/Dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Exception.h"
#include "runtime/Int.h"

namespace {

using runtime::Dynamic;

TEST(Dynamic, RecordsKeepOrderAndAreShared) {
    Dynamic r = Dynamic::record({{"b", 1}, {"a", 2}});
    r.asRecord().set("c", 3);
    r.asRecord().set("b", 4);  // overwrite keeps the place
    EXPECT_EQ(r.asRecord().names(), (std::vector<std::string>{"b", "a", "c"}));
    Dynamic alias = r;
    alias.asRecord().set("d", 5);
    EXPECT_EQ(r["d"].asInt(), 5);
    EXPECT_TRUE(r == alias);
    EXPECT_FALSE(r == Dynamic::record({{"b", 4}, {"a", 2}, {"c", 3}, {"d", 5}}));
    EXPECT_TRUE(r["missing"].isNull());
}

TEST(Dynamic, EqualityOfScalarsAndEnums) {
    EXPECT_TRUE(Dynamic(1) == Dynamic(1.0));
    EXPECT_FALSE(Dynamic(1) == Dynamic("1"));
    EXPECT_TRUE(Dynamic("x") == Dynamic(std::string("x")));
    EXPECT_TRUE(Dynamic() == Dynamic(nullptr));
    EXPECT_TRUE(Dynamic::enumValue("T", "USER", {Dynamic("a")}) ==
                Dynamic::enumValue("T", "USER", {Dynamic("a")}));
    EXPECT_FALSE(Dynamic::enumValue("T", "USER", {Dynamic("a")}) ==
                 Dynamic::enumValue("T", "USER", {Dynamic("b")}));
    EXPECT_FALSE(Dynamic::array({1}) == Dynamic::array({1}));  // arrays compare by identity
}

TEST(Dynamic, ConversionsAndKinds) {
    EXPECT_DOUBLE_EQ(Dynamic(1).toNumber(), 1.0);
    EXPECT_DOUBLE_EQ(Dynamic(0.3).toNumber(), 0.3);
    EXPECT_DOUBLE_EQ(Dynamic().toNumber(), 0.0);
    EXPECT_TRUE(Dynamic(true).toBool());
    EXPECT_FALSE(Dynamic(0).toBool());
    EXPECT_EQ(Dynamic(2.5).asInt(), 2);
    EXPECT_THROW(Dynamic("x").asInt(), runtime::Exception);
    EXPECT_FALSE(
        Dynamic(runtime::DynFunction([](const runtime::DynArray&) { return Dynamic(); })).isObject());
    EXPECT_TRUE(Dynamic("text").isObject());
    EXPECT_EQ(Dynamic(0.5).toString(), "0.5");
    EXPECT_EQ(Dynamic::array({1, "a"}).toString(), "[1,a]");
}

TEST(Int, ConversionAndModulo) {
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        double in;
        int out;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {std::nan(""), 0},
                 {1e20, 2147483647},
                 {-1e20, -2147483647 - 1},
                 {inf, 2147483647},
                 {-inf, -2147483647 - 1},
                 {2147483647.0, 2147483647}};
    for (auto& c : cases) EXPECT_EQ(runtime::toInt(c.in), c.out) << c.in;
    EXPECT_EQ(runtime::imod(-7, 3), -1);
    EXPECT_EQ(runtime::imod(-2147483647 - 1, -1), 0);
    EXPECT_EQ(runtime::wrapAdd(2147483647, 1), -2147483647 - 1);
    try {
        runtime::imod(1, 0);
        FAIL() << "no exception";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
}

}  // namespace

// Records and maps against a plain list of pairs searched from start to end:
// at every size, below and past the size where a table gets its index, sets,
// overwrites, removals and sets again after a removal leave the same members
// in the same order with the same values.
template <class Table, class Key>
void checkAgainstAList(std::vector<Key> keys, const char* what) {
    Table table;
    std::vector<std::pair<Key, int>> list;
    auto listFind = [&](const Key& k) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->first == k) return it;
        return list.end();
    };
    auto set = [&](const Key& k, int v) {
        table.set(k, v);
        auto it = listFind(k);
        if (it != list.end())
            it->second = v;
        else
            list.emplace_back(k, v);
    };
    auto remove = [&](const Key& k) {
        auto it = listFind(k);
        const bool there = it != list.end();
        if (there) list.erase(it);
        EXPECT_EQ(table.remove(k), there) << what;
    };
    auto same = [&](const char* step) {
        SCOPED_TRACE(std::string(what) + ", " + step + ", " + std::to_string(list.size()) + " members");
        ASSERT_EQ(table.size(), list.size());
        std::size_t i = 0;
        for (const auto& [k, v] : table.members()) {
            ASSERT_LT(i, list.size());
            EXPECT_TRUE(k == list[i].first) << "member " << i;
            EXPECT_EQ(v.asInt(), list[i].second) << "member " << i;
            ++i;
        }
        EXPECT_EQ(i, list.size());
        for (const auto& [k, v] : list) {
            const runtime::Dynamic* found = table.find(k);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->asInt(), v);
        }
    };
    for (std::size_t n : {3u, 15u, 16u, 17u, 40u, 300u}) {
        table = Table();
        list.clear();
        for (std::size_t i = 0; i < n; ++i) set(keys[i], static_cast<int>(i));
        same("set");
        for (std::size_t i = 0; i < n; i += 3) set(keys[i], -static_cast<int>(i));
        same("overwritten in place");
        for (std::size_t i = 1; i < n; i += 2) remove(keys[i]);
        remove(keys[n]);  // never set
        same("every other removed");
        for (std::size_t i = 1; i < n; i += 4) set(keys[i], 1000 + static_cast<int>(i));
        same("some set again, last");
        for (std::size_t i = 0; i < n; ++i) remove(keys[i]);
        same("all removed");
        set(keys[0], 7);
        same("one set again");
    }
}

// Records and maps iterate through members(): a table of the same shape.
struct RecordTable {
    runtime::Record r;
    void set(const std::string& k, int v) { r.set(k, v); }
    bool remove(const std::string& k) { return r.remove(k); }
    const Dynamic* find(const std::string& k) const { return r.find(k); }
    std::size_t size() const { return r.size(); }
    auto members() const { return r.fields(); }
};
template <class K>
struct MapTable {
    runtime::OrderedMap<K> m;
    void set(const K& k, int v) { m.set(k, v); }
    bool remove(const K& k) { return m.remove(k); }
    const Dynamic* find(const K& k) const { return m.find(k); }
    std::size_t size() const { return m.size(); }
    auto members() const { return m.entries(); }
};

TEST(Dynamic, RecordsAndMapsKeepTheirMembersAtEverySize) {
    std::vector<std::string> texts;
    std::vector<int> ints;
    std::vector<Dynamic> values;
    for (int i = 0; i <= 300; ++i) {
        texts.push_back("f" + std::to_string((i * 7919) % 1000));
        ints.push_back((i * 7919) % 1000 - 500);
        // Map keys of every kind: numbers, texts, enum values by value,
        // records by identity.
        switch (i % 4) {
            case 0:
                values.push_back(Dynamic(i));
                break;
            case 1:
                values.push_back(Dynamic(i + 0.5));
                break;
            case 2:
                values.push_back(Dynamic::enumValue("E", "A", {Dynamic(i)}));
                break;
            default:
                values.push_back(Dynamic::record({{"n", i}}));
        }
    }
    checkAgainstAList<RecordTable>(texts, "record");
    checkAgainstAList<MapTable<std::string>>(texts, "string map");
    checkAgainstAList<MapTable<int>>(ints, "int map");
    checkAgainstAList<MapTable<Dynamic>>(values, "object map");
}

// An object map finds a key by ==, whether it is searched or indexed: 1 and
// 1.0 are one key, enum values compare by value (one holding a NaN equals
// only itself), references by identity, a NaN equals nothing and a
// function equals itself.
TEST(Dynamic, ObjectMapKeysAreFoundByEquality) {
    using runtime::DynFunction;
    for (int filler : {0, 100}) {
        SCOPED_TRACE(std::to_string(filler) + " other keys first");
        runtime::ObjectMap m;
        for (int i = 0; i < filler; ++i) m.set(Dynamic("other" + std::to_string(i)), i);
        const double nan = std::nan("");
        const Dynamic rec = Dynamic::record();
        const Dynamic nanEnum = Dynamic::enumValue("E", "N", {Dynamic(nan)});
        const Dynamic fn(DynFunction([](const runtime::DynArray&) { return Dynamic(); }));
        m.set(Dynamic(1), 1);
        m.set(Dynamic(1.0), 2);
        m.set(Dynamic::enumValue("E", "A", {Dynamic("x")}), 3);
        m.set(Dynamic::enumValue("E", "A", {Dynamic("x")}), 4);
        m.set(rec, 5);
        m.set(Dynamic::record(), 6);
        m.set(Dynamic(nan), 7);
        m.set(Dynamic(nan), 8);
        m.set(nanEnum, 9);
        m.set(nanEnum, 10);
        m.set(Dynamic::enumValue("E", "N", {Dynamic(nan)}), 11);
        m.set(fn, 12);
        m.set(fn, 13);
        m.set(Dynamic(runtime::ClassRef{"a.B"}), 14);
        m.set(Dynamic(runtime::ClassRef{"a.B"}), 15);
        EXPECT_EQ(m.size(), static_cast<std::size_t>(filler) + 10);
        EXPECT_EQ(m.find(Dynamic(1.0))->asInt(), 2);
        EXPECT_EQ(m.find(Dynamic::enumValue("E", "A", {Dynamic("x")}))->asInt(), 4);
        EXPECT_EQ(m.find(Dynamic::enumValue("E", "A", {Dynamic("y")})), nullptr);
        EXPECT_EQ(m.find(rec)->asInt(), 5);
        EXPECT_EQ(m.find(Dynamic(nan)), nullptr);
        EXPECT_EQ(m.find(nanEnum)->asInt(), 10);
        EXPECT_EQ(m.find(fn)->asInt(), 13);
        EXPECT_EQ(m.find(Dynamic(runtime::ClassRef{"a.B"}))->asInt(), 15);
        EXPECT_EQ(m.find(Dynamic(runtime::ClassRef{"a.B", true})), nullptr);
        EXPECT_TRUE(m.remove(fn));
        EXPECT_FALSE(m.remove(Dynamic(nan)));
        EXPECT_TRUE(m.remove(Dynamic(1)));
        EXPECT_EQ(m.size(), static_cast<std::size_t>(filler) + 8);
        EXPECT_EQ(m.find(Dynamic(1)), nullptr);
    }
}

// A copy of a large record is a record of its own, with its own index.
TEST(Dynamic, ACopiedLargeRecordIsItsOwn) {
    runtime::Record a;
    for (int i = 0; i < 100; ++i) a.set("k" + std::to_string(i), i);
    a.remove("k3");
    runtime::Record b = a;
    b.set("k3", 3);
    b.remove("k50");
    EXPECT_EQ(a.size(), 99u);
    EXPECT_EQ(b.size(), 99u);
    EXPECT_FALSE(a.has("k3"));
    EXPECT_EQ(a.get("k50").asInt(), 50);
    EXPECT_EQ(b.names().back(), "k3");
    a = b;
    EXPECT_EQ(a.names(), b.names());
    EXPECT_EQ(a.get("k3").asInt(), 3);
}

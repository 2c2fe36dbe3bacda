#include "runtime/Dynamic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
// 1.0 are one key, and -0.0 and 0.0; enum values compare by value (one
// holding a NaN equals only itself, and an enum holding that one equals
// those that hold the same), dates by their time, references by identity; a
// NaN equals nothing and a function equals itself. Each row is set alone,
// after no other keys (a map searched from start to end) and after 100 (an
// indexed one), and all rows into one map.
TEST(Dynamic, ObjectMapKeysAreFoundByEquality) {
    using runtime::Date;
    using runtime::DynArray;
    using runtime::DynFunction;
    auto e = [](const char* constructor, DynArray args) {
        return Dynamic::enumValue("E", constructor, std::move(args));
    };
    auto function = [] { return Dynamic(DynFunction([](const DynArray&) { return Dynamic(); })); };
    const double nan = std::nan("");
    const Dynamic rec = Dynamic::record();
    const Dynamic nanEnum = e("N", {nan});
    const Dynamic inner = e("N", {nan});
    const Dynamic fn = function(), otherFn = function();
    struct Row {
        const char* what;
        std::vector<Dynamic> keys;    // set in this order
        std::size_t members;          // the members they make
        std::vector<Dynamic> absent;  // keys equal to none of them
    };
    const Row rows[] = {
        {"1 and 1.0", {Dynamic(1), Dynamic(1.0)}, 1, {Dynamic(2), Dynamic("1")}},
        {"-0.0 and 0.0", {Dynamic(-0.0), Dynamic(0.0), Dynamic(0)}, 1, {Dynamic(), Dynamic(false)}},
        {"enum values", {e("A", {"x"}), e("A", {"x"})}, 1, {e("A", {"y"}), e("B", {"x"})}},
        {"enum arguments 1 and 1.0, -0.0 and 0",
         {e("A", {1}), e("A", {1.0}), e("A", {-0.0}), e("A", {0})},
         2,
         {e("A", {2}), e("A", {1, 1})}},
        {"records", {rec, rec, Dynamic::record()}, 2, {Dynamic::record()}},
        {"NaN", {Dynamic(nan), Dynamic(nan), Dynamic(Date{nan})}, 3, {Dynamic(nan), Dynamic(Date{nan})}},
        {"an enum holding NaN", {nanEnum, nanEnum, e("N", {nan})}, 2, {e("N", {nan})}},
        {"enums holding an enum that holds NaN",
         {e("W", {inner}), e("W", {inner}), e("W", {e("N", {nan})}), e("W", {e("W", {inner})}),
          e("W", {e("W", {inner})})},
         3,
         {e("W", {e("N", {nan})}), e("W", {nanEnum})}},
        {"dates",
         {Dynamic(Date{1}), Dynamic(Date{1}), Dynamic(Date{2}), Dynamic(Date{-0.0}), Dynamic(Date{0})},
         3,
         {Dynamic(Date{3})}},
        // Removing the last key forgets the middle one of those found by
        // walking.
        {"functions", {otherFn, fn, e("F", {fn}), e("F", {fn}), fn}, 3, {function(), e("F", {otherFn})}},
        {"classes",
         {Dynamic(runtime::ClassRef{"a.B"}), Dynamic(runtime::ClassRef{"a.B"})},
         1,
         {Dynamic(runtime::ClassRef{"a.B", true})}},
    };
    // The rows' members by == alone, as the map must make them.
    for (const Row& row : rows) {
        std::size_t distinct = 0;
        for (std::size_t i = 0; i < row.keys.size(); ++i)
            distinct += std::none_of(row.keys.begin(), row.keys.begin() + static_cast<std::ptrdiff_t>(i),
                                     [&](const Dynamic& k) { return k == row.keys[i]; });
        EXPECT_EQ(distinct, row.members) << row.what;
    }

    // Sets the rows' keys after `filler` others, each to a value of its own:
    // a key then finds the value set last under a key equal to it (one equal
    // to nothing finds nothing), and removing each row's last key forgets
    // what equals it and nothing else.
    auto check = [&](int filler, std::span<const Row> which) {
        runtime::ObjectMap m;
        for (int i = 0; i < filler; ++i) m.set(Dynamic("other" + std::to_string(i)), i);
        std::vector<std::pair<Dynamic, int>> set;
        std::size_t members = static_cast<std::size_t>(filler);
        for (const Row& row : which) {
            for (const Dynamic& k : row.keys) {
                set.emplace_back(k, 1000 + static_cast<int>(set.size()));
                m.set(k, set.back().second);
            }
            members += row.members;
        }
        ASSERT_EQ(m.size(), members);
        auto expectFound = [&](const std::vector<Dynamic>& removed) {
            for (const auto& [k, value] : set) {
                SCOPED_TRACE(k.toString());
                const Dynamic* found = m.find(k);
                const bool gone = k != k || std::any_of(removed.begin(), removed.end(),
                                                        [&](const Dynamic& r) { return r == k; });
                if (gone) {
                    EXPECT_EQ(found, nullptr);
                    continue;
                }
                int last = 0;
                for (const auto& [other, v] : set)
                    if (other == k) last = v;
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(found->asInt(), last);
            }
            for (const Row& row : which)
                for (const Dynamic& k : row.absent) EXPECT_EQ(m.find(k), nullptr) << k.toString();
        };
        expectFound({});
        std::vector<Dynamic> removed;
        for (const Row& row : which) {
            const Dynamic& k = row.keys.back();
            const bool there = k == k;
            EXPECT_EQ(m.remove(k), there) << k.toString();
            EXPECT_FALSE(m.remove(k)) << k.toString();
            if (there) {
                removed.push_back(k);
                --members;
            }
        }
        EXPECT_EQ(m.size(), members);
        expectFound(removed);
    };
    for (int filler : {0, 100}) {
        SCOPED_TRACE(std::to_string(filler) + " other keys first");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            check(filler, std::span(&row, 1));
        }
        SCOPED_TRACE("all rows in one map");
        check(filler, rows);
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

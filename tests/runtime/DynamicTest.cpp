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

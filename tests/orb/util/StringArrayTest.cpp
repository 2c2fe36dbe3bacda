/*
 * Tests the string helpers and the array helpers. The string side covers package and class names
 * with "::" turned into dots, debug strings built from pooled label-value pairs, and comma lists
 * parsed into ints. The array side covers setLength, which only shrinks, clearArray with optional
 * recursion, and equals with null handling.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbStringUtil.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Dynamic.h"
#include "runtime/Type.h"

using orb::util::LabelValuePair;
using orb::util::OrbArrayUtil;
using orb::util::OrbStringUtil;

TEST(OrbStringUtil, FormatPackageAndClassNames) {
    // "::" becomes "."; with true only the last segment is kept. A name without separators, or an
    // empty one, comes back unchanged.
    EXPECT_EQ(OrbStringUtil::formatPackage("orb::util::OrbTimer", false), "orb.util.OrbTimer");
    EXPECT_EQ(OrbStringUtil::formatPackage("orb::util::OrbTimer", true), "OrbTimer");
    EXPECT_EQ(OrbStringUtil::formatPackage("Plain", true), "Plain");
    EXPECT_EQ(OrbStringUtil::formatPackage("", true), "");
    auto m = orb::util::OrbTimerManager::make();
    EXPECT_EQ(OrbStringUtil::getClassName(m, false), "orb.util.OrbTimerManager");
    EXPECT_EQ(OrbStringUtil::getClassName(m, true), "OrbTimerManager");
    EXPECT_EQ(OrbStringUtil::getClassName(runtime::Type::of<orb::util::OrbTimerManager>(), true),
              "OrbTimerManager");
    // A null object yields an empty name.
    EXPECT_EQ(OrbStringUtil::getClassName(static_cast<const runtime::Object*>(nullptr)), "");
}

TEST(OrbStringUtil, DebugString) {
    auto a = LabelValuePair::weak("a", 1.23456);
    auto b = LabelValuePair::weak("b", true);
    // Pairs are written as "label: value", joined by " | " inside parentheses, and 1.23456 rounds
    // to 1.235 at the default precision. Formatting clears each weak pair (label empty, value
    // null) and returns it to the pool.
    EXPECT_EQ(OrbStringUtil::getDebugString({a, b}), "(a: 1.235 | b: true)");
    EXPECT_TRUE(a->label.empty());
    EXPECT_TRUE(b->value.isNull());
    // The last pair is the next one handed out.
    EXPECT_EQ(LabelValuePair::_pool().get().get(), b.get());
    // An empty list yields only the closing parenthesis.
    EXPECT_EQ(OrbStringUtil::getDebugString({}), ")");
    EXPECT_EQ(OrbStringUtil::getDebugString({LabelValuePair::weak("n", runtime::Dynamic())}), "(n: null)");
    // A whole number prints without decimals: 10.0 gives "10".
    EXPECT_EQ(OrbStringUtil::getDebugString({LabelValuePair::weak("w", 10.0)}), "(w: 10)");
}

// The debugger's precision, read by the string helper through the hub.
TEST(OrbStringUtil, DebugStringRoundsToTheDebuggersPrecision) {
    // This is a reference into the shared debugger, so writes reach getDebugString. The old value
    // is saved and restored at the end so later tests see it unchanged.
    int& precision = orb::OrbG::debugger->precision;
    const int kept = precision;
    // 1.25678 becomes 1.3 at one decimal, 1 at zero decimals and 1.2568 at four.
    for (auto [decimals, text] : {std::pair{1, "(a: 1.3)"}, {0, "(a: 1)"}, {4, "(a: 1.2568)"}}) {
        precision = decimals;
        EXPECT_EQ(OrbStringUtil::getDebugString({LabelValuePair::weak("a", 1.25678)}), text) << decimals;
    }
    precision = kept;
}

TEST(OrbStringUtil, ToIntArray) {
    // An unreadable entry becomes 0 and a leading space is accepted. Hex needs 0x or 0X in either
    // case: 0x1F gives 31 and 0XfF gives 255.
    EXPECT_EQ(OrbStringUtil::toIntArray(std::string("1,2,x")), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(OrbStringUtil::toIntArray(std::string(" 7,-3,0x1F,0XfF")), (std::vector<int>{7, -3, 31, 255}));
    // Both an empty string and nullopt give no value rather than an empty vector.
    EXPECT_FALSE(OrbStringUtil::toIntArray(std::string("")).has_value());
    EXPECT_FALSE(OrbStringUtil::toIntArray(std::nullopt).has_value());
}

TEST(OrbArrayUtil, SetLength) {
    std::vector<int> v{1, 2, 3, 4};
    // setLength only shrinks: 10 is larger and -1 is negative, so both leave size 4, while 2 keeps
    // the first two elements.
    OrbArrayUtil::setLength(v, 10);
    EXPECT_EQ(v.size(), 4u);
    OrbArrayUtil::setLength(v, -1);
    EXPECT_EQ(v.size(), 4u);
    OrbArrayUtil::setLength(v, 2);
    EXPECT_EQ(v, (std::vector<int>{1, 2}));
}

TEST(OrbArrayUtil, ClearArrayRecursive) {
    runtime::Dynamic inner = runtime::Dynamic::array({1, 2});
    std::vector<runtime::Dynamic> outer{inner, 3};
    // The recursive clear also empties the nested array, and inner shows size 0 because it shares
    // that array with the copy in outer.
    OrbArrayUtil::clearArray(outer, true);
    EXPECT_TRUE(outer.empty());
    EXPECT_EQ(inner.size(), 0u);
    EXPECT_EQ(OrbArrayUtil::clearArray(static_cast<std::vector<int>*>(nullptr)), nullptr);

    std::vector<std::vector<int>> nested{{1, 2}, {3}};
    OrbArrayUtil::clearArray(nested, true);
    EXPECT_TRUE(nested.empty());
}

TEST(OrbArrayUtil, Equals) {
    std::vector<int> a{1, 2}, b{1, 2}, c{1, 3};
    // Two nulls are equal and one null is not. Otherwise elements are compared in order, and two
    // empty vectors are equal.
    EXPECT_TRUE(OrbArrayUtil::equals<int>(nullptr, nullptr));
    EXPECT_FALSE(OrbArrayUtil::equals<int>(&a, nullptr));
    EXPECT_TRUE(OrbArrayUtil::equals(a, b));
    EXPECT_FALSE(OrbArrayUtil::equals(a, c));
    std::vector<int> e1, e2;
    EXPECT_TRUE(OrbArrayUtil::equals(e1, e2));
}

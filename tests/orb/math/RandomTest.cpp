/*
 * Tests OrbRandom's seeded integer sequence, the clamping of seeds into 1..2147483646, and range
 * draws for integers and floats, including reversed bounds, equal bounds and exclusions. It also
 * covers weighted picks, element picks and ARGB colours. Several cases compare internalSeed before
 * and after a call to show whether that call consumed a draw.
 */
#include <gtest/gtest.h>

#include <set>

#include "orb/math/OrbRandom.h"

using orb::math::OrbRandom;

TEST(OrbRandom, SeededSequence) {
    auto r = OrbRandom::make(1);
    // Traced: 1 * 48271 = 48271, then 48271 * 48271 = 2330089441, less 2147483647, is 182605794.
    // Each draw multiplies the seed by 48271 modulo 2147483647 and stores the result as
    // internalSeed.
    EXPECT_EQ(r->int_(), 48271);
    EXPECT_EQ(r->int_(), 182605794);
    EXPECT_EQ(r->internalSeed, 182605794);
    EXPECT_EQ(r->initialSeed, 1);
}

// Zero and negative seeds become 1, and 2147483647 becomes 2147483646, so the stored seed always
// stays in 1..2147483646.
TEST(OrbRandom, SeedClamping) {
    struct Case {
        int seed, stored;
    } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {42, 42}};
    for (auto c : cases) {
        auto r = OrbRandom::make(c.seed);
        EXPECT_EQ(r->initialSeed, c.stored) << c.seed;
        EXPECT_EQ(r->internalSeed, c.stored) << c.seed;
    }
}

TEST(OrbRandom, UnseededAndReseedStayInRange) {
    for (int i = 0; i < 50; ++i) {
        auto r = OrbRandom::make();
        EXPECT_GE(r->initialSeed, 1);
        EXPECT_LE(r->initialSeed, 2147483646);
        r->reseed();
        EXPECT_GE(r->initialSeed, 1);
        EXPECT_LE(r->initialSeed, 2147483646);
        EXPECT_EQ(r->internalSeed, r->initialSeed);
    }
}

TEST(OrbRandom, IntRanges) {
    auto r = OrbRandom::make(7);
    const double seed = r->internalSeed;
    EXPECT_EQ(r->int_(5, 5), 5);
    EXPECT_EQ(r->internalSeed, seed);  // no draw
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = r->int_(10, 1);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    std::vector<int> ex{1, 2};
    // With 1 and 2 excluded from 1..3, only 3 can come back.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r->int_(1, 3, &ex), 3);
}

// float_() is strictly between 0 and 1. Reversed bounds (5, -5) stay inside -5..5, and equal
// bounds return 2 without a draw.
TEST(OrbRandom, FloatRanges) {
    auto r = OrbRandom::make(99);
    for (int i = 0; i < 1000; ++i) {
        double v = r->float_();
        EXPECT_GT(v, 0);
        EXPECT_LT(v, 1);
        double w = r->float_(5, -5);
        EXPECT_GE(w, -5);
        EXPECT_LE(w, 5);
    }
    const double seed = r->internalSeed;
    EXPECT_EQ(r->float_(2, 2), 2);
    EXPECT_EQ(r->internalSeed, seed);
}

// Zero weights are never picked. An empty weight list gives 0 without a draw.
TEST(OrbRandom, WeightedPickAndGetObject) {
    auto r = OrbRandom::make(3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r->weightedPick({0, 0, 5}), 2);
    const double seed = r->internalSeed;
    EXPECT_EQ(r->weightedPick({}), 0);
    EXPECT_EQ(r->internalSeed, seed);

    std::vector<int> none;
    EXPECT_FALSE(r->getObject(none).has_value());
    std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // Reversed bounds 5..1 limit the pick to the indices 1..5. The values equal their indices
        // here, so all five turn up.
        auto v = r->getObject(ten, nullptr, 5, 1);
        ASSERT_TRUE(v.has_value());
        EXPECT_GE(*v, 1);
        EXPECT_LE(*v, 5);
        seen.insert(*v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // After the picks, the static helper holds the five candidates from the last call.
    EXPECT_EQ(OrbRandom::_arrayFloatHelper.size(), 5u);
}

TEST(OrbRandom, Colors) {
    auto r = OrbRandom::make(11);
    for (int i = 0; i < 100; ++i) {
        const unsigned c = static_cast<unsigned>(r->color(std::nullopt, std::nullopt, 255));
        EXPECT_EQ(c >> 24, 255u);
    }
    // Bounds: every channel inside, grey copies red.
    const int lo = static_cast<int>(0x10203040u), hi = static_cast<int>(0x20304050u);
    for (int i = 0; i < 100; ++i) {
        const unsigned c = static_cast<unsigned>(r->color(lo, hi, std::nullopt, true));
        const unsigned red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF, a = c >> 24;
        EXPECT_GE(red, 0x20u);
        EXPECT_LE(red, 0x30u);
        EXPECT_EQ(green, red);
        EXPECT_EQ(blue, red);
        EXPECT_GE(a, 0x10u);
        EXPECT_LE(a, 0x20u);
    }
}

// Four int_(0, 255) draws leave the same seed as one color() call without a fixed alpha.
TEST(OrbRandom, ColorDrawCountIsFourWithoutAlpha) {
    auto a = OrbRandom::make(5);
    auto b = OrbRandom::make(5);
    a->color();
    for (int i = 0; i < 4; ++i) b->int_(0, 255);
    EXPECT_EQ(a->internalSeed, b->internalSeed);
}

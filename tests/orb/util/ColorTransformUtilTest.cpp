/*
 * Tests OrbColorTransformUtil on a ColorTransform. Its setters fill only the offsets or only the
 * multipliers and return the object they were given, whether it is a reference or a shared_ptr.
 * Its predicates decide whether a transform changes RGB through multipliers, changes RGB through
 * offsets, or changes RGBA through offsets.
 */
#include "orb/util/OrbColorTransformUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orb::util::OrbColorTransformUtil;
using stagekit::geom::ColorTransform;

namespace {

TEST(OrbColorTransformUtil, SettersFillOneHalf) {
    ColorTransform t;
    EXPECT_EQ(&OrbColorTransformUtil::setOffsets(t, 255, 0, 0, 0), &t);
    EXPECT_DOUBLE_EQ(t.redOffset, 255.0);
    EXPECT_DOUBLE_EQ(t.greenOffset, 0.0);
    EXPECT_DOUBLE_EQ(t.redMultiplier, 1.0);  // untouched
    OrbColorTransformUtil::setMultipliers(t, 0.5, 0.25, 1, 0.75);
    EXPECT_DOUBLE_EQ(t.greenMultiplier, 0.25);
    EXPECT_DOUBLE_EQ(t.alphaMultiplier, 0.75);
    EXPECT_DOUBLE_EQ(t.redOffset, 255.0);
    auto shared = std::make_shared<ColorTransform>();
    EXPECT_EQ(OrbColorTransformUtil::setMultipliers(shared, 2, 1, 1, 1), shared);
    EXPECT_DOUBLE_EQ(shared->redMultiplier, 2);
}

// An alpha multiplier alone counts as no change, and an alpha offset counts only for the RGBA
// check. NaN never equals the identity value, so a NaN red multiplier and a NaN green offset make
// all three checks true.
TEST(OrbColorTransformUtil, WhatCountsAsAColourChange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        ColorTransform t;
        bool multipliers, rgbOffsets, rgbaOffsets;
    };
    const Case cases[] = {
        {ColorTransform(), false, false, false},
        {ColorTransform(1, 1, 1, 0.5), false, false, false},  // alpha multiplier only
        {ColorTransform(1, 1, 1, 1, 0, 0, 0, 10), false, false, true},
        {ColorTransform(1, 0.9, 1, 1), true, false, false},
        {ColorTransform(1, 1, 1, 1, 0, 0, -3, 0), false, true, true},
        {ColorTransform(nan, 1, 1, 1, 0, nan), true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrbColorTransformUtil::hasRGBMultipliers(c.t), c.multipliers);
        EXPECT_EQ(OrbColorTransformUtil::hasRGBOffsets(c.t), c.rgbOffsets);
        EXPECT_EQ(OrbColorTransformUtil::hasRGBAOffsets(c.t), c.rgbaOffsets);
    }
}

}  // namespace

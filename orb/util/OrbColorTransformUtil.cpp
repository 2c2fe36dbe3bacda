/*
 * Overwrites all four multipliers or all four offsets of a colour transform in place. Each returns
 * the same transform, so a call can be chained or used where the transform is expected.
 */
#include "orb/util/OrbColorTransformUtil.h"

namespace orb::util {

OrbColorTransformUtil::ColorTransform& OrbColorTransformUtil::setMultipliers(ColorTransform& t, double red,
                                                                             double green, double blue,
                                                                             double alpha) {
    t.redMultiplier = red;
    t.greenMultiplier = green;
    t.blueMultiplier = blue;
    t.alphaMultiplier = alpha;
    return t;
}

// The int offsets are stored as given, with no clamping.
OrbColorTransformUtil::ColorTransform& OrbColorTransformUtil::setOffsets(ColorTransform& t, int red,
                                                                         int green, int blue, int alpha) {
    t.redOffset = red;
    t.greenOffset = green;
    t.blueOffset = blue;
    t.alphaOffset = alpha;
    return t;
}

}  // namespace orb::util

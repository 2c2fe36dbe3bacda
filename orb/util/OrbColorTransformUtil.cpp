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

OrbColorTransformUtil::ColorTransform& OrbColorTransformUtil::setOffsets(ColorTransform& t, int red,
                                                                         int green, int blue, int alpha) {
    t.redOffset = red;
    t.greenOffset = green;
    t.blueOffset = blue;
    t.alphaOffset = alpha;
    return t;
}

bool OrbColorTransformUtil::hasRGBMultipliers(const ColorTransform& t) {
    return t.redMultiplier != 1.0 || t.greenMultiplier != 1.0 || t.blueMultiplier != 1.0;
}

bool OrbColorTransformUtil::hasRGBOffsets(const ColorTransform& t) {
    return t.redOffset != 0.0 || t.greenOffset != 0.0 || t.blueOffset != 0.0;
}

bool OrbColorTransformUtil::hasRGBAOffsets(const ColorTransform& t) {
    return hasRGBOffsets(t) || t.alphaOffset != 0.0;
}

}  // namespace orb::util

/*
 * Rounding to decimal places and rectangle containment tests.
 */
#include "orb/math/OrbMath.h"

#include <cmath>

namespace orb::math {

double OrbMath::roundDecimal(double value, int precision) {
    double mult = 1;
    // A precision of zero or less leaves mult at 1. For example, 1.25 at precision 1 gives
    // floor(13) / 10 = 1.3, and -1.25 gives floor(-12) / 10 = -1.2.
    for (int i = 0; i < precision; ++i) mult *= 10;
    return std::floor(mult * value + 0.5) / mult;
}

bool OrbMath::pointInCoordinates(double pointX, double pointY, double rectX, double rectY, double rectWidth,
                                 double rectHeight) {
    return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY && pointY <= rectY + rectHeight;
}

}  // namespace orb::math

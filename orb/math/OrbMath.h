#pragma once
// Numeric helpers.
namespace orb::math {

class OrbMath {
public:
    // floor(value * 10^precision + 0.5) / 10^precision: halves round upwards.
    static double roundDecimal(double value, int precision);
    // True when the point lies in the rectangle, all four edges included.
    static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY, double rectWidth,
                                   double rectHeight);
};

}  // namespace orb::math

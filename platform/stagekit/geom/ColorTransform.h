#pragma once
// A colour adjustment: each channel is multiplied, then offset (offsets in
// colour units, -255 to 255). Applied to unpremultiplied colour.
#include <cstdint>

#include "runtime/Object.h"

namespace stagekit::geom {

class ColorTransform : public runtime::Object {
public:
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm = 1, double bm = 1, double am = 1, double ro = 0, double go = 0,
                   double bo = 0, double ao = 0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    // The RGB colour that the transform sets (reading it gives the offsets;
    // writing it zeroes the multipliers and sets the offsets).
    std::uint32_t get_color() const;
    std::uint32_t set_color(std::uint32_t rgb);

    // Appends second: the result is this transform applied after second, the
    // way a parent's transform combines with its child's (child = second).
    void concat(const ColorTransform& second);

    bool isIdentity() const;
    // True when only the alpha multiplier differs from the identity.
    bool isAlphaOnly() const;
    // Applies the transform to one unpremultiplied 0xAARRGGBB colour; each
    // channel is rounded to the nearest value and clamped to 0..255.
    std::uint32_t apply(std::uint32_t argb) const;

    bool equals(const ColorTransform& o) const;
    friend bool operator==(const ColorTransform& a, const ColorTransform& b) { return a.equals(b); }
};

}  // namespace stagekit::geom

/*
 * Implements the colour transform's arithmetic. It turns channel values into clamped bytes, reads
 * and writes the colour as offsets, combines two transforms, and applies one to a packed
 * 0xAARRGGBB colour.
 */
#include "stagekit/geom/ColorTransform.h"

#include <cmath>

namespace stagekit::geom {

namespace {
// Rounds a channel to a byte: 127.5 gives 128, -3 gives 0, 300 gives 255.
inline std::uint32_t channel(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return static_cast<std::uint32_t>(v + 0.5);
}
}  // namespace

std::uint32_t ColorTransform::get_color() const {
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

std::uint32_t ColorTransform::set_color(std::uint32_t rgb) {
    // With all three multipliers at zero, every input colour maps to the offsets alone, which
    // gives a solid colour. Alpha is left as it was.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
    return rgb;
}

void ColorTransform::concat(const ColorTransform& s) {
    // The offsets are updated before the multipliers because they need this transform's old
    // multipliers. Red ×2 +10 concatenated with red ×1 +5 gives offset 10 + 2·5 = 20 and
    // multiplier 2, i.e. x → (x + 5)·2 + 10.
    redOffset += redMultiplier * s.redOffset;
    greenOffset += greenMultiplier * s.greenOffset;
    blueOffset += blueMultiplier * s.blueOffset;
    alphaOffset += alphaMultiplier * s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

bool ColorTransform::isAlphaOnly() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
           greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

std::uint32_t ColorTransform::apply(std::uint32_t argb) const {
    // Example: alpha 0x80 with alphaMultiplier 0.5 gives 64, and red 200 with redOffset 100 clamps
    // to 255.
    double a = (argb >> 24) & 0xFF, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (channel(a * alphaMultiplier + alphaOffset) << 24) |
           (channel(r * redMultiplier + redOffset) << 16) |
           (channel(g * greenMultiplier + greenOffset) << 8) | channel(b * blueMultiplier + blueOffset);
}

bool ColorTransform::equals(const ColorTransform& o) const {
    return redMultiplier == o.redMultiplier && greenMultiplier == o.greenMultiplier &&
           blueMultiplier == o.blueMultiplier && alphaMultiplier == o.alphaMultiplier &&
           redOffset == o.redOffset && greenOffset == o.greenOffset && blueOffset == o.blueOffset &&
           alphaOffset == o.alphaOffset;
}

}  // namespace stagekit::geom

#pragma once
// Helpers over the display layer's colour transform: set its multipliers or
// offsets, and ask whether it changes colour (the camera batches draws by
// these answers). Floats compare exactly: a NaN counts as a change.
#include <memory>

#include "stagekit/geom/ColorTransform.h"

namespace orb::util {

class OrbColorTransformUtil {
public:
    using ColorTransform = stagekit::geom::ColorTransform;

    static ColorTransform& setMultipliers(ColorTransform& transform, double red, double green, double blue,
                                          double alpha);
    static ColorTransform& setOffsets(ColorTransform& transform, int red, int green, int blue, int alpha);
    // Red, green or blue multiplier not exactly 1 (alpha is not looked at).
    static bool hasRGBMultipliers(const ColorTransform& t) {
        return t.redMultiplier != 1.0 || t.greenMultiplier != 1.0 || t.blueMultiplier != 1.0;
    }
    // Red, green or blue offset not exactly 0.
    static bool hasRGBOffsets(const ColorTransform& t) {
        return t.redOffset != 0.0 || t.greenOffset != 0.0 || t.blueOffset != 0.0;
    }
    // Red, green, blue or alpha offset not exactly 0.
    static bool hasRGBAOffsets(const ColorTransform& t) { return hasRGBOffsets(t) || t.alphaOffset != 0.0; }

    // The same on a shared transform, which must be given.
    static const std::shared_ptr<ColorTransform>& setMultipliers(
        const std::shared_ptr<ColorTransform>& transform, double red, double green, double blue,
        double alpha) {
        setMultipliers(*transform, red, green, blue, alpha);
        return transform;
    }
    static const std::shared_ptr<ColorTransform>& setOffsets(const std::shared_ptr<ColorTransform>& transform,
                                                             int red, int green, int blue, int alpha) {
        setOffsets(*transform, red, green, blue, alpha);
        return transform;
    }
};

}  // namespace orb::util

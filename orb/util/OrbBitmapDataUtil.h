#pragma once
// Builds a sprite sheet of pre-rotated copies of an image: a grid of square
// cells, row by row from the top, each row from the left, the copy in cell i
// turned by i × 360 / rotations degrees about the cell's centre. Every cell
// of the grid is drawn, so cells beyond the count continue past 360 degrees.
#include <memory>

#include "orb/math/OrbMatrix.h"

namespace stagekit::display {
class BitmapData;
}

namespace orb::util {

class OrbBitmapDataUtil {
public:
    OrbBitmapDataUtil() = delete;

    // The matrix reused by every call.
    static math::OrbMatrix matrix;

    // Cells are as large as the brush's larger side (× 1.5 with autoBuffer);
    // the grid has floor(√rotations) rows. Fewer than 1 rotation is refused
    // (runtime::Exception).
    static std::shared_ptr<stagekit::display::BitmapData> generateRotations(
        const stagekit::display::BitmapData& brush, int rotations = 16, bool antiAliasing = false,
        bool autoBuffer = false);
};

}  // namespace orb::util

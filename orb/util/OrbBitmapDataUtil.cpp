/*
 * Computes a square grid big enough for the requested number of copies. It draws the brush into
 * each cell through one shared matrix, advancing the angle by a fixed step per cell.
 */
#include "orb/util/OrbBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "stagekit/display/BitmapData.h"

namespace orb::util {

math::OrbMatrix OrbBitmapDataUtil::matrix;

std::shared_ptr<stagekit::display::BitmapData> OrbBitmapDataUtil::generateRotations(
    const stagekit::display::BitmapData& brush, int rotations, bool antiAliasing, bool autoBuffer) {
    if (rotations < 1)
        throw runtime::Exception("OrbBitmapDataUtil.generateRotations: rotations must be at least 1");
    int size = std::max(brush.get_width(), brush.get_height());
    // The margin leaves room for corners that swing out when the brush turns; a 40 x 20 brush gets
    // 60-pixel cells.
    if (autoBuffer) size = runtime::toInt(size * 1.5);
    const int rows = runtime::toInt(std::sqrt(static_cast<double>(rotations)));
    // For 10 rotations: 3 rows and ceil(10 / 3) = 4 columns make 12 cells, and the last two are
    // drawn at 360 and 396 degrees.
    const int columns = runtime::toInt(std::ceil(static_cast<double>(rotations) / rows));
    auto result = std::make_shared<stagekit::display::BitmapData>(columns * size, rows * size, true, 0);
    const int halfWidth = runtime::toInt(brush.get_width() * 0.5);
    const int halfHeight = runtime::toInt(brush.get_height() * 0.5);
    const int centre = runtime::toInt(size * 0.5);
    double angle = 0;
    const double step = 360.0 / rotations;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            matrix.identity();
            // Moves the brush centre to the origin, turns it about that point, then moves it to
            // the cell centre.
            matrix.translate(-halfWidth, -halfHeight);
            matrix.rotate(angle * std::numbers::pi / 180);
            matrix.translate(centre + column * size, centre + row * size);
            result->draw(brush, matrix, std::nullopt, {}, std::nullopt, antiAliasing);
            angle += step;
        }
    }
    return result;
}

}  // namespace orb::util

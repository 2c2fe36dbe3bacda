#pragma once
// Linear gradients from a list of colours: the description for a vector
// gradient fill, a bitmap filled with the gradient, and a gradient copied onto
// an existing bitmap. A chunk size above 1 draws the gradient in horizontal
// bands of that many rows (a stepped, low-resolution look): the gradient is
// rendered at 1 / chunk of the height and stretched, and the rows left at the
// bottom take the last colour. Rotation is in degrees; 90 runs from the first
// colour at the top to the last at the bottom, 0 from left to right.
#include <memory>
#include <vector>

#include "stagekit/geom/Matrix.h"

namespace stagekit::display {
class BitmapData;
}

namespace orb {
class OrbSprite;
}

namespace orb::util {

// A gradient fill's box, the position (0..255) of each colour along it and
// each colour's alpha as a fraction.
struct OrbGradientMatrix {
    stagekit::geom::Matrix matrix;
    std::vector<int> ratio;
    std::vector<double> alpha;
};

class OrbGradient {
public:
    OrbGradient() = delete;
    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;

    // Every operation refuses a chunk size below 1 (runtime::Exception);
    // negative sizes count as 0.
    static OrbGradientMatrix createGradientMatrix(int width, int height, const std::vector<int>& colors,
                                                  int chunkSize = 1, int rotation = 90);
    // A new transparent bitmap of width × height (0 counts as 1) filled with the gradient.
    static BitmapRef createGradientBitmapData(int width, int height, const std::vector<int>& colors,
                                              int chunkSize = 1, int rotation = 90, bool interpolate = true);
    // A new sprite at (0, 0) showing a new gradient bitmap of these arguments.
    static std::shared_ptr<OrbSprite> createGradientOrbSprite(int width, int height,
                                                              const std::vector<int>& colors,
                                                              int chunkSize = 1, int rotation = 90,
                                                              bool interpolate = true);
    // Copies a gradient of width × height (cut to the destination's size)
    // onto dest at (destX, destY), merging alpha; returns dest.
    static BitmapRef overlayGradientOnBitmapData(const BitmapRef& dest, int width, int height,
                                                 const std::vector<int>& colors, int destX = 0, int destY = 0,
                                                 int chunkSize = 1, int rotation = 90,
                                                 bool interpolate = true);
};

}  // namespace orb::util

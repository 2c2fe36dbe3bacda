#pragma once
// The cairo context behind a Painter, for drawing code inside native/ (glyph
// painting). Includes cairo's header: never include it above native/.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "native/cairo/Canvas.h"
#include "native/cairo/Painter.h"

namespace native::cairo {

struct Painter::Impl {
    Impl(std::uint32_t* pixels, int width, int height, int stride) : canvas(pixels, width, height, stride) {}
    Canvas canvas;
    // The surface of the last image source, kept while the next image is the
    // same buffer (batches draw many quads of one bitmap).
    std::unique_ptr<SourceSurface> image;
    const std::uint32_t* imagePixels = nullptr;
    int imageWidth = 0, imageHeight = 0;

    // What is known of the clip, in cairo's fixed point (1/256 of a device
    // pixel): nothing clipped, one box, or a shape not followed here.
    struct Clip {
        enum class Kind { None, Box, Other } kind = Kind::None;
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    Clip clip;
    std::vector<Clip> savedClips;
    // The path since it was last used or cleared, when it is one rectangle
    // drawn under an axis-aligned transformation: its box, as cairo holds it.
    int pathRectangles = 0;
    bool pathOther = false;
    std::int32_t pathX1 = 0, pathY1 = 0, pathX2 = 0, pathY2 = 0;
    void clearPath() {
        pathRectangles = 0;
        pathOther = false;
    }
};

// cairo's conversion of a device coordinate to its fixed point (24.8,
// rounded to nearest, ties to even).
inline std::int32_t cairoFixed(double d) {
    union {
        double d;
        std::int64_t i;
    } u;
    u.d = d + 26388279066624.0;  // 1.5 * 2^44: the fraction lands in the low 8 bits
    return static_cast<std::int32_t>(u.i);
}

inline cairo_t* contextOf(Painter& p) { return p.impl().canvas.cr(); }

}  // namespace native::cairo

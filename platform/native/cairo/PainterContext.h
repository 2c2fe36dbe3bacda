#pragma once
// The cairo context behind a Painter, for drawing code inside native/ (glyph
// painting). Includes cairo's header: never include it above native/.
#include <cairo.h>

#include <memory>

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
};

inline cairo_t* contextOf(Painter& p) { return p.impl().canvas.cr(); }

}  // namespace native::cairo

/*
 * Wraps a caller's pixel buffer as a cairo ARGB32 image surface with a drawing context (Canvas),
 * or as a surface cairo only reads from (SourceSurface). A missing buffer or a non-positive size
 * is replaced by a one-pixel static buffer, so cairo always gets a real surface. Canvas flushes
 * the surface on destruction so the buffer holds all drawing.
 */
#include "native/cairo/Canvas.h"

namespace native::cairo {

Canvas::Canvas(std::uint32_t* pixels, int width, int height, int stride) {
    static std::uint32_t dummy = 0;
    if (!pixels || width <= 0 || height <= 0) {
        pixels = &dummy;
        width = height = 1;
        stride = 4;
    }
    // A non-positive stride means tightly packed rows; width 10 gives 40 bytes.
    if (stride <= 0) stride = width * 4;
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) {
        cairo_surface_flush(surface_);
        cairo_surface_destroy(surface_);
    }
}

void Canvas::flush() { cairo_surface_flush(surface_); }

SourceSurface::SourceSurface(const std::uint32_t* pixels, int width, int height) {
    static std::uint32_t dummy = 0;
    if (!pixels || width <= 0 || height <= 0) {
        pixels = &dummy;
        width = height = 1;
    }
    // cairo only reads a source surface.
    surface_ = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels)), CAIRO_FORMAT_ARGB32, width,
        height, width * 4);
}

SourceSurface::~SourceSurface() {
    if (surface_) cairo_surface_destroy(surface_);
}

}  // namespace native::cairo

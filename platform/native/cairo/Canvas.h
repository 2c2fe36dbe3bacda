#pragma once
// A cairo context over a caller's buffer of premultiplied ARGB32 pixels
// (rows of width × 4 bytes). Only platform .cpp files include this header.
#include <cairo.h>

#include <cstdint>

namespace native::cairo {

class Canvas {
public:
    // stride in bytes; 0 means width * 4.
    Canvas(std::uint32_t* pixels, int width, int height, int stride = 0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    // Finishes pending drawing so the buffer holds the result.
    void flush();

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// A cairo surface reading a buffer in place (the buffer must outlive it).
class SourceSurface {
public:
    SourceSurface(const std::uint32_t* pixels, int width, int height);
    ~SourceSurface();
    SourceSurface(const SourceSurface&) = delete;
    SourceSurface& operator=(const SourceSurface&) = delete;
    cairo_surface_t* get() const { return surface_; }

private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace native::cairo

#pragma once
// A decoded picture: width, height and premultiplied ARGB32 pixels
// (0xAARRGGBB in native byte order, rows top to bottom, stride = width * 4),
// the layout that the display layer's bitmaps and cairo use.
//
// Images decode PNG data (fromBytes, fromFile) and need no window: they are
// made before any window or GL context exists. A failed decode gives no image
// (null from fromBytes, false from loadBytes), never an exception.
//
// Asset classes derive from Image, read their embedded resource and decode it
// into themselves with loadBytes().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace hostkit::graphics {

class Image : public runtime::Object {
public:
    // An empty image (0 x 0).
    Image() = default;
    // A width x height image filled with one colour, given unpremultiplied as
    // 0xAARRGGBB (default: transparent black).
    Image(int width, int height, std::uint32_t argb = 0);

    static std::shared_ptr<Image> fromBytes(std::span<const std::uint8_t> bytes);
    // Reads a regular file of at most kMaxFileBytes; null when it cannot be
    // read or decoded.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
    static std::shared_ptr<Image> fromFile(const std::string& path);
    // Decodes into this image, replacing its content; on failure the image is
    // left as it was and false is returned (the reason in lastError()).
    bool loadBytes(std::span<const std::uint8_t> bytes);
    // Decodes the embedded resource of that name (runtime::Resources).
    bool loadResource(std::string_view name);
    const std::string& lastError() const { return error_; }

    int get_width() const { return width_; }
    int get_height() const { return height_; }
    // True when the source had an alpha channel or transparency.
    bool get_transparent() const { return transparent_; }
    int stride() const { return width_ * 4; }

    // Premultiplied pixels, width * height values.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::vector<std::uint32_t>& pixels() { return pixels_; }

    // Unpremultiplied 0xAARRGGBB of one pixel; 0 outside the image.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);

    // PNG bytes of the image ("png" is the only format); empty on failure.
    std::vector<std::uint8_t> encode(const std::string& format = "png") const;

private:
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    std::vector<std::uint32_t> pixels_;
    std::string error_;
};

}  // namespace hostkit::graphics

/*
 * Stores pixels premultiplied. The colour constructor and setPixel32 premultiply on the way in,
 * getPixel32 unpremultiplies on the way out, and PNG decoding and encoding go through
 * native::image::Png. The factories make a fresh image and return null on any failure, including
 * an exception from reading the file.
 */
#include "hostkit/graphics/Image.h"

#include <algorithm>

#include "native/image/Png.h"
#include "runtime/Exception.h"
#include "runtime/File.h"
#include "runtime/Registration.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"

namespace hostkit::graphics {

namespace {

// Scales each channel by alpha/255, rounding: 0x80FF4000 (alpha 128) gives red (255*128+127)/255 =
// 128 and green (64*128+127)/255 = 32, so 0x80802000.
std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}

// Inverts premultiply with rounding, clamped to 255: 0x80802000 gives red (128*255+64)/128 = 255
// and green (32*255+64)/128 = 64, so 0x80FF4000 again.
std::uint32_t unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

}  // namespace

RUNTIME_REGISTRATION(hostkit_graphics_Image) {
    runtime::Type::define<Image>("hostkit.graphics.Image").factory([] { return std::make_shared<Image>(); });
}

// A size that is not positive or exceeds Png::kMaxPixels leaves the image empty (0 x 0). The
// product is taken in 64 bits so it cannot overflow.
Image::Image(int width, int height, std::uint32_t argb) {
    if (width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) > native::image::Png::kMaxPixels)
        return;
    width_ = width;
    height_ = height;
    pixels_.assign(std::size_t(width) * height, premultiply(argb));
}

std::shared_ptr<Image> Image::fromBytes(std::span<const std::uint8_t> bytes) {
    auto image = std::make_shared<Image>();
    if (!image->loadBytes(bytes)) return nullptr;
    return image;
}

std::shared_ptr<Image> Image::fromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = runtime::File::readBytes(path, kMaxFileBytes);
    } catch (const runtime::Exception&) {
        return nullptr;
    }
    return fromBytes(bytes);
}

bool Image::loadBytes(std::span<const std::uint8_t> bytes) {
    native::image::Png::Decoded d;
    if (!native::image::Png::decode(bytes, d, error_)) return false;
    // Cleared only after success, so lastError() never reports an earlier failure.
    error_.clear();
    width_ = d.width;
    height_ = d.height;
    transparent_ = d.hasAlpha;
    pixels_ = std::move(d.pixels);
    return true;
}

bool Image::loadResource(std::string_view name) {
    auto bytes = runtime::Resources::get(name);
    if (!bytes) {
        error_ = "no resource named " + std::string(name);
        return false;
    }
    return loadBytes(*bytes);
}

std::uint32_t Image::getPixel32(int x, int y) const {
    // Reads outside the image give 0 and writes there are ignored.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(pixels_[std::size_t(y) * width_ + x]);
}

void Image::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[std::size_t(y) * width_ + x] = premultiply(argb);
}

std::vector<std::uint8_t> Image::encode(const std::string& format) const {
    if (format != "png" || pixels_.empty()) return {};
    return native::image::Png::encode(pixels_.data(), width_, height_, stride(), transparent_);
}

}  // namespace hostkit::graphics

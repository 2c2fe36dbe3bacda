#include "native/image/Png.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace native::image::Png {

namespace {

inline std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (a == 255) return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    if (a == 0) return 0;
    auto mul = [a](std::uint8_t c) { return std::uint32_t((c * a + 127) / 255); };
    return (std::uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

inline void unpremultiply(std::uint32_t p, std::uint8_t* rgba) {
    std::uint32_t a = p >> 24;
    std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (a == 0) {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    if (a != 255) {
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
    }
    rgba[0] = std::uint8_t(r);
    rgba[1] = std::uint8_t(g);
    rgba[2] = std::uint8_t(b);
    rgba[3] = std::uint8_t(a);
}

}  // namespace

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool decode(std::span<const std::uint8_t> bytes, Decoded& out, std::string& error) {
    out = Decoded();
    if (!isPng(bytes)) {
        error = "not PNG data";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message[0] ? image.message : "unreadable PNG header";
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || std::uint64_t(image.width) * image.height > kMaxPixels) {
        error = "image size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " is out of range";
        png_image_free(&image);
        return false;
    }
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Straight RGBA in memory order; palette entries with transparency come
    // out with their alpha, so transparent entries are transparent pixels.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "damaged PNG data";
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels.resize(std::size_t(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        out.pixels[i] = premultiply(p[0], p[1], p[2], p[3]);
    }
    png_image_free(&image);
    return true;
}

std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height, int stride, bool alpha) {
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return {};
    const int channels = alpha ? 4 : 3;
    std::vector<std::uint8_t> raw(std::size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint8_t px[4];
            unpremultiply(row[x], px);
            std::uint8_t* d = &raw[(std::size_t(y) * width + x) * channels];
            std::memcpy(d, px, channels);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr) || size == 0) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    out.resize(size);
    png_image_free(&image);
    return out;
}

}  // namespace native::image::Png

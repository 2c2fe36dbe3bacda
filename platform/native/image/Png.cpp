#include "native/image/Png.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace native::image::Png {

namespace {

// A straight 0xAARRGGBB pixel premultiplied, each channel rounded to nearest:
// (c·a + 127) / 255, the division done as a multiply and shift that is exact
// over the whole range (so alpha 255 keeps every channel and alpha 0 gives
// 0). Without branches the loop over an image runs vectorised.
inline std::uint32_t premultiplied(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    auto mul = [a](std::uint32_t c) { return ((c * a + 127) * 0x8081u) >> 23; };
    return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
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
    const std::string size =
        "image size " + std::to_string(image.width) + " x " + std::to_string(image.height);
    if (image.width == 0 || image.height == 0) {
        error = size + " is out of range";
        png_image_free(&image);
        return false;
    }
    if (const std::uint64_t bytes = std::uint64_t(image.width) * image.height * 4; bytes > kMaxDecodedBytes) {
        error = size + " needs " + std::to_string(bytes) + " bytes of pixels, more than the " +
                std::to_string(kMaxDecodedBytes) + " allowed";
        png_image_free(&image);
        return false;
    }
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Straight colour with alpha, laid out so that each pixel's four bytes
    // read as one 0xAARRGGBB word in this machine's byte order: libpng writes
    // the final buffer itself, which is then premultiplied where it lies.
    // Palette entries with transparency come out with their alpha, so
    // transparent entries are transparent pixels.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    static_assert(sizeof(std::uint32_t) == 4);
    std::vector<std::uint32_t> pixels(std::size_t(image.width) * image.height);
    if (PNG_IMAGE_SIZE(image) != pixels.size() * sizeof(std::uint32_t) ||
        !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "damaged PNG data";
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    if (out.hasAlpha)
        for (std::uint32_t& p : pixels) p = premultiplied(p);
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels = std::move(pixels);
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

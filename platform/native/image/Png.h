#pragma once
// PNG in and out. Pixels are premultiplied ARGB32: one 32-bit value per pixel,
// 0xAARRGGBB in native byte order (cairo's ARGB32), rows top to bottom.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace native::image::Png {

struct Decoded {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the file has an alpha channel or transparency chunk
    std::vector<std::uint32_t> pixels;
};

// Images made with more pixels than this are refused rather than allocated.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26;
// A decoded image takes width * height * 4 bytes, and may take at most this
// many, the bound of an image file itself: the header decides, before any
// pixel memory is taken, so a small file cannot ask for gigabytes.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(64) << 20;

// True when the bytes start with the PNG signature.
bool isPng(std::span<const std::uint8_t> bytes);
// Decodes any PNG (grey, palette with or without transparency, RGB, RGBA;
// 1 to 16 bits) into premultiplied ARGB32. False with a reason in `error` when
// the data is not a PNG, is damaged, or declares more than kMaxDecodedBytes
// of pixels.
bool decode(std::span<const std::uint8_t> bytes, Decoded& out, std::string& error);
// Encodes premultiplied ARGB32 pixels (stride in bytes) as an 8-bit RGBA PNG
// (RGB when `alpha` is false). Empty on failure.
std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height, int stride,
                                 bool alpha = true);

}  // namespace native::image::Png

#pragma once
// Operations on premultiplied ARGB32 pixels (the stored layout of bitmaps).
#include <cstdint>

namespace native::cairo {

// A colour transform as multipliers and offsets; offsets in colour units (-255..255).
struct ColorOps {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ro = 0, go = 0, bo = 0, ao = 0;
};

// Applies ct to n premultiplied pixels from src into dst, in unpremultiplied
// space: each channel times its multiplier plus its offset, clamped; a pixel
// with alpha 0 stays transparent whatever the offsets. dst may equal src.
void transformPixels(const std::uint32_t* src, std::uint32_t* dst, int n, const ColorOps& ct);

}  // namespace native::cairo

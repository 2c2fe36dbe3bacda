#pragma once
// The sprite sheet every bunnymark path draws: 64 × 64 pixels holding 16
// frames of 16 × 16 (four rows of four), each a disc of its own colour on a
// transparent ground, so blending does real work. Premultiplied 0xAARRGGBB.
#include <cstdint>
#include <vector>

namespace benchscene {

constexpr int kSheetSide = 64;
constexpr int kFrameSide = 16;
constexpr int kFrames = 16;

inline std::vector<std::uint32_t> bunnySheetPixels() {
    std::vector<std::uint32_t> pixels(kSheetSide * kSheetSide, 0);
    for (int y = 0; y < kSheetSide; ++y)
        for (int x = 0; x < kSheetSide; ++x) {
            const int dx = x % kFrameSide - 8, dy = y % kFrameSide - 8;
            if (dx * dx + dy * dy >= 49) continue;
            const auto frame = static_cast<std::uint32_t>((y / kFrameSide) * 4 + x / kFrameSide);
            pixels[y * kSheetSide + x] = 0xFF000000u | (0x40u + frame * 12) << 16 |
                                         static_cast<std::uint32_t>(x * 3) << 8 |
                                         static_cast<std::uint32_t>(y * 3);
        }
    return pixels;
}

}  // namespace benchscene

#pragma once
// Comparisons of 0xAARRGGBB pixels for tests that read a picture back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace orbtest {

// Which channels channelDiff compares: the colour alone, or alpha as well
// (for pixels of a bitmap, or of a picture whose alpha the test holds to).
enum class Channels { rgb, argb };

// The largest difference between the red, green and blue channels of two
// pixels, and between their alpha channels with Channels::argb.
inline int channelDiff(std::uint32_t a, std::uint32_t b, Channels which = Channels::rgb) {
    int d = 0;
    for (int shift : {0, 8, 16, 24}) {
        if (shift == 24 && which == Channels::rgb) break;
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return d;
}

// The colour (0xAARRGGBB) drawn over an opaque RGB background, rounded.
inline std::uint32_t over(std::uint32_t argb, std::uint32_t rgb) {
    const double a = (argb >> 24) / 255.0;
    std::uint32_t out = 0;
    for (int s : {0, 8, 16}) {
        const double c = ((argb >> s) & 0xFF) * a + ((rgb >> s) & 0xFF) * (1 - a);
        out |= static_cast<std::uint32_t>(c + 0.5) << s;
    }
    return out;
}

// How many pixels of the picture inside the object's box (x, y,
// get_width(), get_height(), clipped to the picture) are within `tolerance`
// of the colour. The picture gives width, height and at(x, y).
template <class Picture, class Object>
int pixelsLike(const Picture& picture, Object& o, std::uint32_t color, int tolerance = 12) {
    int n = 0;
    const int x0 = static_cast<int>(o.x), y0 = static_cast<int>(o.y);
    const int x1 = std::min(picture.width, x0 + static_cast<int>(o.get_width()));
    const int y1 = std::min(picture.height, y0 + static_cast<int>(o.get_height()));
    for (int y = std::max(0, y0); y < y1; ++y)
        for (int x = std::max(0, x0); x < x1; ++x)
            if (channelDiff(picture.at(x, y), color) <= tolerance) ++n;
    return n;
}

}  // namespace orbtest

/*
 * Converts each premultiplied ARGB pixel to straight colour and applies the multipliers and
 * offsets to every channel, clamping each to 0..1. It then premultiplies by the new alpha and
 * rounds back to bytes.
 */
#include "native/cairo/PixelOps.h"

#include <cmath>

namespace native::cairo {

namespace {
inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

void transformPixels(const std::uint32_t* src, std::uint32_t* dst, int n, const ColorOps& ct) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = src[i];
        std::uint32_t pa = p >> 24;
        if (pa == 0) {
            dst[i] = 0;
            continue;
        }
        double a = pa / 255.0;
        double r = ((p >> 16) & 0xFF) / 255.0 / a, g = ((p >> 8) & 0xFF) / 255.0 / a,
               b = (p & 0xFF) / 255.0 / a;
        double ca = clamp01(a * ct.am + ct.ao / 255.0);
        // Written as !(ca > 0) so that a NaN alpha, which clamp01 passes through, gives a
        // transparent pixel, the same as zero does.
        if (!(ca > 0)) {
            dst[i] = 0;
            continue;
        }
        double cr = clamp01(r * ct.rm + ct.ro / 255.0), cg = clamp01(g * ct.gm + ct.go / 255.0),
               cb = clamp01(b * ct.bm + ct.bo / 255.0);
        auto q = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255.0)); };
        // Example: straight red 1.0 with a new alpha of 0.5 gives lround(127.5) = 128 in the red
        // byte and 128 in the alpha byte.
        dst[i] = (q(ca) << 24) | (q(cr * ca) << 16) | (q(cg * ca) << 8) | q(cb * ca);
    }
}

}  // namespace native::cairo

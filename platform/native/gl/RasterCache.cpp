/*
 * Keeps one CPU raster per object, painted through the caller's callback at the scale the world
 * transform shows it at. The raster is repainted only when the version or bounds change, or a
 * scale differs by more than 1%. Each raster has a texture id with bit 62 set and a version that
 * rises on every repaint. endFrame drops entries left unused too long and reports their ids.
 */
#include "native/gl/RasterCache.h"

#include <algorithm>
#include <cmath>

namespace native::gl {

namespace {

// Texture ids of rasters live apart from bitmap ids.
constexpr std::uint64_t kRasterIdBit = std::uint64_t(1) << 62;

// Relative test: 2.0 and 2.015 match (0.015 <= 0.02015), but 2.0 and 2.03 do not.
bool near(double a, double b) { return std::fabs(a - b) <= 0.01 * std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

const RasterCache::Raster* RasterCache::get(std::uint64_t object, std::uint64_t version, const Rect& bounds,
                                            const Affine& world, const Painter& paint) {
    // Empty, negative or NaN bounds give no raster.
    if (!(bounds.width > 0) || !(bounds.height > 0)) return nullptr;
    // The scale the content is shown at on each of its axes.
    double sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return nullptr;
    double limit = kMaxSide - 2;
    // Caps the scale so each side, with its two margin pixels, fits kMaxSide. A 100-wide bounds at
    // scale 50 would need 5000 pixels; sx drops to limit / 100.
    sx = std::min(sx, limit / bounds.width);
    sy = std::min(sy, limit / bounds.height);

    // operator[] makes an empty entry on first use. Its empty pixels force a paint below.
    Entry& e = entries_[object];
    e.lastUsed = frame_;
    bool same = !e.pixels.empty() && e.version == version && near(e.scaleX, sx) && near(e.scaleY, sy) &&
                e.bounds.x == bounds.x && e.bounds.y == bounds.y && e.bounds.width == bounds.width &&
                e.bounds.height == bounds.height;
    if (same) return &e.raster;

    // One pixel of margin on each side keeps antialiased edges whole.
    int w = std::max(1, static_cast<int>(std::ceil(bounds.width * sx)) + 2);
    int h = std::max(1, static_cast<int>(std::ceil(bounds.height * sy)) + 2);
    e.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    // Maps local x to (x - bounds.x)·sx + 1, so bounds.x lands on pixel 1, just after the margin.
    Affine toPixels{sx, 0, 0, sy, 1 - bounds.x * sx, 1 - bounds.y * sy};
    if (paint) paint(e.pixels.data(), w, h, w * 4, toPixels);
    ++paints_;

    e.version = version;
    e.scaleX = sx;
    e.scaleY = sy;
    e.bounds = bounds;
    // The id is assigned once per entry and kept across repaints; only the version rises with each
    // repaint.
    if (e.raster.source.id == 0) e.raster.source.id = kRasterIdBit | nextTexture_++;
    e.raster.source.version += 1;
    e.raster.source.width = w;
    e.raster.source.height = h;
    e.raster.source.stride = w * 4;
    e.raster.source.pixels = e.pixels.data();
    // Inverse of toPixels: pixel 1 maps back to bounds.x, and pixel 0 maps to bounds.x - 1/sx.
    e.raster.toLocal = {1 / sx, 0, 0, 1 / sy, bounds.x - 1 / sx, bounds.y - 1 / sy};
    return &e.raster;
}

void RasterCache::release(std::uint64_t object) { entries_.erase(object); }

void RasterCache::endFrame(std::vector<std::uint64_t>& droppedTextures, std::uint64_t idleFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry used during the frame just ended has a difference of 1 here. It therefore
        // survives when idleFrames is 1 or more, and is dropped when idleFrames is 0.
        if (frame_ - it->second.lastUsed > idleFrames) {
            if (it->second.raster.source.id) droppedTextures.push_back(it->second.raster.source.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace native::gl

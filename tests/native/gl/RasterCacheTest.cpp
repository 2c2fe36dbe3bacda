/*
 * Drives RasterCache::get with a painter that counts its calls and marks the buffer pixel under
 * local point (12, 7). The first test checks the raster's size, when get repaints, that the
 * texture keeps its id and bumps its version, that toLocal maps buffer pixels back to content
 * coordinates, and that empty content yields nullptr. The second checks that huge content stays
 * within kMaxSide and that endFrame drops idle rasters.
 */
#include <gtest/gtest.h>

#include "native/gl/RasterCache.h"

using native::gl::Affine;
using native::gl::RasterCache;
using native::gl::Rect;

namespace {
// Paints a pixel at the buffer position of local point (12, 7).
RasterCache::Painter marker(int& calls) {
    // Captures calls by reference, so the counter must outlive the painter; stride is in bytes,
    // hence the division by 4 to index 32-bit pixels.
    return [&calls](std::uint32_t* px, int w, int h, int stride, const Affine& toPixels) {
        ++calls;
        int x = static_cast<int>(toPixels.mapX(12, 7)), y = static_cast<int>(toPixels.mapY(12, 7));
        ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
        px[y * (stride / 4) + x] = 0xFFFFFFFF;
    };
}
}  // namespace

TEST(RasterCache, PaintsOnceUntilContentOrScaleChanges) {
    RasterCache cache;
    int calls = 0;
    Rect bounds{10, 5, 20, 10};
    Affine world{2, 0, 0, 2, 100, 100};
    auto* r = cache.get(1, 1, bounds, world, marker(calls));
    ASSERT_NE(r, nullptr);
    // Bounds of 20 × 10 at scale 2 cover 40 × 20 pixels; the raster is two pixels larger in each
    // direction.
    EXPECT_EQ(r->source.width, 42);
    EXPECT_EQ(r->source.height, 22);
    EXPECT_TRUE(r->source.valid());
    auto id = r->source.id;
    auto version = r->source.version;

    world.tx = 300;  // moving does not repaint
    cache.get(1, 1, bounds, world, marker(calls));
    EXPECT_EQ(calls, 1);

    cache.get(1, 2, bounds, world, marker(calls));  // content changed
    world.a = world.d = 3;                          // shown larger
    r = cache.get(1, 2, bounds, world, marker(calls));
    // The version-2 call repaints for new content and the scale-3 call for the new scale, so three
    // paints in all.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(r->source.id, id);
    EXPECT_GT(r->source.version, version);

    // The buffer maps back onto the content: the marker lands on (12, 7).
    int mx = -1, my = -1;
    for (int y = 0; y < r->source.height; ++y)
        for (int x = 0; x < r->source.width; ++x)
            if (r->source.pixels[y * r->source.width + x]) mx = x, my = y;
    // At scale 3 one buffer pixel spans a third of a local unit, so the marker can only be located
    // to within 1/3.
    EXPECT_NEAR(r->toLocal.mapX(mx, my), 12, 1.0 / 3 + 1e-9);
    EXPECT_NEAR(r->toLocal.mapY(mx, my), 7, 1.0 / 3 + 1e-9);

    EXPECT_EQ(cache.get(2, 1, Rect{0, 0, 0, 5}, world, marker(calls)), nullptr);  // empty
}

TEST(RasterCache, HugeContentIsCappedAndIdleRastersDropped) {
    RasterCache cache;
    int calls = 0;
    auto* r = cache.get(1, 1, Rect{0, 0, 100000, 10}, Affine{}, marker(calls));
    ASSERT_NE(r, nullptr);
    EXPECT_LE(r->source.width, RasterCache::kMaxSide);
    std::vector<std::uint64_t> dropped;
    // With 3 passed each time, five frames without a get leave the raster idle long enough to be
    // dropped, and dropped gets one entry for it.
    for (int i = 0; i < 5; ++i) cache.endFrame(dropped, 3);
    EXPECT_EQ(cache.size(), 0u);
    ASSERT_EQ(dropped.size(), 1u);
}

/*
 * Tests planTiles, which cuts a bitmap of the given width and height into TileRects no larger than
 * the given limit. A bitmap that fits becomes one tile and an empty one none. Larger ones become
 * tiles whose owned areas cover every pixel exactly once. Each tile stores its owned area plus a
 * one-pixel border on any side away from the bitmap's origin.
 */
#include <gtest/gtest.h>

#include <vector>

#include "native/gl/TextureCache.h"

using native::gl::planTiles;
using native::gl::TileRect;

TEST(Tiles, BitmapThatFitsIsOneTile) {
    auto t = planTiles(519, 12824, 16384);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].x, 0);
    EXPECT_EQ(t[0].width, 519);
    EXPECT_EQ(t[0].height, 12824);
    EXPECT_EQ(t[0].ownHeight, 12824);
}

TEST(Tiles, NothingForAnEmptyBitmap) { EXPECT_TRUE(planTiles(0, 10, 64).empty()); }

// Every pixel is owned by exactly one tile; each tile stores what it owns plus
// a one-pixel border towards its neighbours and never exceeds the limit.
TEST(Tiles, TallSheetSplitsIntoOwnedBandsWithBorders) {
    struct Case {
        int w, h, max;
    };
    for (Case c : {Case{519, 12824, 4096}, Case{519, 12824, 8192}, Case{300, 100, 64}, Case{64, 65, 64}}) {
        auto tiles = planTiles(c.w, c.h, c.max);
        std::vector<int> owners(static_cast<std::size_t>(c.w) * c.h, 0);
        for (const TileRect& t : tiles) {
            EXPECT_LE(t.width, c.max);
            EXPECT_LE(t.height, c.max);
            EXPECT_LE(t.x, t.ownX);
            EXPECT_GE(t.x + t.width, t.ownX + t.ownWidth);
            // The stored area reaches one pixel before the owned area, except for a tile that
            // starts at the bitmap's edge.
            EXPECT_EQ(t.ownX - t.x, t.ownX > 0 ? 1 : 0);
            EXPECT_EQ(t.ownY - t.y, t.ownY > 0 ? 1 : 0);
            for (int y = t.ownY; y < t.ownY + t.ownHeight; ++y)
                for (int x = t.ownX; x < t.ownX + t.ownWidth; ++x)
                    ++owners[static_cast<std::size_t>(y) * c.w + x];
        }
        for (int n : owners) ASSERT_EQ(n, 1) << c.w << "x" << c.h << " max " << c.max;
    }
    // Two border rows leave 4094 owned rows per band: 3 × 4094 = 12282 falls short of 12824, so a
    // fourth band is needed.
    EXPECT_EQ(planTiles(519, 12824, 4096).size(), 4u);  // bands of 4094 rows
}

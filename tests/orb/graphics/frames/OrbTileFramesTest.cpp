/*
 * Tests for OrbTileFrames. It cuts a graphic, or a region of it, into a row-major grid of tile
 * frames with optional spacing, and hands back an existing tile collection when size, region and
 * spacing match. The table cases check column and row counts and one probe frame's rectangle.
 * Other tests cover sharing, fractional sizes stored floored, equals pooling the weak arguments it
 * compared, and destroy returning the settings to the pool. The last test covers the refusal of
 * tiles whose step takes no room.
 */
#include "orb/graphics/frames/OrbTileFrames.h"

#include <gtest/gtest.h>

#include "orb/graphics/frames/OrbFrame.h"
#include "runtime/Exception.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::graphics::frames::OrbTileFrames;
using orb::math::OrbPoint;
using orb::math::OrbRect;

namespace {

class OrbTileFramesTest : public GraphicsFixture {};

TEST_F(OrbTileFramesTest, GridsWithSpacingAndRegions) {
    struct Case {
        int gw, gh;
        double tw, th;
        double rx, ry, rw, rh;  // rw < 0: no region
        double sx, sy;          // sx < 0: no spacing
        int cols, rows;
        int probe;      // frame index checked
        double px, py;  // its position
        double pw, ph;  // its size
    };
    // Frame p sits at row p / cols and column p % cols. In the region case, frame 3 is at (8 + 16,
    // 16 + 16) = (24, 32). With zero region sizes the region becomes 56 × 48 from (8, 16), giving
    // 3 × 3 tiles with frame 8 at (40, 48). With spacing 2, frame 3 of the 70-wide graphic is at 3
    // × 18 = 54.
    const Case cases[] = {
        {64, 32, 16, 16, 0, 0, -1, 0, -1, 0, 4, 2, 5, 16, 16, 16, 16},
        {64, 32, 20, 16, 0, 0, -1, 0, -1, 0, 3, 2, 2, 40, 0, 20, 16},     // 4 pixels left over
        {70, 16, 16, 16, 0, 0, -1, 0, 2, 0, 4, 1, 3, 54, 0, 16, 16},      // (70 + 2) / 18
        {64, 64, 16, 16, 8, 16, 32, 32, -1, 0, 2, 2, 3, 24, 32, 16, 16},  // a region
        {64, 64, 16, 16, 8, 16, 0, 0, -1, 0, 3, 3, 8, 40, 48, 16, 16},    // zero sizes reach the edge
        {64, 32, 0, 16, 0, 0, -1, 0, -1, 0, 1, 2, 1, 0, 16, 0, 16},       // a tile size of 0
        {64, 32, 16.7, 16, 0, 0, -1, 0, -1, 0, 4, 2, 1, 16, 0, 16, 16},   // floored to 16
        {40, 20, 16, 16, 0, 0, -1, 0, -1, 0, 2, 1, 1, 16, 0, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gw << "x" << c.gh << " tile " << c.tw << " region " << c.rw);
        auto g = graphic(c.gw, c.gh);
        auto size = OrbPoint::get(c.tw, c.th);
        auto region = c.rw < 0 ? nullptr : OrbRect::get(c.rx, c.ry, c.rw, c.rh);
        auto spacing = c.sx < 0 ? nullptr : OrbPoint::get(c.sx, c.sy);
        auto t = OrbTileFrames::fromGraphic(g, size, region, spacing);
        EXPECT_EQ(t->numCols, c.cols);
        EXPECT_EQ(t->numRows, c.rows);
        ASSERT_EQ(static_cast<int>(t->frames.size()), c.cols * c.rows);
        EXPECT_EQ(t->tileSize, size);  // the very objects, taken over
        if (region) {
            EXPECT_EQ(t->region, region);
        }
        // The probe frame's rectangle, whose position and size are compared with the case.
        const auto& r = t->frames[static_cast<std::size_t>(c.probe)]->frame;
        EXPECT_DOUBLE_EQ(r->x, c.px);
        EXPECT_DOUBLE_EQ(r->y, c.py);
        EXPECT_DOUBLE_EQ(r->width, c.pw);
        EXPECT_DOUBLE_EQ(r->height, c.ph);
    }
}

// A cut is shared only when tile size, region and spacing all match. A region covering the whole
// graphic counts the same as no region. Spacing (1, 0), a half-width region or 8-wide tiles each
// make a new collection.
TEST_F(OrbTileFramesTest, TheSameCutIsShared) {
    auto g = graphic(64, 32);
    auto a = OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16));
    EXPECT_EQ(OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16)), a);
    EXPECT_EQ(OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16), OrbRect::get(0, 0, 64, 32)), a);
    EXPECT_NE(OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16), nullptr, OrbPoint::get(1, 0)), a);
    EXPECT_NE(OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16), OrbRect::get(0, 0, 32, 32)), a);
    EXPECT_NE(OrbTileFrames::fromGraphic(g, OrbPoint::get(8, 16)), a);
}

TEST_F(OrbTileFramesTest, FractionalTileSizesAreStoredFloored) {
    auto g = graphic(64, 32);
    auto a = OrbTileFrames::fromGraphic(g, OrbPoint::get(16.7, 16));
    // Stored as 16, so the 64-wide graphic holds 64 / 16 = 4 columns.
    EXPECT_DOUBLE_EQ(a->tileSize->x, 16);
    EXPECT_EQ(a->numCols, 4);
    // The search compares 16.7 with the stored 16: a new collection.
    EXPECT_NE(OrbTileFrames::fromGraphic(g, OrbPoint::get(16.7, 16)), a);
    EXPECT_EQ(OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16)), a);
}

// equals returns each weak argument it compared to the pool. In the second call the region
// differs, so the size is never reached and stays out of the pool.
TEST_F(OrbTileFramesTest, EqualsReturnsWeakArgumentsItCompared) {
    auto g = graphic(64, 32);
    auto t = OrbTileFrames::fromGraphic(g, OrbPoint::get(16, 16));
    auto size = OrbPoint::weak(16, 16);
    auto spacing = OrbPoint::weak(0, 0);
    EXPECT_TRUE(t->equals(size, nullptr, nullptr, spacing));
    EXPECT_TRUE(size->_inPool);
    EXPECT_TRUE(spacing->_inPool);
    auto region = OrbRect::weak(0, 0, 10, 10);
    auto size2 = OrbPoint::weak(16, 16);
    EXPECT_FALSE(t->equals(size2, region));
    EXPECT_TRUE(region->_inPool);
    EXPECT_FALSE(size2->_inPool);  // never compared: left alone
}

// destroy returns the tile size, region and spacing objects to the pool and clears tileSize and
// the frames. The second destroy must then do no harm.
TEST_F(OrbTileFramesTest, DestroyPutsTheSettingsBack) {
    auto g = graphic(32, 32);
    auto size = OrbPoint::get(16, 16);
    auto region = OrbRect::get(0, 0, 32, 32);
    auto spacing = OrbPoint::get(0, 0);
    auto t = OrbTileFrames::fromGraphic(g, size, region, spacing);
    t->destroy();
    EXPECT_TRUE(size->_inPool && region->_inPool && spacing->_inPool);
    EXPECT_FALSE(t->tileSize);
    EXPECT_TRUE(t->frames.empty());
    t->destroy();
}

// Spacing −4 with 4-wide tiles makes each column step 4 + (−4) = 0 pixels, so fromGraphic throws
// instead of building the grid.
TEST_F(OrbTileFramesTest, TilesThatTakeNoRoomAreRefused) {
    auto g = graphic(32, 32);
    EXPECT_THROW(OrbTileFrames::fromGraphic(g, OrbPoint::get(4, 4), nullptr, OrbPoint::get(-4, 0)),
                 runtime::Exception);
}

}  // namespace

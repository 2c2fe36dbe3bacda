/*
 * Checks OrbFrame's geometry and painting against hand-worked numbers. frameOf builds a frame over
 * a rectangle of a parent graphic, gives it a source size and offset, and pushes it into a new
 * collection, which fills the frame's blit and tile matrices. The tests then compare several
 * results with expected values: uv edges, matrices for stored turns of 0, 90 and −90, and
 * prepareMatrix and prepareTransformedBlitMatrix under flips and turns. They also check pixels
 * painted from small pictures with one colour per pixel, and the frames produced by clipTo, copyTo
 * and destroy.
 */
#include "orb/graphics/frames/OrbFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "orb/graphics/frames/OrbFrameKind.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/math/OrbMatrix.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbFrame;
using orb::graphics::frames::OrbFrameKind;
using orb::graphics::frames::OrbFramesCollection;
using orb::math::OrbMatrix;
using orb::math::OrbPoint;
using orb::math::OrbRect;
using stagekit::display::BitmapData;
using stagekit::geom::Point;

namespace {

using M6 = std::array<double, 6>;

// Lists the matrix fields in the order a, b, c, d, tx, ty, the same order the expected arrays and
// the indexed blit and tile matrices use.
M6 six(const OrbMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

class OrbFrameTest : public GraphicsFixture {
protected:
    // A frame of the parent over rect, with offset and source size, pushed
    // into a collection (which computes its matrices).
    std::shared_ptr<OrbFrame> frameOf(const std::shared_ptr<OrbGraphic>& parent, double x, double y, double w,
                                      double h, int angle = 0, double ox = 0, double oy = 0, double sw = -1,
                                      double sh = -1) {
        auto f = OrbFrame::make(parent, angle);
        f->set_frame(OrbRect::get(x, y, w, h));
        const bool turned = angle != 0;
        // A negative size means the size is derived. A turned frame stores the picture on its
        // side, so its source size swaps w and h; for example, 10 × 20 stored at 90 shows as 20 ×
        // 10.
        f->sourceSize->set(sw >= 0 ? sw : (turned ? h : w), sh >= 0 ? sh : (turned ? w : h));
        f->offset->set(ox, oy);
        collection = OrbFramesCollection::make(parent);
        return collection->pushFrame(f);
    }
    std::shared_ptr<OrbFramesCollection> collection;
};

TEST_F(OrbFrameTest, UvHoldsEdgesOverTheParentSize) {
    auto g = graphic(100, 200);
    auto f = OrbFrame::make(g);
    auto r = OrbRect::get(10, 20, 30, 40);
    EXPECT_EQ(f->set_frame(r), r);
    EXPECT_EQ(f->frame, r);  // the very object, not a copy
    ASSERT_TRUE(f->uv);
    // uv keeps edges, not spans: left 10 / 100 = 0.1, top 20 / 200 = 0.1, right (10 + 30) / 100 =
    // 0.4, bottom (20 + 40) / 200 = 0.3.
    EXPECT_DOUBLE_EQ(f->uv->x, 0.1);
    EXPECT_DOUBLE_EQ(f->uv->y, 0.1);
    EXPECT_DOUBLE_EQ(f->uv->width, 0.4);
    EXPECT_DOUBLE_EQ(f->uv->height, 0.3);
    auto uv = f->uv;
    f->set_frame(nullptr);  // a null frame leaves uv as it was
    EXPECT_EQ(f->frame, nullptr);
    EXPECT_EQ(f->uv, uv);
    EXPECT_DOUBLE_EQ(f->uv->width, 0.4);
}

TEST_F(OrbFrameTest, CachedMatricesForEachStoredTurn) {
    struct Case {
        int angle;
        M6 blit;
        M6 tile;
    };
    // Frame (x, y, w, h) = (10, 20, 30, 40), offset (3, 4).
    const Case cases[] = {
        {0, {1, 0, 0, 1, 3 - 10, 4 - 20}, {1, 0, 0, 1, 3, 4}},
        {90, {0, 1, -1, 0, 20 + 40 + 3, 4 - 10}, {0, 1, -1, 0, 40 + 3, 4}},
        {-90, {0, -1, 1, 0, 3 - 20, 10 + 30 + 4}, {0, -1, 1, 0, 3, 30 + 4}},
    };
    // For 90 the blit matrix maps (x, y) to (−y + 63, x − 6), where tx = frame.y + frame.height +
    // offset.x = 20 + 40 + 3 and ty = offset.y − frame.x = 4 − 10. The tile matrix drops the frame
    // position, leaving 40 + 3 and 4.
    auto g = graphic(100, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        auto f = frameOf(g, 10, 20, 30, 40, c.angle, 3, 4);
        ASSERT_TRUE(f->blitMatrix && f->tileMatrix);
        for (int i = 0; i < 6; ++i) {
            EXPECT_DOUBLE_EQ((*f->blitMatrix)[i], c.blit[i]) << i;
            EXPECT_DOUBLE_EQ((*f->tileMatrix)[i], c.tile[i]) << i;
        }
    }
}

TEST_F(OrbFrameTest, TileMatrixOnlyUnderTheTileMethod) {
    auto g = graphic(8, 8);
    useTile(false);
    // Matrices are built when the frame is made, under whichever render method is current then;
    // the blit matrix exists either way.
    auto f = OrbFrame::make(g);
    EXPECT_FALSE(f->tileMatrix);
    EXPECT_TRUE(f->blitMatrix);
    useTile(true);
    EXPECT_TRUE(OrbFrame::make(g)->tileMatrix);
}

TEST_F(OrbFrameTest, PrepareMatrixTurnsAndFlips) {
    struct Case {
        bool frameFlipX, frameFlipY;
        int rotation;
        bool flipX, flipY;
        double sw, sh;
        M6 expected;
    };
    // Unturned frame at (0, 0) with offset (0, 0): tileMatrix is identity.
    const Case cases[] = {
        {false, false, 0, false, false, 32, 16, {1, 0, 0, 1, 0, 0}},
        {false, false, 0, true, false, 32, 16, {-1, 0, 0, 1, 32, 0}},
        {false, false, 0, false, true, 32, 16, {1, 0, 0, -1, 0, 16}},
        {false, false, 0, true, true, 32, 16, {-1, 0, 0, -1, 32, 16}},
        // The frame's own flip is undone when the caller asks for none...
        {true, false, 0, false, false, 32, 16, {-1, 0, 0, 1, 32, 0}},
        // ... and cancels a requested one.
        {true, false, 0, true, false, 32, 16, {1, 0, 0, 1, 0, 0}},
        // Fractional sizes: the flip translates by the truncated size.
        {false, false, 0, true, false, 32.7, 16, {-1, 0, 0, 1, 32, 0}},
        // A turn of the picture: the untruncated size moves it, w and h swap.
        {false, false, 90, false, false, 32.5, 16, {0, 1, -1, 0, 16, 0}},
        {false, false, -90, false, false, 32.5, 16, {0, -1, 1, 0, 0, 32.5}},
        {false, false, 90, true, false, 32, 16, {0, 1, 1, 0, 0, 0}},
        // Any other turn adds none but still swaps the sizes for the flip.
        {false, false, 45, true, false, 32, 16, {-1, 0, 0, 1, 16, 0}},
    };
    auto g = graphic(64, 64);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.flipX << c.flipY << " " << c.sw);
        // Source size is passed explicitly so it equals the fractional frame size instead of being
        // derived.
        auto f = frameOf(g, 0, 0, c.sw, c.sh, 0, 0, 0, c.sw, c.sh);
        f->flipX = c.frameFlipX;
        f->flipY = c.frameFlipY;
        // Every field starts at 9, so matching results show prepareMatrix overwrites the matrix
        // rather than multiplying into it; the call returns a reference to that same matrix.
        OrbMatrix m(9, 9, 9, 9, 9, 9);
        EXPECT_EQ(&f->prepareMatrix(m, c.rotation, c.flipX, c.flipY), &m);
        const auto got = six(m);
        // As a worked case, flipX on a 32-wide source gives x' = −x + 32. The frame's own flipX
        // and a requested one cancel to identity, and a 45 turn flips across the swapped width 16.
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(got[i], c.expected[i]) << i;
    }
}

TEST_F(OrbFrameTest, PrepareMatrixIsIdentityUnderTheBlitMethod) {
    auto g = graphic(64, 64);
    auto f = frameOf(g, 4, 4, 10, 10, 90, 2, 2);
    // The flag is switched after the frame is built, so prepareMatrix checks the current method at
    // call time and ignores every argument under blit.
    useTile(false);
    OrbMatrix m(2, 3, 4, 5, 6, 7);
    f->prepareMatrix(m, 90, true, true);
    EXPECT_TRUE(m.isIdentity());
}

TEST_F(OrbFrameTest, TransformedBlitMatrixTakesFlipsAsGiven) {
    auto g = graphic(64, 64);
    auto f = frameOf(g, 10, 20, 8, 4, 0, 1, 2);  // blit (1, 0, 0, 1, -9, -18)
    f->flipX = true;                             // not compared here
    OrbMatrix m;
    const auto plain = six(f->prepareTransformedBlitMatrix(m, 0, false, false));
    const M6 p = {1, 0, 0, 1, -9, -18};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(plain[i], p[i]);
    // The requested flip negates a and tx and adds the frame width: −(−9) + 8 = 17. The frame's
    // own flipX, set above, plays no part.
    const auto flipped = six(f->prepareTransformedBlitMatrix(m, 0, true, false));
    const M6 q = {-1, 0, 0, 1, 9 + 8, -18};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(flipped[i], q[i]);
    // Turned by 90: (x, y) -> (-y, x), then by the source height 4.
    const auto turned = six(f->prepareTransformedBlitMatrix(m, 90, false, false));
    const M6 t = {0, 1, -1, 0, 18 + 4, -9};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(turned[i], t[i]);
}

// --- painting ---------------------------------------------------------------

// A 3 × 2 picture with a distinct opaque colour per pixel.
std::uint32_t col(int x, int y) {
    // Red grows with x and green with y, so every pixel of a picture up to 3 wide and 3 tall
    // differs; for example, col(2, 1) = 0xFFC0A011.
    return 0xFF000000u | ((x + 1) * 0x40u) << 16 | ((y + 1) * 0x50u) << 8 | 0x11u;
}

std::shared_ptr<BitmapData> picture(int w, int h) {
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, col(x, y));
    return b;
}

TEST_F(OrbFrameTest, PaintCopiesTheFrameAtItsOffset) {
    auto g = OrbGraphic::createGraphic(picture(3, 2), std::nullopt, false, false);
    // The right two columns, shown at (1, 1) of a 4 × 3 picture.
    auto f = frameOf(g, 1, 0, 2, 2, 0, 1, 1, 4, 3);
    // The output has the source size 4 × 3. Frame x starts at 1 and the offset adds 1, so shown
    // pixel (x, y) comes from picture (x, y − 1); for example, (2, 1) comes from (2, 0).
    auto out = f->paint();
    ASSERT_EQ(out->get_width(), 4);
    ASSERT_EQ(out->get_height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1;
            EXPECT_EQ(out->getPixel32(x, y), inside ? col(x, y - 1) : 0u) << x << "," << y;
        }
    }
}

TEST_F(OrbFrameTest, PaintFlipsAndTurnsMatchHandComputedPixels) {
    struct Case {
        int rotation;
        bool flipX, flipY;
        int w, h;
        // Source pixel shown at (dx, dy).
        std::pair<int, int> (*from)(int dx, int dy);
    };
    const Case cases[] = {
        {0, false, false, 3, 2,
         [](int x, int y) {
             return std::pair{x, y};
         }},
        {0, true, false, 3, 2,
         [](int x, int y) {
             return std::pair{2 - x, y};
         }},
        {0, false, true, 3, 2,
         [](int x, int y) {
             return std::pair{x, 1 - y};
         }},
        {0, true, true, 3, 2,
         [](int x, int y) {
             return std::pair{2 - x, 1 - y};
         }},
        {90, false, false, 2, 3,
         [](int x, int y) {
             return std::pair{y, 1 - x};
         }},
        {-90, false, false, 2, 3,
         [](int x, int y) {
             return std::pair{2 - y, x};
         }},
        {90, true, false, 2, 3,
         [](int x, int y) {
             return std::pair{y, x};
         }},
    };
    auto g = OrbGraphic::createGraphic(picture(3, 2), std::nullopt, false, false);
    auto f = frameOf(g, 0, 0, 3, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.flipX << c.flipY);
        // With no target the bitmap gets the turned size, so 3 × 2 turned by 90 or −90 becomes 2 ×
        // 3. Flip X after a 90 turn transposes, so (x, y) shows source (y, x).
        auto out = f->paintRotatedAndFlipped(nullptr, std::nullopt, c.rotation, c.flipX, c.flipY);
        ASSERT_EQ(out->get_width(), c.w);
        ASSERT_EQ(out->get_height(), c.h);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const auto [sx, sy] = c.from(x, y);
                EXPECT_EQ(out->getPixel32(x, y), col(sx, sy)) << x << "," << y;
            }
        }
    }
}

TEST_F(OrbFrameTest, PaintOfAStoredTurnDrawsItUpright) {
    // The graphic stores a 3 × 2 picture turned: 2 wide, 3 tall.
    auto g = OrbGraphic::createGraphic(picture(2, 3), std::nullopt, false, false);
    for (int angle : {90, -90}) {
        SCOPED_TRACE(angle);
        auto f = frameOf(g, 0, 0, 2, 3, angle);
        // sourceSize comes from frameOf's swap: stored 2 wide and 3 tall means a 3 × 2 upright
        // picture.
        EXPECT_DOUBLE_EQ(f->sourceSize->x, 3);
        auto out = f->paint(nullptr, Point(1, 0));
        // Without a target the bitmap has the source size; the point moves
        // the picture inside it (the column pushed out is clipped).
        ASSERT_EQ(out->get_width(), 3);
        ASSERT_EQ(out->get_height(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 1; x < 3; ++x) {
                const int u = x - 1;
                // For 90, shown (1, 0) has u = 0 and takes stored pixel (0, 2); for −90 it takes
                // (1, 0).
                const auto expected = angle == 90 ? col(y, 2 - u) : col(1 - y, u);
                EXPECT_EQ(out->getPixel32(x, y), expected) << x << "," << y;
            }
        }
        EXPECT_EQ(out->getPixel32(0, 0), 0u);
    }
}

TEST_F(OrbFrameTest, PaintClearsOrMergesTheTarget) {
    auto src = std::make_shared<BitmapData>(2, 2, true, 0x80FF0000u);
    auto g = OrbGraphic::createGraphic(src, std::nullopt, false, false);
    auto f = frameOf(g, 0, 0, 1, 1, 0, 1, 0, 2, 2);  // one pixel at (1, 0) of a 2 × 2 picture
    auto target = std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00u);

    // With merge false, the picture area of the target, 2 × 2 from (1, 1), is cleared first. The
    // frame pixel lands at point plus offset, (1 + 1, 1 + 0) = (2, 1).
    auto out = f->paint(target, Point(1, 1), false);
    EXPECT_EQ(out, target);
    EXPECT_EQ(target->getPixel32(1, 1), 0u);           // cleared inside the picture
    EXPECT_EQ(target->getPixel32(2, 1) >> 24, 0x80u);  // the frame pixel, replaced
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF00FF00u);  // outside: untouched
    EXPECT_EQ(target->getPixel32(3, 3), 0xFF00FF00u);

    target->fillRect(target->get_rect(), 0xFF00FF00u);
    f->paint(target, Point(1, 1), true);
    EXPECT_EQ(target->getPixel32(1, 1), 0xFF00FF00u);  // merged: nothing cleared
    // Merging blends the half-transparent red over opaque green, giving about 0xFF / 2 in each of
    // those channels within 2 for rounding, while alpha stays 0xFF.
    const auto p = target->getPixel32(2, 1);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 127, 2);
}

TEST_F(OrbFrameTest, PaintSizeCheckAndEmptyFrames) {
    auto g = OrbGraphic::createGraphic(picture(3, 2), std::nullopt, false, false);
    auto f = frameOf(g, 0, 0, 3, 2);
    auto wrong = std::make_shared<BitmapData>(5, 5, true, 0xFFFFFFFFu);
    // With the fourth argument true, a target of the wrong size is disposed and a new bitmap of
    // the 3 × 2 source size is returned; a target of the right size is reused.
    auto out = f->paint(wrong, std::nullopt, false, true);
    EXPECT_NE(out, wrong);
    EXPECT_TRUE(wrong->isDisposed());
    EXPECT_EQ(out->get_width(), 3);
    EXPECT_EQ(out->getPixel32(2, 1), col(2, 1));

    auto right = std::make_shared<BitmapData>(3, 2, true, 0xFFFFFFFFu);
    EXPECT_EQ(f->paint(right, std::nullopt, false, true), right);

    f->type = OrbFrameKind::EMPTY;  // only prepares the target
    auto blank = f->paint();
    EXPECT_EQ(blank->get_width(), 3);
    EXPECT_EQ(blank->getPixel32(0, 0), 0u);
    // An empty frame under a 90 turn still gets the swapped 2 × 3 size, left blank.
    auto turned = f->paintRotatedAndFlipped(nullptr, std::nullopt, 90);
    EXPECT_EQ(turned->get_width(), 2);
    EXPECT_EQ(turned->get_height(), 3);
    EXPECT_EQ(turned->getPixel32(0, 0), 0u);
}

// --- clipping and copying -----------------------------------------------------

TEST_F(OrbFrameTest, ClipToKeepsThePartInsideAndRestoresTheClip) {
    auto g = graphic(64, 64);
    auto f = frameOf(g, 0, 0, 20, 10, 0, 5, 5, 30, 20);
    f->name = "walk";
    auto clip = OrbRect::get(0, 0, 15, 12);
    // The picture covers 5..25 × 5..15 of the 30 × 20 source, and meeting the clip 0..15 × 0..12
    // leaves 5..15 × 5..12. That is a 10 × 7 frame at the stored origin whose offset stays 5, 5,
    // while the clip rectangle itself is left as given.
    auto r = f->clipTo(clip);
    EXPECT_EQ(r->type, OrbFrameKind::REGULAR);
    EXPECT_EQ(r->name, std::optional<std::string>("walk"));
    EXPECT_DOUBLE_EQ(r->offset->x, 5);
    EXPECT_DOUBLE_EQ(r->offset->y, 5);
    EXPECT_DOUBLE_EQ(r->frame->x, 0);
    EXPECT_DOUBLE_EQ(r->frame->y, 0);
    EXPECT_DOUBLE_EQ(r->frame->width, 10);
    EXPECT_DOUBLE_EQ(r->frame->height, 7);
    EXPECT_DOUBLE_EQ(r->sourceSize->x, 30);
    EXPECT_DOUBLE_EQ((*r->blitMatrix)[4], 5);  // matrices follow the new rectangle
    EXPECT_DOUBLE_EQ(clip->x, 0);
    EXPECT_DOUBLE_EQ(clip->y, 0);
    EXPECT_DOUBLE_EQ(clip->width, 15);
    EXPECT_DOUBLE_EQ(clip->height, 12);
}

TEST_F(OrbFrameTest, ClipToMapsATurnedFrameBack) {
    auto g = graphic(64, 64);
    // Stored 10 wide and 20 tall at (4, 6), shown as 20 × 10 (turned by 90).
    auto f = frameOf(g, 4, 6, 10, 20, 90);
    auto r = f->clipTo(OrbRect::get(0, 0, 5, 10));  // the left quarter of what is shown
    ASSERT_EQ(r->type, OrbFrameKind::REGULAR);
    EXPECT_EQ(r->angle, 90);
    // Shown x 0..5 is the bottom of the stored rectangle: stored y 15..20.
    EXPECT_DOUBLE_EQ(r->frame->x, 4);
    EXPECT_DOUBLE_EQ(r->frame->y, 6 + 15);
    // The kept width is the stored rectangle's full 10, which is the shown height; only the stored
    // height shrinks, to the 5 shown columns.
    EXPECT_DOUBLE_EQ(r->frame->width, 10);
    EXPECT_DOUBLE_EQ(r->frame->height, 5);
}

TEST_F(OrbFrameTest, ClipToOutsideOrOnTheEdgeGivesAnEmptyFrame) {
    auto g = graphic(64, 64);
    auto f = frameOf(g, 0, 0, 20, 10, 0, 5, 5, 30, 20);
    // The first clip misses the picture, the second starts at its right edge 25, and the third
    // ends at its left edge 5, so each overlaps in zero area.
    for (auto clip : {OrbRect::get(40, 40, 5, 5), OrbRect::get(25, 0, 5, 5), OrbRect::get(0, 0, 5, 5)}) {
        auto r = f->clipTo(clip);
        EXPECT_EQ(r->type, OrbFrameKind::EMPTY);
        ASSERT_TRUE(r->frame);
        EXPECT_DOUBLE_EQ(r->frame->width, 0);
        EXPECT_DOUBLE_EQ(r->offset->x, 0);
        EXPECT_DOUBLE_EQ(r->offset->y, 0);
    }
    auto emptyFrame = frameOf(g, 0, 0, 4, 4);
    emptyFrame->type = OrbFrameKind::EMPTY;
    // Clipping a frame that is already EMPTY gives an EMPTY frame with no rectangle at all, unlike
    // a clip that misses.
    auto r = emptyFrame->clipTo(OrbRect::get(0, 0, 2, 2));
    EXPECT_EQ(r->type, OrbFrameKind::EMPTY);
    EXPECT_EQ(r->frame, nullptr);
}

TEST_F(OrbFrameTest, CopyToReusesTheTargetFrameWithARectangleOfItsOwn) {
    auto g = graphic(100, 200);
    auto f = frameOf(g, 10, 20, 30, 40, 0, 1, 2, 50, 60);
    f->flipX = true;
    f->name = "idle";
    auto target = OrbFrame::make(g);
    target->set_frame(OrbRect::get(1, 1, 1, 1));
    const int pooled = OrbRect::_pool().count();
    // copyTo fills the target passed in and returns it, copying rectangle values rather than
    // sharing the source's rectangle. uv is recomputed (10 / 100 = 0.1), and the tile matrix
    // translates by the offset x of 1.
    EXPECT_EQ(f->copyTo(target), target);
    EXPECT_EQ(OrbRect::_pool().count(), pooled);  // the old rectangle went back and was taken again
    ASSERT_NE(target->frame, f->frame);
    EXPECT_DOUBLE_EQ(target->frame->width, 30);
    EXPECT_DOUBLE_EQ(target->uv->x, 0.1);
    EXPECT_TRUE(target->flipX);
    EXPECT_EQ(target->name, std::optional<std::string>("idle"));
    EXPECT_DOUBLE_EQ(target->sourceSize->y, 60);
    EXPECT_DOUBLE_EQ((*target->tileMatrix)[4], 1);
    // Writing to the target's rectangle leaves the source's untouched, showing the two are
    // separate objects.
    target->frame->x = 99;
    EXPECT_DOUBLE_EQ(f->frame->x, 10);
}

TEST_F(OrbFrameTest, DestroyReturnsPooledMembersAndKeepsScratch) {
    auto g = graphic(10, 10);
    auto f = frameOf(g, 0, 0, 5, 5);
    auto rect = f->frame, uv = f->uv;
    auto size = f->sourceSize, offset = f->offset;
    // destroy returns the frame, uv, source size and offset to their pools, then clears those
    // references, the parent and both matrices.
    f->destroy();
    EXPECT_TRUE(rect->_inPool && uv->_inPool && size->_inPool && offset->_inPool);
    EXPECT_EQ(f->frame, nullptr);
    EXPECT_EQ(f->uv, nullptr);
    EXPECT_EQ(f->get_parent(), nullptr);
    EXPECT_FALSE(f->tileMatrix);
    EXPECT_FALSE(f->blitMatrix);
    // Operations on a destroyed frame do nothing harmful.
    OrbMatrix m;
    // After destroy, prepareMatrix and paint still run, and paint yields a bitmap of width 0.
    f->prepareMatrix(m, 90, true);
    EXPECT_EQ(f->paint()->get_width(), 0);
}

}  // namespace

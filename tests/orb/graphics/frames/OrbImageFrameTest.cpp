/*
 * Tests for OrbImageFrame's lookup-or-create. fromGraphic returns the graphic's IMAGE collection
 * whose frame matches the requested region, or registers a new one at the end of that list;
 * fromRectangle and findFrame reach the same search. A region that differs by 5e-8 still matches.
 * Zero sizes are completed to the edge in place, EMPTY frames are never found, and a bitmap is
 * resolved to its graphic through the cache.
 */
#include "orb/graphics/frames/OrbImageFrame.h"

#include <gtest/gtest.h>

#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameKind.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::graphics::frames::OrbFrameCollectionType;
using orb::graphics::frames::OrbFrameKind;
using orb::graphics::frames::OrbImageFrame;
using orb::math::OrbRect;

namespace {

class OrbImageFrameTest : public GraphicsFixture {};

TEST_F(OrbImageFrameTest, OneCollectionPerRegion) {
    auto g = graphic(64, 32);
    auto whole = OrbImageFrame::fromGraphic(g);
    ASSERT_TRUE(whole);
    EXPECT_EQ(OrbImageFrame::fromGraphic(g), whole);
    // An x of 5e-8 with the width shortened to match still finds the whole-image collection, so
    // the match allows this small difference.
    EXPECT_EQ(OrbImageFrame::fromGraphic(g, OrbRect::get(5e-8, 0, 64 - 5e-8, 32)), whole);
    auto part = OrbImageFrame::fromGraphic(g, OrbRect::get(0, 0, 16, 16));
    EXPECT_NE(part, whole);
    auto& list = g->collectionsOf(OrbFrameCollectionType::IMAGE);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], part);
    EXPECT_DOUBLE_EQ(part->get_frame()->frame->width, 16);
    // A null graphic gives null, not a collection.
    EXPECT_EQ(OrbImageFrame::fromGraphic(nullptr), nullptr);
    // fromRectangle on the graphic finds the collection fromGraphic made for the equal 16 × 16
    // region.
    EXPECT_EQ(OrbImageFrame::fromRectangle(g, OrbRect::get(0, 0, 16, 16)), part);
}

TEST_F(OrbImageFrameTest, ZeroSizesReachToTheEdge) {
    auto g = graphic(64, 32);
    // With zero width and height from (10, 4) on 64 × 32, the sizes become 64 − 10 = 54 and 32 − 4
    // = 28.
    auto region = OrbRect::get(10, 4, 0, 0);
    auto a = OrbImageFrame::fromGraphic(g, region);
    EXPECT_DOUBLE_EQ(region->width, 54);  // completed in place
    EXPECT_DOUBLE_EQ(region->height, 28);
    EXPECT_DOUBLE_EQ(a->get_frame()->frame->width, 54);
    // The search compares the zero width as passed: another collection.
    auto b = OrbImageFrame::fromGraphic(g, OrbRect::get(10, 4, 0, 0));
    EXPECT_NE(a, b);
}

TEST_F(OrbImageFrameTest, EmptyFramesAreNeverFound) {
    auto g = graphic(8, 8);
    auto a = OrbImageFrame::fromGraphic(g);
    // Marking the frame EMPTY hides its collection from findFrame, so the next fromGraphic call
    // makes a fresh collection instead of returning a.
    a->get_frame()->type = OrbFrameKind::EMPTY;
    EXPECT_EQ(OrbImageFrame::findFrame(g, OrbRect::get(0, 0, 8, 8)), nullptr);
    EXPECT_NE(OrbImageFrame::fromGraphic(g), a);
}

TEST_F(OrbImageFrameTest, FromRectangleResolvesThroughTheCache) {
    auto b = bitmap(6, 6);
    auto f = OrbImageFrame::fromRectangle(b, OrbRect::get(0, 0, 3, 3));
    ASSERT_TRUE(f);
    // Given a bitmap, fromRectangle goes through the cache: the frame's parent is the graphic
    // stored under the key the cache holds for that bitmap.
    auto key = cache().findKeyForBitmap(b);
    ASSERT_TRUE(key);
    EXPECT_EQ(f->get_parent(), cache().get(*key));
    // A string naming nothing in the cache yields null.
    EXPECT_EQ(OrbImageFrame::fromRectangle("no such asset", OrbRect::get(0, 0, 1, 1)), nullptr);
}

}  // namespace

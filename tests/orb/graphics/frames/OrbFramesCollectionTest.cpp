/*
 * Tests for OrbFramesCollection on graphics of a given size from GraphicsFixture, each collection
 * built with make on that graphic. They cover checkFrame clamping a rectangle to the parent's
 * bounds and addSpriteSheetFrame taking the clamped region. They also cover pushFrame keeping one
 * frame per name and typed collections registering on the graphic in creation order. The last test
 * checks that destroy releases frames and the border, with a second destroy, directly or through
 * the graphic, changing nothing.
 */
#include "orb/graphics/frames/OrbFramesCollection.h"

#include <gtest/gtest.h>

#include "orb/graphics/frames/OrbFrame.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::graphics::frames::OrbFrame;
using orb::graphics::frames::OrbFrameCollectionType;
using orb::graphics::frames::OrbFramesCollection;
using orb::math::OrbRect;

namespace {

class OrbFramesCollectionTest : public GraphicsFixture {};

// Each case is a rectangle and its expected state after clamping to the 10 × 20 parent. In the
// first, x −5 moves to 0 and the right edge 15 is cut to 10, giving width 10; the bottom edge 30
// is cut to 20, giving height 10.
TEST_F(OrbFramesCollectionTest, CheckFrameClampsToTheParent) {
    struct Case {
        double x, y, w, h;
        double ex, ey, ew, eh;
    };
    const Case cases[] = {
        {-5, 10, 20, 20, 0, 10, 10, 10},  // parent 10 × 20
        {2, 3, 4, 5, 2, 3, 4, 5},
        {30, 40, 5, 5, 10, 20, 0, 0},  // wholly outside: on the edge, empty
        {-8, -8, 4, 4, 0, 0, 0, 0},
    };
    auto g = graphic(10, 20);
    auto c = OrbFramesCollection::make(g);
    for (const auto& k : cases) {
        auto r = OrbRect::get(k.x, k.y, k.w, k.h);
        // checkFrame changes the rectangle in place and returns the same object, so the
        // expectations below read r itself.
        EXPECT_EQ(c->checkFrame(r), r);
        EXPECT_DOUBLE_EQ(r->x, k.ex);
        EXPECT_DOUBLE_EQ(r->y, k.ey);
        EXPECT_DOUBLE_EQ(r->width, k.ew);
        EXPECT_DOUBLE_EQ(r->height, k.eh);
    }
}

TEST_F(OrbFramesCollectionTest, SpriteSheetFrameTakesTheClampedRegion) {
    auto g = graphic(100, 100);
    auto c = OrbFramesCollection::make(g);
    // The region runs to x 110 on a 100-wide graphic, so clamping cuts its width from 20 to 10;
    // the frame's sourceSize then takes the clamped 10 × 20.
    auto region = OrbRect::get(90, 0, 20, 20);
    auto f = c->addSpriteSheetFrame(region);
    // The frame holds the very region object that was clamped, not a new rectangle.
    EXPECT_EQ(f->frame, region);
    EXPECT_DOUBLE_EQ(region->width, 10);
    EXPECT_DOUBLE_EQ(f->sourceSize->x, 10);
    EXPECT_DOUBLE_EQ(f->sourceSize->y, 20);
    EXPECT_DOUBLE_EQ(f->offset->x, 0);
    EXPECT_EQ(f->get_parent(), g);
    EXPECT_EQ(c->frames.size(), 1u);
}

// Frames are matched by name only: a second "run" frame is not added, and pushFrame returns the
// one already held, which framesHash maps under that name. Two unnamed frames are both added,
// giving 3.
TEST_F(OrbFramesCollectionTest, NamedFramesAreHeldOnce) {
    auto g = graphic(10, 10);
    auto c = OrbFramesCollection::make(g);
    auto a = OrbFrame::make(g);
    a->name = "run";
    a->set_frame(OrbRect::get(0, 0, 2, 2));
    auto b = OrbFrame::make(g);
    b->name = "run";
    EXPECT_EQ(c->pushFrame(a), a);
    EXPECT_EQ(c->pushFrame(b), a);
    EXPECT_EQ(c->frames.size(), 1u);
    EXPECT_EQ(c->framesHash.at("run"), a);
    auto u1 = OrbFrame::make(g), u2 = OrbFrame::make(g);
    c->pushFrame(u1);
    c->pushFrame(u2);
    EXPECT_EQ(c->frames.size(), 3u);
    EXPECT_TRUE(a->blitMatrix);
    EXPECT_DOUBLE_EQ((*a->blitMatrix)[0], 1);  // computed when pushed
}

// Collections of one type gather in a list on the graphic in the order they were made. USER types
// compare by their string, so both "a" collections share a list and "b" gets its own. That gives
// three distinct types: TILES, USER "a" and USER "b".
TEST_F(OrbFramesCollectionTest, TypedCollectionsRegisterInOrder) {
    auto g = graphic(10, 10);
    auto first = OrbFramesCollection::make(g, OrbFrameCollectionType::TILES);
    auto second = OrbFramesCollection::make(g, OrbFrameCollectionType::TILES);
    auto user = OrbFramesCollection::make(g, OrbFrameCollectionType::USER("a"));
    auto same = OrbFramesCollection::make(g, OrbFrameCollectionType::USER("a"));
    auto other = OrbFramesCollection::make(g, OrbFrameCollectionType::USER("b"));
    auto& tiles = g->collectionsOf(OrbFrameCollectionType::TILES);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1], second);
    EXPECT_EQ(g->collectionsOf(OrbFrameCollectionType::USER("a")).size(), 2u);
    EXPECT_EQ(g->collectionsOf(OrbFrameCollectionType::USER("b")).front(), other);
    EXPECT_EQ(g->frameCollectionTypes->size(), 3u);
    EXPECT_NE(OrbFrameCollectionType::USER("a"), OrbFrameCollectionType::USER("b"));
    EXPECT_EQ(OrbFrameCollectionType::FILTER.index(), 5);
}

// destroy empties the frames, clears each frame's rectangle, returns the border to the pool and
// clears border, type and parent. Later destroys must leave the pooled border as it is.
TEST_F(OrbFramesCollectionTest, DestroyReleasesFramesAndBorderOnce) {
    auto g = graphic(10, 10);
    auto c = OrbFramesCollection::make(g, OrbFrameCollectionType::IMAGE);
    auto f = c->addSpriteSheetFrame(OrbRect::get(0, 0, 5, 5));
    // Kept here because destroy clears c->border; this reference lets the test see that the border
    // went back to the pool.
    auto border = c->border;
    c->destroy();
    EXPECT_TRUE(c->frames.empty());
    EXPECT_EQ(f->frame, nullptr);
    EXPECT_TRUE(border->_inPool);
    EXPECT_FALSE(c->border);
    EXPECT_FALSE(c->type);
    EXPECT_EQ(c->get_parent(), nullptr);
    c->destroy();
    g->destroy();  // destroys it again through the graphic: harmless
    EXPECT_TRUE(border->_inPool);
}

}  // namespace

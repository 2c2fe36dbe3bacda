// The camera's draw stack under both render methods: which draws share a
// batch, the free list's reuse order across frames, and the blit method's
// copies and draws into the buffer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbTileTarget.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/geom/ColorTransform.h"
#include "tests/orb/CameraTargets.h"

using orb::OrbCamera;
using orb::OrbG;
using orb::OrbTileTarget;
using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbFrame;
using orb::graphics::tile::OrbDrawBaseItem;
using orb::graphics::tile::OrbDrawQuadsItem;
using orb::math::OrbMatrix;
using orb::testing::blitTarget;
using orb::testing::tileTarget;
using stagekit::display::BitmapData;
using stagekit::display::BlendMode;
using stagekit::geom::ColorTransform;
using stagekit::geom::Point;

namespace {

// Makes a graphic over a new w by h bitmap filled with the ARGB colour fill.
std::shared_ptr<OrbGraphic> makeGraphic(int w, int h, std::uint32_t fill) {
    return OrbGraphic::createGraphic(std::make_shared<BitmapData>(w, h, true, fill), std::nullopt, false,
                                     false);
}

// Makes a frame of g that spans the whole graphic, from (0,0) to its width and height.
std::shared_ptr<OrbFrame> wholeFrame(const std::shared_ptr<OrbGraphic>& g) {
    auto f = OrbFrame::make(g);
    f->set_frame(orb::math::OrbRect::get(0, 0, g->width, g->height));
    return f;
}

// The camera's draw stack in drawing order.
std::vector<OrbDrawBaseItem*> stackOf(const OrbCamera& c) {
    std::vector<OrbDrawBaseItem*> out;
    // Walks the target's draw stack from its head along the next links, the order in which items
    // are drawn.
    for (auto* i = tileTarget(c)._headOfDrawStack; i; i = i->next) out.push_back(i);
    return out;
}

// The free list of quad items, top first.
std::vector<OrbDrawBaseItem*> freeTiles() {
    std::vector<OrbDrawBaseItem*> out;
    // Walks the static quad free list along nextTyped links. Because the list is static, every
    // camera parks its items on it and takes them from it.
    for (OrbDrawBaseItem* i = OrbTileTarget::_storageTilesHead.get(); i; i = i->nextTyped.get())
        out.push_back(i);
    return out;
}

class DrawStack : public ::testing::Test {
protected:
    // Switches to the tile method and sets the stage size. The static free lists are emptied so
    // that items parked by earlier tests do not change reuse order or counts.
    void SetUp() override {
        useTile(true);
        OrbG::width = 1920;
        OrbG::height = 1080;
        // Every test starts with empty free lists.
        OrbTileTarget::_storageTilesHead = nullptr;
        OrbTileTarget::_storageTrianglesHead = nullptr;
        a = makeGraphic(4, 4, 0xFFFF0000);
        b = makeGraphic(4, 4, 0xFF00FF00);
        fa = wholeFrame(a);
        fb = wholeFrame(b);
    }
    void TearDown() override {
        // Destroys the cameras first, which can park their items, and only then empties the lists
        // again and restores the tile method for the next test.
        for (auto& c : cameras) c->destroy();
        OrbTileTarget::_storageTilesHead = nullptr;
        OrbTileTarget::_storageTrianglesHead = nullptr;
        useTile(true);
    }
    // Keeps the two render flags opposite, so exactly one method is active.
    static void useTile(bool tile) {
        OrbG::renderTile = tile;
        OrbG::renderBlit = !tile;
    }
    std::shared_ptr<OrbCamera> camera(int w = 1920, int h = 1080, double zoom = 0) {
        cameras.push_back(OrbCamera::make(0, 0, w, h, zoom));
        return cameras.back();
    }
    // The frame loop's part: empty the stack, draw, render.
    void renderFrame(OrbCamera& c) {
        // drawCalls is a static counter. Zeroing it first means the value read after render counts
        // only this frame.
        OrbDrawBaseItem::drawCalls = 0;
        c.render();
    }

    std::shared_ptr<OrbGraphic> a, b;
    std::shared_ptr<OrbFrame> fa, fb;
    std::vector<std::shared_ptr<OrbCamera>> cameras;
    OrbMatrix m;
};

TEST_F(DrawStack, WhichSequencesOfDrawsMakeNewBatches) {
    const ColorTransform redHalf(0.5);
    const ColorTransform alphaOnly(1, 1, 1, 0.25);
    const ColorTransform offset(1, 1, 1, 1, 0, 0, 0, 10);
    auto shader = orb::graphics::tile::OrbGraphicsShader::make();
    // A second frame over the same graphic a. The case that uses it expects it to join fa's batch,
    // because batching follows the graphic, not the frame.
    const auto fa2 = wholeFrame(a);
    std::shared_ptr<OrbFrame> gone;
    {
        auto g = makeGraphic(4, 4, 0xFF0000FF);
        gone = wholeFrame(g);
    }
    ASSERT_EQ(gone->get_parent(), nullptr);
    struct Draw {
        std::shared_ptr<OrbFrame> frame;
        const ColorTransform* transform;
        stagekit::display::OptBlendMode blend;
        bool smoothing;
        std::shared_ptr<orb::graphics::tile::OrbGraphicsShader> shader;
    };
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        // Quads expected in each batch, in stack order. Its length is the number of batches the
        // draws must make.
        std::vector<int> quadsPerItem;
    } cases[] = {
        {"one graphic, same settings", {{fa, nullptr, {}, false, {}}, {fa, nullptr, {}, false, {}}}, {2}},
        {"A, B, A",
         {{fa, nullptr, {}, false, {}}, {fb, nullptr, {}, false, {}}, {fa, nullptr, {}, false, {}}},
         {1, 1, 1}},
        {"red multiplier, then none", {{fa, &redHalf, {}, false, {}}, {fa, nullptr, {}, false, {}}}, {1, 1}},
        {"alpha only joins a plain batch",
         {{fa, nullptr, {}, false, {}}, {fa, &alphaOnly, {}, false, {}}},
         {2}},
        {"an offset makes a new batch", {{fa, nullptr, {}, false, {}}, {fa, &offset, {}, false, {}}}, {1, 1}},
        {"smoothing on, then off", {{fa, nullptr, {}, true, {}}, {fa, nullptr, {}, false, {}}}, {1, 1}},
        {"two blend modes",
         {{fa, nullptr, BlendMode::ADD, false, {}}, {fa, nullptr, BlendMode::MULTIPLY, false, {}}},
         {1, 1}},
        {"normal and no blend differ",
         {{fa, nullptr, BlendMode::NORMAL, false, {}}, {fa, nullptr, {}, false, {}}},
         {1, 1}},
        {"own shader, then the graphic's",
         {{fa, nullptr, {}, false, shader}, {fa, nullptr, {}, false, {}}},
         {1, 1}},
        {"own shader twice", {{fa, nullptr, {}, false, shader}, {fa, nullptr, {}, false, shader}}, {2}},
        {"two frames of one graphic", {{fa, nullptr, {}, false, {}}, {fa2, nullptr, {}, false, {}}}, {2}},
        // A frame whose graphic is gone draws into a batch of no graphic.
        {"A, then a frame whose graphic is gone",
         {{fa, nullptr, {}, false, {}}, {gone, nullptr, {}, false, {}}},
         {1, 1}},
        {"a frame whose graphic is gone, then A",
         {{gone, nullptr, {}, false, {}}, {fa, nullptr, {}, false, {}}},
         {1, 1}},
        {"a frame whose graphic is gone, twice",
         {{gone, nullptr, {}, false, {}}, {gone, nullptr, {}, false, {}}},
         {2}},
    };
    auto c = camera();
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Clearing between cases parks the previous case's items. Each case then starts from an
        // empty stack and reuses parked items.
        c->clearDrawStack();
        for (const auto& d : cs.draws)
            c->drawPixels(d.frame, nullptr,
                          {.matrix = m,
                           .transform = d.transform,
                           .blend = d.blend,
                           .smoothing = d.smoothing,
                           .shader = d.shader});
        auto stack = stackOf(*c);
        ASSERT_EQ(stack.size(), cs.quadsPerItem.size());
        for (std::size_t i = 0; i < stack.size(); ++i)
            EXPECT_EQ(static_cast<OrbDrawQuadsItem*>(stack[i])->numQuads(), cs.quadsPerItem[i]);
        // The newest batch is both the target's current item and the head of its list of quad
        // items.
        EXPECT_EQ(stack.back(), tileTarget(*c)._currentDrawItem);
        EXPECT_EQ(stack.back(), tileTarget(*c)._headTiles.get());
        // A batch without a graphic draws nothing.
        int drawing = 0;
        // Only batches that have a graphic count as draw calls. Each "gone" batch adds an item but
        // no call.
        for (auto* item : stack) drawing += item->graphics != nullptr;
        renderFrame(*c);
        EXPECT_EQ(OrbDrawBaseItem::drawCalls, drawing);
    }
}

TEST_F(DrawStack, TheBatchTakesTheDrawsSettings) {
    auto c = camera();
    // Both a colour multiplier of 0.5 and a non-zero last argument are set, and the batch must
    // then report both colored and hasColorOffsets.
    const ColorTransform t(0.5, 1, 1, 1, 0, 0, 0, 5);
    c->drawPixels(fa, nullptr, {.matrix = m, .transform = &t, .blend = BlendMode::SCREEN, .smoothing = true});
    const auto& item = *tileTarget(*c)._headTiles;
    EXPECT_EQ(item.graphics, a);
    EXPECT_TRUE(item.colored);
    EXPECT_TRUE(item.hasColorOffsets);
    EXPECT_TRUE(item.antialiasing);
    EXPECT_EQ(item.blend, BlendMode::SCREEN);
    EXPECT_EQ(item.blending, 0);
    EXPECT_EQ(item.shader, nullptr);
}

TEST_F(DrawStack, ItemsComeBackFromTheFreeListInTheirFormerOrder) {
    auto c = camera();
    // Five batches: A, B, A, B, A.
    for (int i = 0; i < 5; ++i) c->drawPixels(i % 2 ? fb : fa, nullptr, {.matrix = m});
    const auto first = stackOf(*c);
    ASSERT_EQ(first.size(), 5u);
    c->clearDrawStack();
    EXPECT_EQ(tileTarget(*c)._headOfDrawStack, nullptr);
    EXPECT_EQ(tileTarget(*c)._currentDrawItem, nullptr);
    EXPECT_EQ(tileTarget(*c)._headTiles, nullptr);
    // The oldest item is on top.
    EXPECT_EQ(freeTiles(), first);
    for (auto* i : first) {
        EXPECT_EQ(i->graphics, nullptr);
        EXPECT_EQ(i->next, nullptr);
        EXPECT_EQ(static_cast<OrbDrawQuadsItem*>(i)->numQuads(), 0);
    }
    // Three batches next frame reuse the first three, in order; two stay parked.
    for (int i = 0; i < 3; ++i) c->drawPixels(i % 2 ? fb : fa, nullptr, {.matrix = m});
    EXPECT_EQ(stackOf(*c), (std::vector<OrbDrawBaseItem*>{first[0], first[1], first[2]}));
    EXPECT_EQ(freeTiles(), (std::vector<OrbDrawBaseItem*>{first[3], first[4]}));
}

TEST_F(DrawStack, CamerasShareTheFreeListsAndADestroyedCameraParksItsItems) {
    auto c1 = camera();
    auto c2 = camera();
    c1->drawPixels(fa, nullptr, {.matrix = m});
    c1->drawPixels(fb, nullptr, {.matrix = m});
    c2->drawPixels(fa, nullptr, {.matrix = m});
    auto used = stackOf(*c1);
    // c2's only item joins c1's two, so three items have been used in all.
    used.push_back(tileTarget(*c2)._headOfDrawStack);
    c1->clearDrawStack();
    // Clearing c1 parks two items, and destroying c2 parks its one, so the shared list holds
    // three.
    c2->destroy();
    EXPECT_EQ(freeTiles().size(), 3u);
    // The other camera draws with the parked items; nothing new is made.
    c1->drawPixels(fa, nullptr, {.matrix = m});
    c1->drawPixels(fb, nullptr, {.matrix = m});
    c1->drawPixels(fa, nullptr, {.matrix = m});
    // Three new batches (A, B, A) are each taken from the three parked items, and the list ends
    // empty.
    for (auto* i : stackOf(*c1)) EXPECT_NE(std::find(used.begin(), used.end(), i), used.end());
    EXPECT_TRUE(freeTiles().empty());
}

TEST_F(DrawStack, TriangleItemsAreParkedLikeQuadItems) {
    auto c = camera();
    // The triangle item is built by hand and installed as the stack's head, current item and
    // triangle list, so that the next quad draw follows it.
    auto t = orb::graphics::tile::OrbDrawTrianglesItem::make();
    t->graphics = a;
    t->indices = {0, 1, 2};
    tileTarget(*c)._headTriangles = t;
    tileTarget(*c)._headOfDrawStack = t.get();
    tileTarget(*c)._currentDrawItem = t.get();
    // A quad after a triangle item starts a new quad batch.
    c->drawPixels(fa, nullptr, {.matrix = m});
    EXPECT_EQ(stackOf(*c).size(), 2u);
    c->clearDrawStack();
    // Clearing parks the triangle item on its own static list and empties its indices and graphic,
    // just as quad items are emptied.
    EXPECT_EQ(OrbTileTarget::_storageTrianglesHead, t);
    EXPECT_TRUE(t->indices.empty());
    EXPECT_EQ(t->graphics, nullptr);
}

TEST_F(DrawStack, CopyPixelsUnderTheTileMethodTranslatesByPointAndFrameOffset) {
    auto c = camera();
    // A frame offset of (3,4) added to the point (10.5,20) gives the translation (13.5,24) with an
    // identity 2×2 part. The rect is the frame's whole 4×4 area.
    fa->offset->set(3, 4);
    c->copyPixels(fa, nullptr, nullptr, Point(10.5, 20));
    const auto& item = *tileTarget(*c)._headTiles;
    EXPECT_EQ(item.transforms, (std::vector<double>{1, 0, 0, 1, 13.5, 24}));
    EXPECT_EQ(item.rects, (std::vector<double>{0, 0, 4, 4}));
}

TEST_F(DrawStack, CopyPixelsBatchesByTheSettingsOfItsRecord) {
    auto c = camera();
    ColorTransform tint(1, 0.5, 1, 1);
    // A scale of 2 with a translation of (100,100). It is passed with the last copy to show the
    // record's matrix is ignored.
    OrbMatrix far(2, 0, 0, 2, 100, 100);
    c->copyPixels(fa, nullptr, nullptr, Point(1, 2));
    // A draw that differs in blend or colour starts a batch of its settings.
    c->copyPixels(fa, nullptr, nullptr, Point(1, 2), {.blend = BlendMode::ADD});
    c->copyPixels(fa, nullptr, nullptr, Point(1, 2), {.transform = &tint, .blend = BlendMode::ADD});
    // The same settings join it; the record's matrix is not read, the point
    // places the quad.
    c->copyPixels(fa, nullptr, nullptr, Point(5, 6),
                  {.matrix = far, .transform = &tint, .blend = BlendMode::ADD});
    const auto stack = stackOf(*c);
    ASSERT_EQ(stack.size(), 3u);
    const auto& plain = static_cast<const OrbDrawQuadsItem&>(*stack[0]);
    const auto& added = static_cast<const OrbDrawQuadsItem&>(*stack[1]);
    const auto& tinted = static_cast<const OrbDrawQuadsItem&>(*stack[2]);
    EXPECT_FALSE(plain.blend.has_value());
    EXPECT_EQ(added.blend, BlendMode::ADD);
    EXPECT_FALSE(added.colored);
    EXPECT_TRUE(tinted.colored);
    EXPECT_EQ(tinted.numQuads(), 2);
    // Six numbers per quad: an identity 2×2 part followed by the points (1,2) and (5,6). The
    // matrix far leaves no trace.
    EXPECT_EQ(tinted.transforms, (std::vector<double>{1, 0, 0, 1, 1, 2, 1, 0, 0, 1, 5, 6}));
    // takes compares transform, blend and smoothing. Adding smoothing, or dropping the tint, makes
    // the draw not join this batch.
    EXPECT_TRUE(tinted.takes({.transform = &tint, .blend = BlendMode::ADD}));
    EXPECT_FALSE(tinted.takes({.transform = &tint, .blend = BlendMode::ADD, .smoothing = true}));
    EXPECT_FALSE(tinted.takes({.blend = BlendMode::ADD}));
}

TEST_F(DrawStack, NQuadsOfOneGraphicAreOneDrawCall) {
    auto c = camera();
    // Five hundred draws of one frame at different positions share one batch, so the frame costs
    // one draw call.
    for (int i = 0; i < 500; ++i) {
        OrbMatrix at(1, 0, 0, 1, i, i);
        c->drawPixels(fa, nullptr, {.matrix = at});
    }
    renderFrame(*c);
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 1);
    EXPECT_EQ(tileTarget(*c)._headTiles->numQuads(), 500);
}

// --- blit method ----------------------------------------------------------

class BlitDrawStack : public DrawStack {
protected:
    // Reuses the tile fixture's setup, then switches to the blit method. The inherited TearDown
    // switches back to tile.
    void SetUp() override {
        DrawStack::SetUp();
        useTile(false);
    }
};

// For example, at zoom 0.5 the blit matrix maps (40,20) to ((40+960)*0.5, (20+540)*0.5) =
// (500,280). At zoom 2 the 960 by 540 view hides 480 and 270 pixels, so 490.7 lands at 10.
TEST_F(BlitDrawStack, CopyPixelsAtZoomOneTwoAndAHalf) {
    auto dot = std::make_shared<BitmapData>(2, 2, true, 0xFF0000FF);
    struct Case {
        double zoom;
        Point dest;
        int x, y;  // where the copy's top-left pixel lands in the buffer
    } cases[] = {
        {1, Point(10.7, 20.2), 10, 20},
        // 480 and 270 hidden on the left and the top.
        {2, Point(490.7, 290.2), 10, 20},
        // Below the initial zoom the copy is drawn through the blit matrix:
        // margins of -960 and -540, scale 0.5.
        {0.5, Point(40, 20), 500, 280},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.zoom);
        auto c = camera();
        c->set_zoom(cs.zoom);
        // Applies the new zoom to the buffer and margins before copying.
        c->checkResize();
        c->copyPixels(nullptr, dot, nullptr, cs.dest);
        EXPECT_EQ(c->buffer()->getPixel32(cs.x, cs.y), 0xFF0000FFu);
        // The pixel up and to the left stays empty, so the copy starts exactly at (x,y), with the
        // fractional destination dropped.
        EXPECT_EQ(c->buffer()->getPixel32(cs.x - 1, cs.y - 1), 0u);
        EXPECT_EQ(blitTarget(*c)._useBlitMatrix, cs.zoom < 1);
    }
}

TEST_F(BlitDrawStack, DrawPixelsSubtractsTheMarginsAndCopyFallsBackToTheFrame) {
    auto c = camera(100, 50);
    // The 100 by 50 camera at zoom 2 shows 50 by 25, so the margins are (100-50)/2 = 25 and
    // (50-25)/2 = 12.5.
    c->set_zoom(2);  // margins 25 and 12.5
    c->checkResize();
    // With the margins subtracted, (35,22.5) becomes (10,10). The 4×4 red bitmap then covers
    // pixels 10 to 13, and 14 stays empty.
    OrbMatrix at(1, 0, 0, 1, 35, 22.5);
    c->drawPixels(nullptr, a->bitmap, {.matrix = at});
    EXPECT_EQ(c->buffer()->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(c->buffer()->getPixel32(13, 13), 0xFFFF0000u);
    EXPECT_EQ(c->buffer()->getPixel32(14, 14), 0u);
    // Without a bitmap the frame paints itself at the point, margins not subtracted.
    c->copyPixels(fb, nullptr, nullptr, Point(60, 30));
    EXPECT_EQ(c->buffer()->getPixel32(60, 30), 0xFF00FF00u);
    // Neither: nothing.
    c->copyPixels(nullptr, nullptr, nullptr, Point(0, 0));
    EXPECT_EQ(c->buffer()->getPixel32(0, 0), 0u);
    // No draw items under the blit method: its target keeps no stack, and
    // nothing reaches the free lists.
    EXPECT_EQ(dynamic_cast<OrbTileTarget*>(c->renderTarget.get()), nullptr);
    // With no tile target, startQuadBatch returns no batch and clearDrawStack has nothing to park.
    EXPECT_EQ(c->startQuadBatch(a, {}), nullptr);
    c->clearDrawStack();
    EXPECT_TRUE(freeTiles().empty());
}

}  // namespace

namespace {

// Under the blit method the camera's buffer is also a sprite of its own, and
// a resize swaps the sprite's pixels for the new buffer and lets the old cache
// entry go.
TEST_F(BlitDrawStack, TheScreenSpriteWrapsTheBufferAcrossResizes) {
    auto c = camera(40, 30);
    ASSERT_NE(c->screen(), nullptr);
    EXPECT_EQ(c->screen()->get_pixels(), c->buffer());
    EXPECT_EQ(c->screen()->origin->x, 0);
    EXPECT_EQ(c->screen()->origin->y, 0);
    auto oldGraphic = c->screen()->graphic;
    ASSERT_NE(oldGraphic, nullptr);
    // The screen's graphic is registered in OrbG::bitmap under its key. That key is kept so the
    // test can check the entry is gone after the resize.
    ASSERT_TRUE(oldGraphic->key.has_value());
    const std::string oldKey = *oldGraphic->key;
    EXPECT_EQ(OrbG::bitmap->get(oldKey), oldGraphic);

    c->set_width(50);
    // The width change takes effect only at checkResize, which rebuilds the buffer at the new
    // size.
    c->checkResize();
    EXPECT_EQ(c->buffer()->get_width(), 50);
    EXPECT_EQ(c->screen()->get_pixels(), c->buffer());
    EXPECT_NE(c->screen()->graphic, oldGraphic);
    EXPECT_EQ(c->screen()->origin->x, 0);
    EXPECT_EQ(OrbG::bitmap->get(oldKey), nullptr) << "the old surface's entry left the cache";

    c->screen()->dirty = false;
    c->destroy();
    // Destroying the camera drops its screen sprite.
    EXPECT_EQ(c->screen(), nullptr);
}

}  // namespace

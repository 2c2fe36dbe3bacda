// Triangle batches: whole triangles only, one drawTriangles call with both
// windings and repeating texture coordinates, nothing under the blit method,
// and reset.
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/geom/ColorTransform.h"
#include "tests/orb/CameraTargets.h"

using orb::OrbCamera;
using orb::OrbG;
using orb::graphics::OrbGraphic;
using orb::graphics::tile::OrbDrawBaseItem;
using orb::graphics::tile::OrbDrawItemType;
using orb::graphics::tile::OrbDrawTrianglesItem;
namespace gfx = stagekit::display::gfx;

namespace {

// Each test starts from a 64 by 32 camera under the tile method and a triangle item bound to an 8
// by 8 opaque green graphic. Tests differ only in the indices and flags they set before rendering.
class OrbDrawTrianglesItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These are process-wide switches, so every test sets them here rather than relying on
        // what the previous test left behind.
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        camera = OrbCamera::make(0, 0, 64, 32);
        graphic =
            OrbGraphic::createGraphic(std::make_shared<stagekit::display::BitmapData>(8, 8, true, 0xFF00FF00),
                                      std::nullopt, false, false);
        // The item gets four vertices but no indices, so each test chooses how many triangles it
        // forms.
        item = OrbDrawTrianglesItem::make();
        item->graphics = graphic;
        // Flat x,y pairs give four corners of a 10 by 10 square: (0,0), (10,0), (0,10) and
        // (10,10).
        item->vertices = {0, 0, 10, 0, 0, 10, 10, 10};
        // Texture coordinates run to 2 on both axes, so the texture must wrap to tile twice across
        // the square; this is what the REPEAT checks rely on.
        item->uvtData = {0, 0, 2, 0, 0, 2, 2, 2};
        // There are four entries, matching the four vertices; the last one is translucent, so the
        // batch is not fully opaque.
        item->alphas = {1, 1, 1, 0.5};
        // The draw-call counter is static and shared by all items, so it is zeroed so that each
        // test counts only its own renders.
        OrbDrawBaseItem::drawCalls = 0;
    }
    // Restores the switches that NeverDrawsUnderTheBlitMethod flips, so later tests in the process
    // see the tile method again.
    void TearDown() override {
        camera->destroy();
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
    }
    // These are the commands recorded on the fixture camera's canvas, which is where every render
    // into drawCanvas(*camera) lands.
    const std::vector<stagekit::display::GraphicsCommand>& commands() {
        return camera->canvas()->get_graphics()->commands();
    }

    std::shared_ptr<OrbCamera> camera;
    std::shared_ptr<OrbGraphic> graphic;
    std::shared_ptr<OrbDrawTrianglesItem> item;
};

// A freshly made item has no colour multipliers at all (nullopt), unlike a reset item, which keeps
// an empty vector.
TEST_F(OrbDrawTrianglesItemTest, ANewItemIsEmpty) {
    auto fresh = OrbDrawTrianglesItem::make();
    EXPECT_EQ(fresh->type, OrbDrawItemType::TRIANGLES);
    EXPECT_EQ(fresh->get_numTriangles(), 0);
    EXPECT_TRUE(fresh->vertices.empty() && fresh->indices.empty() && fresh->uvtData.empty());
    EXPECT_FALSE(fresh->colorMultipliers.has_value());
    EXPECT_EQ(fresh->shader, nullptr);
}

TEST_F(OrbDrawTrianglesItemTest, OnlyWholeTrianglesCount) {
    struct Case {
        std::vector<int> indices;
        int triangles;
        int calls;
    } cases[] = {{{0, 1}, 0, 0}, {{0, 1, 2}, 1, 1}, {{0, 1, 2, 1, 2, 3, 3}, 2, 1}};
    for (const auto& c : cases) {
        // The counter and the recorded commands are cleared for each case, so the per-case
        // expectations do not add up across iterations.
        OrbDrawBaseItem::drawCalls = 0;
        camera->canvas()->get_graphics()->clear();
        item->indices = c.indices;
        EXPECT_EQ(item->get_numTriangles(), c.triangles);
        item->render(orb::testing::drawCanvas(*camera));
        EXPECT_EQ(OrbDrawBaseItem::drawCalls, c.calls);
        if (c.calls) {
            // The whole index vector is passed on.
            const auto& cmds = commands();
            // Four commands are recorded: the blend override, the shader fill, the triangles and
            // the end of the fill. Index 2 is the triangle command.
            ASSERT_EQ(cmds.size(), 4u);
            const auto& tri = std::get<gfx::DrawTriangles>(cmds[2]);
            // The leftover seventh index stays in the vector passed on; only the counted triangles
            // are rounded down.
            EXPECT_EQ(tri.indices, c.indices);
        } else {
            // With no whole triangle nothing is recorded, not even the blend or fill commands.
            EXPECT_TRUE(commands().empty());
        }
    }
}

TEST_F(OrbDrawTrianglesItemTest, RenderDrawsBothWindingsWithRepeatAndEndsTheFill) {
    // Triangle (0,1,2) and triangle (2,1,3) wind in opposite directions on screen, so both survive
    // only if culling is NONE.
    item->indices = {0, 1, 2, 2, 1, 3};
    // With antialiasing set, the bitmap input is expected to be sampled with LINEAR filtering.
    item->antialiasing = true;
    item->render(orb::testing::drawCanvas(*camera));
    const auto& cmds = commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<gfx::OverrideBlendMode>(cmds[0]));
    EXPECT_TRUE(std::holds_alternative<gfx::BeginShaderFill>(cmds[1]));
    const auto& tri = std::get<gfx::DrawTriangles>(cmds[2]);
    EXPECT_TRUE(std::holds_alternative<gfx::EndFill>(cmds[3]));
    EXPECT_EQ(tri.vertices, item->vertices);
    EXPECT_EQ(tri.uvtData, item->uvtData);
    EXPECT_EQ(tri.culling, stagekit::display::TriangleCulling::NONE);
    ASSERT_TRUE(tri.snapshot);
    const auto* bitmap = tri.snapshot->input("bitmap");
    ASSERT_TRUE(bitmap);
    // REPEAT is needed because the texture coordinates reach 2 (see SetUp).
    EXPECT_EQ(bitmap->wrap, stagekit::display::ShaderRepeat::REPEAT);
    EXPECT_EQ(bitmap->filter, stagekit::display::ShaderFilter::LINEAR);
    EXPECT_EQ(tri.snapshot->value("alpha"), item->alphas);
    // No colour transform is set on this item, so the shader flag is expected as a single 0.
    EXPECT_EQ(tri.snapshot->value("hasColorTransform"), (std::vector<double>{0}));
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 1);
}

// The lighter programs are shared by every graphic's shader, so what a batch
// leaves in them must not reach another graphic's batch: the wrap a triangle
// batch sets stays with the shader it named, for that shader's later quad
// batches whichever program draws them, and a batch's bitmap is not kept
// alive by a shared program once its graphic is gone.
TEST_F(OrbDrawTrianglesItemTest, AWrapSetByATriangleBatchStaysWithItsOwnGraphic) {
    using stagekit::display::ShaderRepeat;
    auto other = OrbGraphic::createGraphic(
        std::make_shared<stagekit::display::BitmapData>(8, 8, true, 0xFF0000FF), std::nullopt, false, false);
    // Each batch picks which graphic it draws: its own, or the other one. It also picks triangles
    // or quads, whether it is coloured, and whether all its alphas are 1.
    struct Batch {
        bool otherGraphic, triangles, colored, opaque;
    };
    struct Case {
        const char* name;
        std::vector<Batch> batches;
        // This is the wrap expected on the bitmap input of the last batch's snapshot. REPEAT means
        // the graphic's own earlier triangle batch carried over; CLAMP means nothing leaked from
        // another graphic.
        ShaderRepeat lastWrap;
    } cases[] = {
        {"triangles, then another graphic's quads",
         {{false, true, false, false}, {true, false, false, false}},
         ShaderRepeat::CLAMP},
        {"opaque triangles, then another graphic's opaque quads",
         {{false, true, false, true}, {true, false, false, true}},
         ShaderRepeat::CLAMP},
        {"triangles, then the same graphic's quads",
         {{false, true, false, false}, {false, false, false, false}},
         ShaderRepeat::REPEAT},
        {"triangles, then the same graphic's coloured quads",
         {{false, true, false, false}, {false, false, true, false}},
         ShaderRepeat::REPEAT},
        {"coloured triangles, then the same graphic's opaque quads",
         {{false, true, true, true}, {false, false, false, true}},
         ShaderRepeat::REPEAT},
        {"quads alone", {{true, false, false, false}}, ShaderRepeat::CLAMP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh graphics: a shader keeps its wrap from case to case.
        auto mine =
            OrbGraphic::createGraphic(std::make_shared<stagekit::display::BitmapData>(8, 8, true, 0xFF00FF00),
                                      std::nullopt, false, false);
        auto theirs =
            OrbGraphic::createGraphic(std::make_shared<stagekit::display::BitmapData>(8, 8, true, 0xFF0000FF),
                                      std::nullopt, false, false);
        // Only the final batch's snapshot is checked; earlier batches are there to leave state
        // behind.
        std::shared_ptr<const stagekit::display::ShaderSnapshot> last;
        for (const auto& b : c.batches) {
            camera->canvas()->get_graphics()->clear();
            const auto& g = b.otherGraphic ? theirs : mine;
            if (b.triangles) {
                auto t = OrbDrawTrianglesItem::make();
                t->graphics = g;
                t->vertices = {0, 0, 10, 0, 0, 10};
                t->indices = {0, 1, 2};
                t->uvtData = {0, 0, 2, 0, 0, 2};
                // Opaque batches use alpha 1 on every vertex, and the others drop one vertex to
                // 0.5, so each case covers both alpha paths.
                t->alphas = {1, 1, b.opaque ? 1 : 0.5};
                t->colored = b.colored;
                t->render(orb::testing::drawCanvas(*camera));
                // The triangles command is at index 2, after the blend override and the fill. at()
                // fails loudly if fewer commands were recorded.
                const auto* tri = std::get_if<gfx::DrawTriangles>(&commands().at(2));
                ASSERT_TRUE(tri && tri->snapshot);
                last = tri->snapshot;
            } else {
                auto frame = orb::graphics::frames::OrbFrame::make(g);
                frame->set_frame(orb::math::OrbRect::get(0, 0, 4, 4));
                auto q = orb::graphics::tile::OrbDrawQuadsItem::make();
                q->graphics = g;
                q->colored = b.colored;
                stagekit::geom::ColorTransform half(1, 1, 1, b.opaque ? 1 : 0.5);
                q->addQuad(*frame, orb::math::OrbMatrix(), &half);
                q->render(orb::testing::drawCanvas(*camera));
                // The quad command is looked up from the end, so the check does not depend on how
                // many commands come before it.
                const auto* quads = std::get_if<gfx::DrawQuads>(&commands().back());
                ASSERT_TRUE(quads && quads->snapshot);
                last = quads->snapshot;
            }
        }
        ASSERT_TRUE(last && last->input("bitmap"));
        EXPECT_EQ(last->input("bitmap")->wrap, c.lastWrap);
    }
    // A graphic drawn once and destroyed leaves nothing holding its bitmap.
    std::weak_ptr<stagekit::display::BitmapData> bitmap = other->bitmap;
    auto frame = orb::graphics::frames::OrbFrame::make(other);
    frame->set_frame(orb::math::OrbRect::get(0, 0, 4, 4));
    // The graphic is drawn once opaque and once translucent, so both alpha paths have seen its
    // bitmap before the check.
    for (const double alpha : {1.0, 0.5}) {
        auto q = orb::graphics::tile::OrbDrawQuadsItem::make();
        q->graphics = other;
        stagekit::geom::ColorTransform t(1, 1, 1, alpha);
        q->addQuad(*frame, orb::math::OrbMatrix(), &t);
        q->render(orb::testing::drawCanvas(*camera));
    }
    // Clearing drops the recorded commands, whose snapshots would otherwise still reference the
    // bitmap.
    camera->canvas()->get_graphics()->clear();
    other->destroy();
    other = nullptr;
    // The test's own references go last, so that any bitmap still alive afterwards must be held
    // elsewhere.
    frame = nullptr;
    EXPECT_TRUE(bitmap.expired());
}

TEST_F(OrbDrawTrianglesItemTest, NeverDrawsUnderTheBlitMethod) {
    item->indices = {0, 1, 2};
    // The switches are flipped before the camera is made, so the new camera is created under the
    // blit method.
    OrbG::renderTile = false;
    OrbG::renderBlit = true;
    // A camera of the blit method has no canvas to hand over.
    auto blit = OrbCamera::make(0, 0, 64, 32);
    item->render(orb::testing::drawCanvas(*blit));
    blit->destroy();
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 0);
    // The fixture's tile camera also stays empty, so the item recorded nothing anywhere.
    EXPECT_TRUE(commands().empty());
}

TEST_F(OrbDrawTrianglesItemTest, ResetEmptiesEveryBufferAndCursor) {
    item->indices = {0, 1, 2};
    item->colors = {1, 2, 3};
    // Sixteen multipliers are set so that reset has a non-empty optional to empty.
    item->colorMultipliers = std::vector<double>(16, 1);
    // Non-zero cursors are set first, so their return to 0 shows that reset did the rewinding.
    item->verticesPosition = 8;
    item->indicesPosition = 3;
    item->colorsPosition = 3;
    item->reset();
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_TRUE(item->vertices.empty() && item->indices.empty() && item->uvtData.empty() &&
                item->colors.empty());
    EXPECT_TRUE(item->alphas.empty());
    // Reset keeps the multiplier vector present but empties it, unlike a fresh item, where it is
    // absent.
    ASSERT_TRUE(item->colorMultipliers);
    EXPECT_TRUE(item->colorMultipliers->empty());
    EXPECT_EQ(item->verticesPosition, 0);
    EXPECT_EQ(item->indicesPosition, 0);
    EXPECT_EQ(item->colorsPosition, 0);
}

}  // namespace

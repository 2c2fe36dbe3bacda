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
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"

using orb::OrbCamera;
using orb::OrbG;
using orb::graphics::OrbGraphic;
using orb::graphics::tile::OrbDrawBaseItem;
using orb::graphics::tile::OrbDrawItemType;
using orb::graphics::tile::OrbDrawTrianglesItem;
namespace gfx = stagekit::display::gfx;

namespace {

class OrbDrawTrianglesItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        camera = OrbCamera::make(0, 0, 64, 32);
        graphic =
            OrbGraphic::createGraphic(std::make_shared<stagekit::display::BitmapData>(8, 8, true, 0xFF00FF00),
                                      std::nullopt, false, false);
        item = OrbDrawTrianglesItem::make();
        item->graphics = graphic;
        item->vertices = {0, 0, 10, 0, 0, 10, 10, 10};
        item->uvtData = {0, 0, 2, 0, 0, 2, 2, 2};
        item->alphas = {1, 1, 1, 0.5};
        OrbDrawBaseItem::drawCalls = 0;
    }
    void TearDown() override {
        camera->destroy();
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
    }
    const std::vector<stagekit::display::GraphicsCommand>& commands() {
        return camera->canvas->get_graphics()->commands();
    }

    std::shared_ptr<OrbCamera> camera;
    std::shared_ptr<OrbGraphic> graphic;
    std::shared_ptr<OrbDrawTrianglesItem> item;
};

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
        OrbDrawBaseItem::drawCalls = 0;
        camera->canvas->get_graphics()->clear();
        item->indices = c.indices;
        EXPECT_EQ(item->get_numTriangles(), c.triangles);
        item->render(*camera);
        EXPECT_EQ(OrbDrawBaseItem::drawCalls, c.calls);
        if (c.calls) {
            // The whole index vector is passed on.
            const auto& cmds = commands();
            ASSERT_EQ(cmds.size(), 4u);
            const auto& tri = std::get<gfx::DrawTriangles>(cmds[2]);
            EXPECT_EQ(tri.indices, c.indices);
        } else {
            EXPECT_TRUE(commands().empty());
        }
    }
}

TEST_F(OrbDrawTrianglesItemTest, RenderDrawsBothWindingsWithRepeatAndEndsTheFill) {
    item->indices = {0, 1, 2, 2, 1, 3};
    item->antialiasing = true;
    item->render(*camera);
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
    EXPECT_EQ(bitmap->wrap, stagekit::display::ShaderRepeat::REPEAT);
    EXPECT_EQ(bitmap->filter, stagekit::display::ShaderFilter::LINEAR);
    EXPECT_EQ(tri.snapshot->value("alpha"), item->alphas);
    EXPECT_EQ(tri.snapshot->value("hasColorTransform"), (std::vector<double>{0}));
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 1);
}

TEST_F(OrbDrawTrianglesItemTest, NeverDrawsUnderTheBlitMethod) {
    item->indices = {0, 1, 2};
    OrbG::renderTile = false;
    OrbG::renderBlit = true;
    item->render(*camera);
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 0);
    EXPECT_TRUE(commands().empty());
}

TEST_F(OrbDrawTrianglesItemTest, ResetEmptiesEveryBufferAndCursor) {
    item->indices = {0, 1, 2};
    item->colors = {1, 2, 3};
    item->colorMultipliers = std::vector<double>(16, 1);
    item->verticesPosition = 8;
    item->indicesPosition = 3;
    item->colorsPosition = 3;
    item->reset();
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_TRUE(item->vertices.empty() && item->indices.empty() && item->uvtData.empty() &&
                item->colors.empty());
    EXPECT_TRUE(item->alphas.empty());
    ASSERT_TRUE(item->colorMultipliers);
    EXPECT_TRUE(item->colorMultipliers->empty());
    EXPECT_EQ(item->verticesPosition, 0);
    EXPECT_EQ(item->indicesPosition, 0);
    EXPECT_EQ(item->colorsPosition, 0);
}

}  // namespace

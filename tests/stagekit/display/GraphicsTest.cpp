/*
 * Checks Graphics both as a command recorder and through rendering. It covers the commands kept,
 * bounds with and without strokes and quad batches, and pixels from drawing a Shape or Sprite into
 * a transparent BitmapData with render. QuadPixels fills an EngineLikeShader's per-vertex
 * parameters and draws one quad batch, testing how alpha, colour multipliers and offsets combine
 * and clamp on premultiplied texels. Drawing into a bitmap leaves out the drawn object's own
 * transforms, so QuadPixels draws a holder with the canvas inside.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Sprite.h"
#include "support/gl/EngineLikeShader.h"

using namespace stagekit::display;
using stagekit::geom::ColorTransform;
using stagekit::geom::Matrix;
using stagekit::geom::Rectangle;

namespace {

int channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Draws o with no extra matrix into a new w × h transparent bitmap filled with bg.
std::shared_ptr<BitmapData> render(DisplayObject& o, int w, int h, std::uint32_t bg = 0) {
    auto bd = std::make_shared<BitmapData>(w, h, true, bg);
    bd->draw(o);
    return bd;
}

// Five calls record five commands. The fill colour loses its top byte, 0xFF112233 becoming
// 0x112233, and clear empties the list so getBounds reports no bounds.
TEST(Graphics, CommandsAreRecordedInOrderAndClearEmptiesThem) {
    Graphics g;
    auto v0 = g.version();
    g.beginFill(0xFF112233, 0.5);
    g.moveTo(1, 2);
    g.lineTo(3, 4);
    g.endFill();
    g.overrideBlendMode(std::nullopt);
    ASSERT_EQ(g.commands().size(), 5u);
    auto& fill = std::get<gfx::BeginFill>(g.commands()[0]);
    EXPECT_EQ(fill.color, 0x112233u);  // the alpha travels separately
    EXPECT_DOUBLE_EQ(fill.alpha, 0.5);
    EXPECT_DOUBLE_EQ(std::get<gfx::LineTo>(g.commands()[2]).y, 4);
    EXPECT_FALSE(std::get<gfx::OverrideBlendMode>(g.commands()[4]).blendMode.has_value());
    EXPECT_NE(g.version(), v0);
    g.clear();
    EXPECT_TRUE(g.commands().empty());
    Rectangle b;
    EXPECT_FALSE(g.getBounds(b));
}

// A 6-wide stroke adds 3 on each side, so (0, 0, 20, 10) becomes (-3, -3, 26, 16).
TEST(Graphics, BoundsIncludeHalfTheStroke) {
    Graphics g;
    g.lineStyle(6, 0xFFFFFF);
    g.drawRect(0, 0, 20, 10);
    Rectangle b;
    ASSERT_TRUE(g.getBounds(b));
    EXPECT_EQ(b, Rectangle(-3, -3, 26, 16));
}

TEST(Graphics, QuadBatchesJoinTheBoundsWithoutTheStrokeWhenTheBoundsAreAskedFor) {
    Graphics g;
    g.lineStyle(6, 0xFFFFFF);
    // Quads: rotated half a turn about their corner, then moved; the bounds
    // are asked for in between and after more drawing.
    const std::vector<double> turned{-1, 0, 0, -1, 10, 10};
    g.drawQuads({0, 0, 4, 2}, nullptr, &turned);
    Rectangle b;
    ASSERT_TRUE(g.getBounds(b));
    // The turned matrix maps (x, y) to (10 - x, 10 - y), so the 4 × 2 quad spans x 6 to 10 and y 8
    // to 10, with no stroke added.
    EXPECT_EQ(b, Rectangle(6, 8, 4, 2));
    const std::vector<double> far{1, 0, 0, 1, 30, 40};
    g.drawQuads({0, 0, 4, 2}, nullptr, &far);
    g.drawRect(50, 50, 2, 2);  // stroked: half the line width around it
    ASSERT_TRUE(g.getBounds(b));
    // The quad at (30, 40) to (34, 42) and the stroked rectangle 50 to 52, widened by 3 to 47 to
    // 55, give x 6 to 55 and y 8 to 55: width 49, height 47.
    EXPECT_EQ(b, Rectangle(6, 8, 49, 47));
    // A quad with a non-finite corner adds nothing.
    const std::vector<double> lost{1, 0, 0, 1, std::nan(""), 0};
    g.drawQuads({0, 0, 1, 1}, nullptr, &lost);
    ASSERT_TRUE(g.getBounds(b));
    EXPECT_EQ(b, Rectangle(6, 8, 49, 47));
    // Cleared: no bounds, and quads recorded before the clear are forgotten.
    g.drawQuads({0, 0, 4, 2}, nullptr, &far);
    g.clear();
    EXPECT_FALSE(g.getBounds(b));
    // Without transforms the quad sits on its rectangle, and hitTest follows that area.
    g.drawQuads({0, 0, 1, 1});
    ASSERT_TRUE(g.getBounds(b));
    EXPECT_EQ(b, Rectangle(0, 0, 1, 1));
    EXPECT_TRUE(g.hitTest(0.5, 0.5));
    EXPECT_FALSE(g.hitTest(1.5, 0.5));
}

TEST(Graphics, FillsHonourColourAlphaAndColourTransform) {
    auto s = std::make_shared<Shape>();
    s->get_graphics()->beginFill(0xFF0000, 0.5);
    s->get_graphics()->drawRect(0, 0, 4, 4);
    s->get_graphics()->endFill();
    auto bd = render(*s, 6, 6);
    // A red fill at alpha 0.5 reads back with alpha 128 and with red near 255 once divided by
    // alpha.
    EXPECT_EQ(channel(bd->getPixel32(1, 1), 24), 128);
    EXPECT_NEAR(channel(bd->getPixel32(1, 1), 16), 255, 1);
    EXPECT_EQ(bd->getPixel32(5, 5), 0u);

    auto target = std::make_shared<BitmapData>(6, 6, true, 0);
    // The colour transform zeroes red and adds 255 green, turning the fill green while keeping its
    // alpha.
    target->draw(*s, std::nullopt, ColorTransform(0, 1, 1, 1, 0, 255, 0, 0));
    EXPECT_NEAR(channel(target->getPixel32(1, 1), 8), 255, 1);
    EXPECT_NEAR(channel(target->getPixel32(1, 1), 16), 0, 1);
}

// drawRect(0, 0, 20, 20) with a 6-wide stroke covers x -3 to 3 and 17 to 23. Inside the 20-pixel
// bitmap that leaves columns 0 to 2 and 17 to 19.
TEST(Graphics, AStrokeIsCentredOnThePath) {
    auto s = std::make_shared<Shape>();
    s->get_graphics()->lineStyle(6, 0xFFFFFF);
    s->get_graphics()->drawRect(0, 0, 20, 20);
    auto bd = render(*s, 20, 20);
    // Three pixels of the six-pixel frame fall inside the bitmap.
    EXPECT_EQ(bd->getPixel32(2, 10), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(3, 10), 0u);
    EXPECT_EQ(bd->getPixel32(17, 10), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(16, 10), 0u);
}

TEST(Graphics, PolygonsFromMoveToAndLineToAreFilled) {
    auto s = std::make_shared<Sprite>();
    auto* g = s->get_graphics().get();
    g->beginFill(0x00FF00, 1);
    g->moveTo(0, 0);
    g->lineTo(10, 0);
    g->lineTo(0, 10);
    g->endFill();
    // The fill closes the path back to (0, 0), giving the triangle below the line x + y = 10; (8,
    // 8) lies outside it.
    auto bd = render(*s, 10, 10);
    EXPECT_EQ(bd->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(bd->getPixel32(8, 8), 0u);
}

TEST(Graphics, LinearGradientColourAtKnownPoints) {
    // A vertical gradient over the full height, as the preloader screen draws it.
    auto s = std::make_shared<Shape>();
    Matrix m;
    // A unit box turned to vertical, then scaled by 100 to the rectangle's height. Ratios 0 and
    // 255 put black at the top and white at the bottom.
    m.createGradientBox(1, 1, M_PI / 2);
    m.scale(100, 100);
    s->get_graphics()->beginGradientFill(GradientType::LINEAR, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255}, m);
    s->get_graphics()->drawRect(0, 0, 10, 100);
    s->get_graphics()->endFill();
    auto bd = render(*s, 10, 100);
    EXPECT_NEAR(channel(bd->getPixel32(5, 0), 16), 1, 2);
    EXPECT_NEAR(channel(bd->getPixel32(5, 50), 0), 128, 3);  // pixel centre 50.5 of 100
    EXPECT_NEAR(channel(bd->getPixel32(5, 99), 8), 254, 2);
    EXPECT_EQ(channel(bd->getPixel32(5, 75), 24), 255);
    // Horizontal at rotation 0.
    auto h = std::make_shared<Shape>();
    Matrix mh;
    // With no rotation the gradient runs left to right over 200 pixels, so x 10 is nearly pure red
    // and x 190 nearly pure blue.
    mh.createGradientBox(200, 10);
    h->get_graphics()->beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, mh);
    h->get_graphics()->drawRect(0, 0, 200, 10);
    auto hb = render(*h, 200, 10);
    EXPECT_GT(channel(hb->getPixel32(10, 5), 16), 230);
    EXPECT_GT(channel(hb->getPixel32(190, 5), 0), 230);
}

TEST(Graphics, CirclesAndEllipsesFillTheirArea) {
    auto s = std::make_shared<Shape>();
    s->get_graphics()->beginFill(0xFFFFFF);
    s->get_graphics()->drawCircle(10, 10, 8);
    s->get_graphics()->drawEllipse(20, 0, 10, 20);
    // The circle has centre (10, 10) and radius 8, and the ellipse sits in box (20, 0, 10, 20).
    // Points near each box's corner stay empty.
    auto bd = render(*s, 32, 20);
    EXPECT_EQ(bd->getPixel32(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(1, 1), 0u);
    EXPECT_EQ(bd->getPixel32(25, 10), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(20, 1), 0u);
}

// Quad batches drawn with the engine program's rules on the CPU.
class QuadPixels : public testing::Test {
protected:
    std::shared_ptr<EngineLikeShader> shader = EngineLikeShader::create();
    std::shared_ptr<BitmapData> texture = std::make_shared<BitmapData>(2, 1, true, 0);
    std::shared_ptr<Sprite> canvas = std::make_shared<Sprite>();
    // Drawing a bitmap from an object leaves out the object's own transforms,
    // so the canvas sits in a holder, as on the stage.
    std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
    // Parenting canvas lets its own alpha count when holder is drawn.
    void SetUp() override { holder->addChild(canvas); }

    // One quad covering the 2 × 1 texture at (0, 0), scaled by 2.
    std::uint32_t draw(double alpha, bool colored, std::vector<double> mult, std::vector<double> off,
                       int x = 0) {
        // Each parameter takes one value per vertex, four for one quad. When colored is set, mult
        // and off are repeated four times.
        shader->bitmap->input = texture;
        shader->alpha->value = std::vector<double>(4, alpha);
        shader->hasTransform->value = std::vector<bool>{true};
        shader->hasColorTransform->value = std::vector<bool>{colored};
        if (colored) {
            std::vector<double> m, o;
            for (int v = 0; v < 4; ++v) {
                m.insert(m.end(), mult.begin(), mult.end());
                o.insert(o.end(), off.begin(), off.end());
            }
            shader->colorMultiplier->value = m;
            shader->colorOffset->value = o;
        }
        auto* g = canvas->get_graphics().get();
        g->clear();
        g->beginShaderFill(shader);
        // Scale 2 makes the 2 × 1 texture cover 4 × 2 pixels, so texel x lands at pixel 2x, which
        // is the pixel the return reads.
        std::vector<double> transforms{2, 0, 0, 2, 0, 0};
        g->drawQuads({0, 0, 2, 1}, nullptr, &transforms);
        auto out = std::make_shared<BitmapData>(4, 2, true, 0);
        out->draw(*holder);
        return out->getPixel32(x * 2, 0);
    }
};

// A fully transparent texel reads 0 even with an alpha offset of 255.
TEST_F(QuadPixels, TransparentTexelsStayTransparentUnderAnAlphaOffset) {
    texture->setPixel32(0, 0, 0x00000000);
    EXPECT_EQ(draw(1, true, {1, 1, 1, 1}, {0, 0, 0, 255}), 0u);
}

TEST_F(QuadPixels, ChannelsAreClampedBeforePremultiplying) {
    texture->setPixel32(0, 0, 0x80FF8000);  // premultiplied (0.5, 0.25, 0, 0.5)
    // Unpremultiplied, the texel is (1, 0.5, 0) at alpha 0.5. Red times 2 clamps to 1 before
    // premultiplying, so red reads 0xFF and green 0x80.
    std::uint32_t p = draw(1, true, {2, 1, 1, 1}, {0, 0, 0, 0});
    EXPECT_EQ(channel(p, 24), 0x80);
    EXPECT_NEAR(channel(p, 16), 0xFF, 2);
    EXPECT_NEAR(channel(p, 8), 0x80, 2);
    EXPECT_EQ(channel(p, 0), 0);
}

TEST_F(QuadPixels, OffsetsOfPlusAndMinus255AddAndRemoveAWholeChannel) {
    texture->setPixel32(0, 0, 0xFF808080);
    // Offsets of +255 and -255 saturate red to 0xFF and green to 0, leaving blue 0x80.
    std::uint32_t p = draw(1, true, {1, 1, 1, 1}, {255, -255, 0, 0});
    EXPECT_EQ(p, 0xFFFF0080u);
}

TEST_F(QuadPixels, AnAlphaBroughtToZeroGivesTransparency) {
    texture->setPixel32(0, 0, 0xFF808080);
    // Alpha 255 - 255 = 0 turns the whole pixel to 0 rather than keeping a colour at zero alpha.
    EXPECT_EQ(draw(1, true, {1, 1, 1, 1}, {0, 0, 0, -255}), 0u);
}

TEST_F(QuadPixels, BatchAlphaScalesAllComponentsWithoutAColourTransform) {
    texture->setPixel32(1, 0, 0xFFFF0000);
    // Reads x 1, an opaque red texel. Batch alpha 0.5 halves alpha to 128, while red is still read
    // as 255.
    std::uint32_t p = draw(0.5, false, {}, {}, 1);
    EXPECT_EQ(channel(p, 24), 128);
    EXPECT_NEAR(channel(p, 16), 255, 1);
    // The canvas's own alpha multiplies in.
    canvas->set_alpha(0.5);
    p = draw(1, false, {}, {}, 1);
    EXPECT_EQ(channel(p, 24), 128);
    // ... but its colour transform does not reach the quads.
    canvas->set_alpha(1);
    canvas->set_colorTransform(ColorTransform(0, 0, 0, 1));
    p = draw(1, false, {}, {}, 1);
    EXPECT_NEAR(channel(p, 16), 255, 1);
}

TEST_F(QuadPixels, QuadsFollowTheirMatricesAndRectangles) {
    auto sheet = std::make_shared<BitmapData>(4, 1, true, 0);
    sheet->setPixel32(2, 0, 0xFF00FF00);
    sheet->setPixel32(3, 0, 0xFF0000FF);
    shader->bitmap->input = sheet;
    // Eight alpha values: four vertices for each of two quads.
    shader->alpha->value = std::vector<double>(8, 1.0);
    shader->hasTransform->value = std::vector<bool>{true};
    shader->hasColorTransform->value = std::vector<bool>{false};
    auto* g = canvas->get_graphics().get();
    g->beginShaderFill(shader);
    // Quad 0: rectangle (2, 0, 2, 1) at (5, 1); quad 1: the same, mirrored, at (3, 0).
    std::vector<double> transforms{1, 0, 0, 1, 5, 1, -1, 0, 0, 1, 3, 0};
    g->drawQuads({2, 0, 2, 1, 2, 0, 2, 1}, nullptr, &transforms);
    auto out = std::make_shared<BitmapData>(8, 2, true, 0);
    out->draw(*canvas);
    EXPECT_EQ(out->getPixel32(5, 1), 0xFF00FF00u);
    EXPECT_EQ(out->getPixel32(6, 1), 0xFF0000FFu);
    EXPECT_EQ(out->getPixel32(2, 0), 0xFF00FF00u);  // mirrored: x 3 - u
    EXPECT_EQ(out->getPixel32(1, 0), 0xFF0000FFu);
    EXPECT_EQ(out->getPixel32(0, 0), 0u);
}

}  // namespace

namespace {

// Culling NONE keeps both triangles whatever their winding. The gap at (5, 1) between them stays
// empty.
TEST(Graphics, TrianglesWithoutCullingDrawBothWindings) {
    auto s = std::make_shared<Shape>();
    auto* g = s->get_graphics().get();
    g->beginFill(0xFFFFFF);
    // Left triangle clockwise, right one counter-clockwise.
    g->drawTriangles({0, 0, 4, 0, 0, 4, 10, 0, 6, 4, 10, 4}, nullptr, nullptr, TriangleCulling::NONE);
    g->endFill();
    auto bd = render(*s, 10, 4);
    EXPECT_EQ(bd->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(9, 2), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(5, 1), 0u);
}

// The index list makes the two triangles share vertices 1 and 2. The uvs map the square's corners
// to the texture's corners, so each 4 × 4 quarter shows one texel.
TEST(Graphics, TexturedTrianglesMapTheirUvs) {
    auto tex = std::make_shared<BitmapData>(2, 2, true, 0);
    tex->setPixel32(0, 0, 0xFFFF0000);
    tex->setPixel32(1, 0, 0xFF00FF00);
    tex->setPixel32(0, 1, 0xFF0000FF);
    tex->setPixel32(1, 1, 0xFFFFFFFF);
    auto s = std::make_shared<Shape>();
    auto* g = s->get_graphics().get();
    g->beginBitmapFill(tex, std::nullopt, false, false);
    std::vector<double> uv{0, 0, 1, 0, 0, 1, 1, 1};
    std::vector<int> idx{0, 1, 2, 1, 3, 2};
    g->drawTriangles({0, 0, 8, 0, 0, 8, 8, 8}, &idx, &uv);
    auto bd = render(*s, 8, 8);
    EXPECT_EQ(bd->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(bd->getPixel32(6, 1), 0xFF00FF00u);
    EXPECT_EQ(bd->getPixel32(1, 6), 0xFF0000FFu);
    EXPECT_EQ(bd->getPixel32(6, 6), 0xFFFFFFFFu);
}

}  // namespace

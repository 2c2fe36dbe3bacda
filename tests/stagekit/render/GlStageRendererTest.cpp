// Small scenes drawn by the GL stage renderer and by the software renderer,
// read back and compared pixel by pixel.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "native/gl/Framebuffer.h"
#include "native/gl/HiddenContext.h"
#include "native/gl/Renderer.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/GraphicsShader.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "stagekit/render/StageRenderers.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "support/gl/EngineLikeShader.h"
#include "support/gl/HiddenGl.h"

using namespace stagekit::display;
using stagekit::geom::ColorTransform;
using stagekit::geom::Rectangle;
using stagekit::render::GlStageRenderer;

namespace {

std::shared_ptr<GraphicsShader> engineShader() { return EngineLikeShader::create(); }

// One batch's values on the shared shader, as the engine's items set them.
void setBatch(GraphicsShader& s, const std::shared_ptr<BitmapData>& bitmap, std::vector<double> alphas,
              std::optional<std::vector<double>> mult = std::nullopt,
              std::optional<std::vector<double>> off = std::nullopt) {
    s.bitmap->input = bitmap;
    s.bitmap->filter = ShaderFilter::NEAREST;
    s.parameterAs<double>("alpha")->value = std::move(alphas);
    bool colored = mult.has_value();
    if (colored) {
        s.parameterAs<double>("colorMultiplier")->value = std::move(mult);
        s.parameterAs<double>("colorOffset")->value = std::move(off);
    }
    s.parameterAs<bool>("hasTransform")->value = std::vector<bool>{true};
    s.parameterAs<bool>("hasColorTransform")->value = std::vector<bool>{colored};
}

std::vector<double> repeat4(std::initializer_list<double> v, int quads) {
    std::vector<double> out;
    for (int i = 0; i < quads * 4; ++i) out.insert(out.end(), v);
    return out;
}

int diff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 32; s += 8)
        worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

// A pixel of the current window's drawable, 0xRRGGBB (x, y from the bottom).
std::uint32_t readWindowPixel(int x, int y) {
    unsigned char px[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2];
}

class GlStage : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 48;
    void SetUp() override {
        ORB_WITH_GL(context = gltest::hiddenContext());
        stage = Stage::create(nullptr, kW, kH);
        stage->color = 0x204060;
        gl = std::make_shared<GlStageRenderer>();
    }
    void TearDown() override {
        gl.reset();
        stage.reset();
        context.reset();
    }
    void renderBoth() {
        gl->render(*stage, nullptr);
        sw.render(*stage, nullptr);
    }
    // Pixels where the two renderers differ by more than `tol`.
    int mismatches(int tol = 3, bool print = false) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (diff(gl->pixel(x, y), sw.pixel(x, y)) > tol) {
                    if (print && n < 10)
                        std::printf("  (%d, %d) gl %08X sw %08X\n", x, y, gl->pixel(x, y), sw.pixel(x, y));
                    ++n;
                }
        return n;
    }

    std::unique_ptr<native::gl::HiddenContext> context;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<GlStageRenderer> gl;
    SoftwareRenderer sw;
};

}  // namespace

TEST_F(GlStage, BitmapsUnderAlphaTintAndFlips) {
    auto bd = std::make_shared<BitmapData>(4, 4, true, 0x80FF8000);
    bd->setPixel32(0, 0, 0xFF00FF00);
    bd->setPixel32(3, 3, 0x00000000);
    struct Placement {
        double x, y, sx, sy, alpha;
        bool tint;
    };
    for (Placement p : {Placement{2, 2, 3, 3, 0.5, false}, Placement{30, 2, -3, 3, 1, false},
                        Placement{34, 30, 3, -3, 1, true}, Placement{40, 20, 4, 4, 0.75, true}}) {
        auto b = std::make_shared<Bitmap>(bd);
        b->set_x(p.x);
        b->set_y(p.y);
        b->set_scaleX(p.sx);
        b->set_scaleY(p.sy);
        b->set_alpha(p.alpha);
        if (p.tint) b->set_colorTransform(ColorTransform(0.5, 1, 1, 1, 0, 40, 0, 0));
        stage->addChild(b);
    }
    renderBoth();
    EXPECT_EQ(mismatches(3, true), 0);
    // The flipped copy (scaleX −3 at x 30) shows its first column at the right.
    EXPECT_LE(diff(gl->pixel(28, 3), 0xFF00FF00 & 0xFFFFFFFF), 3);
}

// The engine's camera tree: a node with a scroll rectangle holding a scaled
// canvas whose graphics hold the background, then quad batches of one shared
// shader refilled between batches.
TEST_F(GlStage, CameraCanvasWithQuadBatches) {
    auto sheet = std::make_shared<BitmapData>(8, 4, true, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) sheet->setPixel32(x, y, x < 4 ? 0xFFFF0000 : 0x80FFFF00);
    auto flash = std::make_shared<Sprite>();
    auto clip = std::make_shared<Sprite>();
    auto canvas = std::make_shared<Sprite>();
    flash->set_x(32);
    flash->set_y(24);
    flash->addChild(clip);
    clip->set_scrollRect(Rectangle(0, 0, 50, 36));
    clip->set_x(-25);
    clip->set_y(-18);
    clip->addChild(canvas);
    canvas->set_scaleX(2);
    canvas->set_scaleY(2);
    // A camera tint: it colours the background; the engine's quads keep
    // their own colours (its shader replaces the canvas transform).
    canvas->set_colorTransform(ColorTransform(0.5, 1, 0.25));
    stage->addChild(flash);

    auto shader = engineShader();
    auto& g = *canvas->get_graphics();
    g.beginFill(0x000080, 1);
    g.drawRect(-1, -1, 27, 20);
    // Batch 1: two plain quads, the second at half alpha.
    setBatch(*shader, sheet, {1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5});
    g.beginShaderFill(shader);
    std::vector<double> rects{0, 0, 4, 4, 4, 0, 4, 4};
    std::vector<double> t1{1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 6, 1};
    g.drawQuads(rects, nullptr, &t1);
    // Batch 2, same shader refilled: a coloured quad, partly outside the clip.
    setBatch(*shader, sheet, repeat4({1}, 1), repeat4({0.5, 1, 1, 1}, 1), repeat4({0, 0, 100, 0}, 1));
    g.beginShaderFill(shader);
    std::vector<double> r2{0, 0, 4, 4};
    std::vector<double> t2{1, 0, 0, 1, 22, 14};
    g.drawQuads(r2, nullptr, &t2);
    renderBoth();
    EXPECT_EQ(mismatches(3, true), 0);
    EXPECT_EQ(gl->stats().drawCalls, 3);  // background + one per drawQuads
    EXPECT_EQ(gl->stats().quads, 3);
    EXPECT_EQ(gl->stats().rasterPaints, 0);
}

TEST_F(GlStage, EngineShaderColourCasesMatchTheSoftwareRenderer) {
    auto bd = std::make_shared<BitmapData>(2, 2, true, 0x80FF8000);  // premultiplied (0.5, 0.25, 0, 0.5)
    auto transparent = std::make_shared<BitmapData>(2, 2, true, 0);
    auto opaque = std::make_shared<BitmapData>(2, 2, true, 0xFF336699);
    struct Case {
        std::shared_ptr<BitmapData> bitmap;
        std::vector<double> mult, off;
    };
    const Case cases[] = {
        {bd, {2, 1, 1, 1}, {0, 0, 0, 0}},             // red clamped at 1 before premultiplying
        {transparent, {1, 1, 1, 1}, {0, 0, 0, 200}},  // stays transparent
        {opaque, {1, 1, 1, 1}, {255, 0, -255, 0}},    // +1.0 and −1.0
    };
    auto shader = engineShader();
    auto s = std::make_shared<Sprite>();
    stage->addChild(s);
    auto& g = *s->get_graphics();
    double x = 0;
    for (const Case& c : cases) {
        std::vector<double> m, o;
        for (int v = 0; v < 4; ++v) {
            m.insert(m.end(), c.mult.begin(), c.mult.end());
            o.insert(o.end(), c.off.begin(), c.off.end());
        }
        setBatch(*shader, c.bitmap, {1, 1, 1, 1}, m, o);
        g.beginShaderFill(shader);
        std::vector<double> rect{0, 0, 2, 2}, t{5, 0, 0, 5, x, 0};
        g.drawQuads(rect, nullptr, &t);
        x += 12;
    }
    renderBoth();
    EXPECT_EQ(mismatches(3, true), 0);
    // (0.5, 0.25, 0, 0.5) premultiplied over the stage colour (0x20, 0x40, 0x60).
    EXPECT_LE(diff(gl->pixel(5, 5), 0xFF000000 | (128 + 16) << 16 | (64 + 32) << 8 | 48), 2);
    EXPECT_LE(diff(gl->pixel(17, 5), 0xFF204060), 2);  // transparent texel leaves the stage colour
    EXPECT_LE(diff(gl->pixel(29, 5), 0xFFFF6600), 2);  // red +1, blue −1
}

TEST_F(GlStage, RotatedScrollRectClipsThroughTheStencil) {
    auto holder = std::make_shared<Sprite>();
    auto content = std::make_shared<Shape>();
    content->get_graphics()->beginFill(0xFFCC00, 1);
    content->get_graphics()->drawRect(0, 0, 64, 64);
    holder->addChild(content);
    holder->set_scrollRect(Rectangle(4, 4, 20, 20));
    holder->set_x(32);
    holder->set_y(6);
    holder->set_rotation(45);
    stage->addChild(holder);
    renderBoth();
    // Edges may fall on different pixels; the inside and outside agree.
    EXPECT_LE(mismatches(3), 24);
    EXPECT_LE(diff(gl->pixel(32, 20), 0xFFFFCC00), 2);
    EXPECT_LE(diff(gl->pixel(20, 10), 0xFF204060), 2);
    EXPECT_LE(diff(gl->pixel(44, 10), 0xFF204060), 2);
}

TEST_F(GlStage, VectorContentIsRasterisedOnceUntilItChanges) {
    auto shape = std::make_shared<Shape>();
    shape->get_graphics()->beginFill(0xFF0000, 0.8);
    shape->get_graphics()->drawCircle(20, 20, 12);
    shape->get_graphics()->lineStyle(2, 0xFFFFFF, 1);
    shape->get_graphics()->moveTo(40, 5);
    shape->get_graphics()->lineTo(60, 40);
    stage->addChild(shape);
    renderBoth();
    EXPECT_EQ(gl->stats().rasterPaints, 1);
    EXPECT_LE(mismatches(24), 6);  // antialiased edges resampled once
    EXPECT_LE(diff(gl->pixel(20, 20), sw.pixel(20, 20)), 2);

    shape->set_x(3);  // moving does not repaint
    gl->render(*stage, nullptr);
    EXPECT_EQ(gl->stats().rasterPaints, 0);

    shape->get_graphics()->clear();
    shape->get_graphics()->beginFill(0x00FF00, 1);
    shape->get_graphics()->drawCircle(20, 20, 6);
    renderBoth();
    EXPECT_EQ(gl->stats().rasterPaints, 1);
    EXPECT_LE(diff(gl->pixel(23, 20), 0xFF00FF00), 2);
    EXPECT_LE(diff(gl->pixel(35, 20), 0xFF204060), 2);
}

// Text fields are painted once by their own cairo drawing and then drawn as
// a texture, pixel for pixel like the software renderer.
TEST_F(GlStage, TextFieldsAsCachedRasters) {
    auto tf = stagekit::text::TextField::create();
    tf->set_textColor(0xFFFFFF);
    tf->set_text("Orb");
    tf->set_width(60);
    tf->set_height(30);
    tf->set_x(2);
    tf->set_y(4);
    stage->addChild(tf);
    renderBoth();
    EXPECT_EQ(gl->stats().rasterPaints, 1);
    int lit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) lit += diff(sw.pixel(x, y), 0xFF204060) > 40 ? 1 : 0;
    EXPECT_GT(lit, 10);  // the software renderer shows glyphs
    EXPECT_LE(mismatches(8, true), 2);
    gl->render(*stage, nullptr);
    EXPECT_EQ(gl->stats().rasterPaints, 0);
    tf->set_text("Orb!");
    gl->render(*stage, nullptr);
    EXPECT_EQ(gl->stats().rasterPaints, 1);
}

// A capital whose marks rise over the field's box (DejaVu Sans' U+01DB by
// about 3 pixels at 24) keeps them on both renderers: the raster the GL
// renderer paints holds what the field draws above its box.
TEST_F(GlStage, TextFieldsShowGlyphsRisingOverTheirBox) {
    auto tf = stagekit::text::TextField::create();
    tf->set_defaultTextFormat(stagekit::text::TextFormat::create("DejaVu Sans", 24, 0xFFFFFF));
    tf->set_text("\u01DB\u01DB");
    tf->set_width(60);
    tf->set_height(30);
    tf->set_y(12);
    stage->addChild(tf);
    ASSERT_TRUE(tf->inkTop());
    ASSERT_LT(*tf->inkTop(), 0) << "the marks rise over the box";
    renderBoth();
    EXPECT_LE(mismatches(8, true), 2);
    int litAbove = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < kW; ++x) litAbove += diff(gl->pixel(x, y), 0xFF204060) > 40 ? 1 : 0;
    EXPECT_GT(litAbove, 3) << "the marks above the box";
}

TEST_F(GlStage, BitmapChangedAfterFirstFrameShowsTheChange) {
    auto bd = std::make_shared<BitmapData>(1, 1, false, 0xFFFF0000);
    auto b = std::make_shared<Bitmap>(bd);
    b->set_scaleX(8);
    b->set_scaleY(8);
    stage->addChild(b);
    gl->render(*stage, nullptr);
    EXPECT_LE(diff(gl->pixel(4, 4), 0xFFFF0000), 2);
    bd->setPixel32(0, 0, 0xFF0000FF);
    gl->render(*stage, nullptr);
    EXPECT_LE(diff(gl->pixel(4, 4), 0xFF0000FF), 2);
    // A disposed bitmap draws nothing (and its texture goes).
    bd->dispose();
    gl->render(*stage, nullptr);
    EXPECT_LE(diff(gl->pixel(4, 4), 0xFF204060), 2);
}

TEST_F(GlStage, HiddenAndTransparentSubtreesAreSkipped) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Shape>();
    child->get_graphics()->beginFill(0xFFFFFF, 1);
    child->get_graphics()->drawRect(0, 0, 10, 10);
    parent->addChild(child);
    stage->addChild(parent);
    parent->set_visible(false);
    gl->render(*stage, nullptr);
    EXPECT_EQ(gl->stats().drawCalls, 0);
    parent->set_visible(true);
    parent->set_alpha(0);
    gl->render(*stage, nullptr);
    EXPECT_EQ(gl->stats().drawCalls, 0);
    parent->set_alpha(0.5);
    renderBoth();
    EXPECT_EQ(gl->stats().drawCalls, 1);
    EXPECT_EQ(mismatches(), 0);
}

TEST(StageRenderers, SoftwareWithoutAGlWindow) {
    auto r = stagekit::render::StageRenderers::forWindow(nullptr);
    EXPECT_NE(dynamic_cast<SoftwareRenderer*>(r.get()), nullptr);
}

// A stage made for a GL window draws through GL into the window; one for a
// window without GL through the software renderer.
TEST(StageRenderers, StageOnAGlWindowRendersThroughGl) {
    hostkit::app::Application app;
    runtime::Dynamic rec = runtime::Dynamic::record({{"width", 48}, {"height", 32}});
    rec.asRecord().set("context",
                       runtime::Dynamic::record({{"hardware", true}, {"stencil", true}, {"vsync", false}}));
    auto window = app.createWindow(rec);
    ASSERT_EQ(window->renderContextType(), "opengl");
    auto stage = Stage::create(window.get());
    auto* gl = dynamic_cast<GlStageRenderer*>(stage->renderer().get());
    ASSERT_NE(gl, nullptr);
    stage->color = 0x102030;
    auto s = std::make_shared<Sprite>();
    s->get_graphics()->beginFill(0xFF8000, 1);
    s->get_graphics()->drawRect(4, 4, 10, 10);
    stage->addChild(s);
    stage->onFrame(*window);
    EXPECT_EQ(gl->stats().drawCalls, 1);
    // The frame is in the window's back buffer (rows from the bottom).
    window->makeCurrent();
    native::gl::Framebuffer::bindDefault();
    EXPECT_EQ(readWindowPixel(8, 32 - 1 - 8) & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(readWindowPixel(30, 32 - 1 - 20) & 0xFFFFFF, 0x102030u);
    // A frame left for a late swap shows before the next one is drawn.
    window->swap();
    stage->onFrame(*window);
    window->swapLater();
    ASSERT_TRUE(window->swapPending());
    stage->onFrame(*window);
    EXPECT_FALSE(window->swapPending());
}

TEST(StageRenderers, StageOnASoftwareWindowRendersOnTheCpu) {
    hostkit::app::Application app;
    runtime::Dynamic soft = runtime::Dynamic::record({{"width", 32}, {"height", 32}});
    soft.asRecord().set("context", runtime::Dynamic::record({{"hardware", false}}));
    auto sw = app.createWindow(soft);
    auto stage2 = Stage::create(sw.get());
    EXPECT_NE(dynamic_cast<SoftwareRenderer*>(stage2->renderer().get()), nullptr);
}

// The window may go before its stage (an error unwinding the program, the
// window closed): the stage's renderer, with its GL objects, goes with the
// window, in its context, and the stage never touches the window again.
TEST(StageRenderers, AStageOutlivingItsWindowLetsItsRendererGoWithIt) {
    for (bool hardware : {true, false}) {
        for (bool closeFirst : {true, false}) {
            SCOPED_TRACE(std::string(hardware ? "GL" : "software") +
                         (closeFirst ? ", closed" : ", destroyed"));
            std::shared_ptr<Stage> stage;
            std::weak_ptr<stagekit::display::StageRenderer> renderer;
            {
                hostkit::app::Application app;
                runtime::Dynamic rec = runtime::Dynamic::record({{"width", 48}, {"height", 32}});
                rec.asRecord().set("context",
                                   runtime::Dynamic::record({{"hardware", hardware}, {"vsync", false}}));
                auto window = app.createWindow(rec);
                ASSERT_EQ(window->isGL(), hardware);
                stage = Stage::create(window.get());
                auto bitmap = std::make_shared<BitmapData>(8, 8, false, 0xFF336699);
                stage->addChild(std::make_shared<Bitmap>(bitmap));
                stage->onFrame(*window);  // textures and programs made in the window's context
                renderer = stage->renderer();
                ASSERT_FALSE(renderer.expired());
                if (closeFirst) {
                    window->close();
                    EXPECT_TRUE(renderer.expired()) << "the renderer outlived the closed window";
                    EXPECT_EQ(stage->window(), nullptr);
                }
            }
            EXPECT_TRUE(renderer.expired()) << "the renderer outlived the window";
            EXPECT_EQ(stage->window(), nullptr);
            stage->frame();  // a stage without a window: nothing to draw into
            stage.reset();
        }
    }
}

// A camera-like background (an opaque rectangle a pixel larger than the
// stage, under a scroll rectangle the size of the stage) is written as a
// clear when nothing above it makes it translucent; the picture is the same
// as the software renderer's either way.
TEST_F(GlStage, OpaqueBackgroundOverTheWholeStageIsAClear) {
    struct Case {
        const char* name;
        double alpha;
        ColorTransform tint;
        Rectangle scroll;
        bool clears;
    };
    const Rectangle whole(0, 0, kW, kH);
    const Case cases[] = {
        {"plain", 1, ColorTransform(), whole, true},
        {"tinted parent", 1, ColorTransform(0.5, 1, 0.25, 1, 0, 30, 0, 0), whole, true},
        {"half-alpha parent", 0.5, ColorTransform(), whole, false},
        {"parent alpha offset below opaque", 1, ColorTransform(1, 1, 1, 1, 0, 0, 0, -1), whole, false},
        {"scroll rectangle smaller than the stage", 1, ColorTransform(), Rectangle(0, 0, kW - 1, kH), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage = Stage::create(nullptr, kW, kH);
        stage->color = 0x204060;
        auto node = std::make_shared<Sprite>();
        node->set_scrollRect(c.scroll);
        node->set_alpha(c.alpha);
        node->set_colorTransform(c.tint);
        auto canvas = std::make_shared<Sprite>();
        canvas->get_graphics()->beginFill(0x8040C0, 1);
        canvas->get_graphics()->drawRect(-1, -1, kW + 2, kH + 2);
        canvas->get_graphics()->endFill();
        canvas->get_graphics()->beginFill(0xFFFFFF, 1);
        canvas->get_graphics()->drawRect(10, 10, 4, 4);
        node->addChild(canvas);
        stage->addChild(node);
        renderBoth();
        EXPECT_EQ(mismatches(3, true), 0);
        EXPECT_EQ(gl->gl()->stats().clears, c.clears ? 1 : 0);
        EXPECT_EQ(gl->stats().drawCalls, c.clears ? 1 : 2);
    }
}

// The three forms of a quad batch's transforms (none, two numbers, six
// numbers) drawn with solid, bitmap and shader fills: both renderers paint
// each quad where the drawing's bounds and hit test say it is.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "native/gl/HiddenContext.h"
#include "native/image/Png.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "support/gl/EngineLikeShader.h"
#include "support/gl/HiddenGl.h"

using namespace stagekit::display;
using stagekit::geom::Rectangle;

namespace {

// Each case pairs the transforms list handed to drawQuads with the rectangle where the tests
// expect the quad to land; an empty list stands for the form with no transforms.
struct Form {
    const char* name;
    std::vector<double> transforms;
    Rectangle where;  // the quad in the drawing's (and the stage's) space
};

// The source rectangle is (2, 2, 4, 4). "none" draws it 4 × 4 at the origin. Two numbers {10, 10}
// and the identity-plus-offset matrix both put it at (10, 10). The matrix with a = d = 2 also
// doubles the size to 8 × 8.
const Form kForms[] = {
    {"none", {}, {0, 0, 4, 4}},
    {"offset", {10, 10}, {10, 10, 4, 4}},
    {"matrix", {1, 0, 0, 1, 10, 10}, {10, 10, 4, 4}},
    {"scaled matrix", {2, 0, 0, 2, 10, 10}, {10, 10, 8, 8}},
};

enum class FillKind { Solid, Bitmap, Shader };
const FillKind kFills[] = {FillKind::Solid, FillKind::Bitmap, FillKind::Shader};
// Used only to build the trace label for each case.
const char* nameOf(FillKind f) {
    return f == FillKind::Solid ? "solid" : f == FillKind::Bitmap ? "bitmap" : "shader";
}

constexpr std::uint32_t kColor = 0xFFE03010;  // opaque, as the stage reads it back

// One quad of rectangle (2, 2, 4, 4) of a bitmap in kColor, or a 4 × 4
// solid quad, under the form's transforms.
void draw(Graphics& g, FillKind fill, const Form& form) {
    // Each call gets a new 8 × 8 bitmap filled entirely with kColor. The quad's source rectangle
    // (2, 2, 4, 4) lies inside it, so every texel sampled has that colour.
    auto bitmap = std::make_shared<BitmapData>(8, 8, true, kColor);
    // A single shader, shared by every call in both tests, whose input bitmap is rebound on each
    // shader fill. Because every bitmap holds kColor, quads drawn earlier sample the same colour
    // whichever bitmap is bound.
    static auto shader = EngineLikeShader::create();
    switch (fill) {
        case FillKind::Solid:
            // beginFill takes the colour without its alpha byte, 0xE03010 here; the opaque 0xFF
            // comes back when the stage is read.
            g.beginFill(kColor & 0xFFFFFF);
            break;
        case FillKind::Bitmap:
            g.beginBitmapFill(bitmap);
            break;
        case FillKind::Shader:
            shader->bitmap->input = bitmap;
            // Full alpha on all four channels, a transform applied and no colour transform, so the
            // shader fill should match the plain bitmap fill.
            shader->alpha->value = std::vector<double>{1, 1, 1, 1};
            shader->hasTransform->value = std::vector<bool>{true};
            shader->hasColorTransform->value = std::vector<bool>{false};
            g.beginShaderFill(shader);
            break;
    }
    // The form with no transforms passes nullptr rather than a pointer to an empty vector, so that
    // path is tested too.
    g.drawQuads({2, 2, 4, 4}, nullptr, form.transforms.empty() ? nullptr : &form.transforms);
    g.endFill();
}

class QuadForms : public ::testing::Test {
protected:
    // Large enough for the biggest quad, which ends at 10 + 8 = 18, plus the neighbouring pixels
    // checked outside it.
    static constexpr int kSize = 32;
    void SetUp() override {
        ORB_WITH_GL(context = gltest::hiddenContext());
        stage = Stage::create(nullptr, kSize, kSize);
        stage->color = 0x000000;
        gl = std::make_shared<stagekit::render::GlStageRenderer>();
    }
    // Released in the reverse order of SetUp, so the GL renderer and the stage go while the hidden
    // context still exists.
    void TearDown() override {
        gl.reset();
        stage.reset();
        context.reset();
    }

    std::unique_ptr<native::gl::HiddenContext> context;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<stagekit::render::GlStageRenderer> gl;
    // Held by value and reused; each render replaces the frame it reads back through pixel().
    SoftwareRenderer sw;
};

// Twelve cases, 3 fills × 4 forms, run on the same stage, with one sprite added and then removed
// each time.
TEST_F(QuadForms, EachFormPaintsWhereItsBoundsAre) {
    for (FillKind fill : kFills) {
        for (const Form& form : kForms) {
            SCOPED_TRACE(std::string(nameOf(fill)) + " fill, " + form.name + " transform");
            auto sprite = std::make_shared<Sprite>();
            draw(*sprite->get_graphics(), fill, form);
            stage->addChild(sprite);

            Rectangle b;
            // Stops the case if the graphics report no bounds, since the checks below depend on b.
            ASSERT_TRUE(sprite->get_graphics()->getBounds(b));
            EXPECT_DOUBLE_EQ(b.x, form.where.x);
            EXPECT_DOUBLE_EQ(b.y, form.where.y);
            EXPECT_DOUBLE_EQ(b.width, form.where.width);
            EXPECT_DOUBLE_EQ(b.height, form.where.height);

            const Rectangle& w = form.where;
            // For the 8 × 8 scaled quad at (10, 10), the point is (11.5, 16.5), inside. The miss
            // point is x = 19, one pixel past the right edge at the same height.
            const double inX = w.x + 1.5, inY = w.y + w.height - 1.5;
            EXPECT_TRUE(sprite->get_graphics()->hitTest(inX, inY));
            EXPECT_FALSE(sprite->get_graphics()->hitTest(w.x + w.width + 1, inY));

            gl->render(*stage, nullptr);
            sw.render(*stage, nullptr);
            // These are the inclusive corner pixels. The scaled quad gives x0 = y0 = 10 and x1 =
            // y1 = 17; "none" gives 0 and 3.
            const int x0 = int(w.x), y0 = int(w.y), x1 = int(w.x + w.width) - 1, y1 = int(w.y + w.height) - 1;
            for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
                EXPECT_EQ(sw.pixel(x, y), kColor) << "software at " << x << ", " << y;
                EXPECT_EQ(gl->pixel(x, y), kColor) << "GL at " << x << ", " << y;
            }
            // The pixel to the left of the top-left corner, right of the bottom-right, above the
            // top-left and below the bottom-right. For "none" two of these have a coordinate of -1
            // and are skipped.
            for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1 + 1, y1}, {x0, y0 - 1}, {x1, y1 + 1}}) {
                if (x < 0 || y < 0) continue;
                // The stage's black background, 0x000000, read back as opaque.
                EXPECT_EQ(sw.pixel(x, y), 0xFF000000u) << "software at " << x << ", " << y;
                EXPECT_EQ(gl->pixel(x, y), 0xFF000000u) << "GL at " << x << ", " << y;
            }
            // Leaves the stage empty, so the next case sees only its own quad.
            stage->removeChild(sprite);
        }
    }
}

// Every fill and form at once, each in its own 40 × 40 cell: the two
// renderers agree pixel for pixel. The frames are kept as PNG files beside
// the test program (quad-forms-gl.png, quad-forms-software.png).
TEST_F(QuadForms, AllFormsSideBySideMatchOnBothRenderers) {
    // Four columns, one per form, and three rows, one per fill, give a 160 × 120 stage.
    constexpr int kCell = 40, kW = 4 * kCell, kH = 3 * kCell;
    // A separate stage sized for the grid; the fixture's 32 × 32 stage is not used here.
    auto wide = Stage::create(nullptr, kW, kH);
    wide->color = 0x000000;
    int row = 0;
    for (FillKind fill : kFills) {
        int column = 0;
        for (const Form& form : kForms) {
            auto sprite = std::make_shared<Sprite>();
            draw(*sprite->get_graphics(), fill, form);
            // Each sprite sits 10 pixels into its cell; for example, column 3 of row 2 is at (130,
            // 90).
            sprite->set_x(column * kCell + 10);
            sprite->set_y(row * kCell + 10);
            wide->addChild(sprite);
            ++column;
        }
        ++row;
    }
    gl->render(*wide, nullptr);
    sw.render(*wide, nullptr);
    std::vector<std::uint32_t> glFrame, swFrame;
    // Counts every pixel where the two frames disagree across the whole grid.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Both frames are filled row-major, so pixel (x, y) is at index y * kW + x, as the
            // checks below assume.
            glFrame.push_back(gl->pixel(x, y));
            swFrame.push_back(sw.pixel(x, y));
            if (glFrame.back() != swFrame.back()) ++differ;
        }
    EXPECT_EQ(differ, 0);
    // The scaled quad of the shader row, cell 3 (sprite at (130, 90)):
    // (140, 100) to (148, 108).
    EXPECT_EQ(swFrame[std::size_t(100) * kW + 140], kColor);
    // (147, 107) is the last pixel inside the 8 × 8 quad that starts at (140, 100).
    EXPECT_EQ(swFrame[std::size_t(107) * kW + 147], kColor);
    // (148, 108) is the first pixel past it on the diagonal, which shows the background.
    EXPECT_EQ(swFrame[std::size_t(108) * kW + 148], 0xFF000000u);
    for (auto [name, frame] :
         {std::pair{"quad-forms-gl.png", &glFrame}, {"quad-forms-software.png", &swFrame}}) {
        // The row stride is kW * 4 bytes, one 32-bit pixel per column.
        auto png = native::image::Png::encode(frame->data(), kW, kH, kW * 4, false);
        ASSERT_FALSE(png.empty());
        // Opened in binary mode, so the PNG bytes are written unchanged.
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
}

}  // namespace

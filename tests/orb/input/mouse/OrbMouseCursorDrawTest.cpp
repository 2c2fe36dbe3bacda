// The engine cursor drawn: the default arrow at twice its size with its tip
// 5 pixels left of and above the mouse, through the GL stage renderer (the
// program's) and the software one. The GL frame is saved as
// mouse_cursor.png in the test's working folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "../InputFixture.h"
#include "hostkit/graphics/Image.h"
#include "native/gl/HiddenContext.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/render/GlStageRenderer.h"
#include "support/gl/HiddenGl.h"

namespace {

using orb::input::mouse::GraphicCursor;

// One channel difference at most.
int diff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

class CursorDraw : public input_test::InputGame {};

TEST_F(CursorDraw, TheDefaultArrowAtTwiceItsSize) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    stage->color = 0x305070;
    mouse->load(nullptr, 2, -5, -5);
    moveMouse(40, 30);
    step(1);
    ASSERT_TRUE(mouse->cursorContainer->get_visible());

    stagekit::render::GlStageRenderer gl;
    gl.render(*stage, nullptr);
    stagekit::display::SoftwareRenderer sw;
    sw.render(*stage, nullptr);

    hostkit::graphics::Image shot(160, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) shot.setPixel32(x, y, 0xFF000000 | gl.pixel(x, y));
    auto png = shot.encode();
    std::ofstream("mouse_cursor.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());

    // Every source pixel shows as a 2 x 2 block from (35, 25) on.
    const auto arrowBitmap = GraphicCursor::make();
    GraphicCursor& arrow = *arrowBitmap;
    int opaque = 0;
    for (int sy = 0; sy < arrow.get_height(); sy += 3) {
        for (int sx = 0; sx < arrow.get_width(); sx += 3) {
            const std::uint32_t src = arrow.getPixel32(sx, sy);
            if ((src >> 24) != 255) continue;
            ++opaque;
            const int x = 35 + 2 * sx, y = 25 + 2 * sy;
            EXPECT_LE(diff(gl.pixel(x, y), src), 2) << sx << "," << sy << " gl";
            EXPECT_LE(diff(sw.pixel(x, y), src), 2) << sx << "," << sy << " software";
        }
    }
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(gl.pixel(35, 25) & 0xFFFFFF, arrow.getPixel32(0, 0) & 0xFFFFFF) << "the tip";
    EXPECT_EQ(gl.pixel(34, 25) & 0xFFFFFF, 0x305070u) << "left of the tip";
    EXPECT_EQ(gl.pixel(35, 24) & 0xFFFFFF, 0x305070u) << "above the tip";
    EXPECT_EQ(gl.pixel(35 + 47, 25) & 0xFFFFFF, 0x305070u) << "the arrow's transparent top right";

    mouse->set_visible(false);
    gl.render(*stage, nullptr);
    EXPECT_EQ(gl.pixel(35, 25) & 0xFFFFFF, 0x305070u) << "hidden";
}

}  // namespace

// Frames of the game's player sheet (519 × 12,824, taller than the texture
// limit forced here) drawn as quads by the GL renderer with the frames'
// rectangles and tile matrices, turned and flipped, against the same frames
// painted on the CPU.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hostkit/graphics/Image.h"
#include "native/gl/HiddenContext.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/math/OrbMatrix.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "tests/orb/Screenshot.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/gl/HiddenGl.h"

using orb::OrbG;
using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbTileFrames;
using orb::math::OrbMatrix;
using orb::math::OrbPoint;
using stagekit::display::BitmapData;

namespace {

// An unpremultiplied colour over opaque black, as the stage reads it back.
std::uint32_t overBlack(std::uint32_t argb) {
    // Each colour channel is scaled by alpha with rounding, (c · a + 127) / 255, and the result is
    // made opaque. For example, channel 200 at alpha 128 gives 25727 / 255 = 100.
    const std::uint32_t a = argb >> 24;
    auto ch = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// All four bytes, alpha included, must differ by no more than tol.
bool near(std::uint32_t x, std::uint32_t y, int tol) {
    for (int s = 0; s < 32; s += 8) {
        const int d = int((x >> s) & 0xFF) - int((y >> s) & 0xFF);
        if (d > tol || d < -tol) return false;
    }
    return true;
}

TEST(PlayerSheetGl, TurnedAndFlippedFramesMatchTheirCpuPaint) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    // The global render switches are saved so they can be restored at the end of the test.
    const bool savedTile = OrbG::renderTile, savedBlit = OrbG::renderBlit;
    OrbG::renderTile = true;
    OrbG::renderBlit = false;

    auto image = hostkit::graphics::Image::fromFile(orbtest::sourcePath("assets/images/velora.png"));
    ASSERT_TRUE(image);
    auto sheet = std::make_shared<BitmapData>(0, 0);
    sheet->takeOver(image->get_width(), image->get_height(), image->pixels());
    auto g = OrbGraphic::createGraphic(sheet, "player sheet");
    // One 519-wide column of 458-high tiles on the 12,824-high sheet gives 12,824 / 458 = 28
    // frames.
    auto tiles = OrbTileFrames::fromGraphic(g, OrbPoint::get(519, 458));
    ASSERT_EQ(tiles->frames.size(), 28u);

    struct Case {
        int frame, rotation;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {27, 0, false, false}, {13, 0, true, false}, {5, 90, false, true}, {20, -90, true, false}};
    auto stage = stagekit::display::Stage::create(nullptr, 519, 519);
    stage->color = 0x000000;
    stagekit::render::GlStageRenderer::Options options;
    options.maxTextureSize = 4096;  // the sheet is cut into texture tiles
    stagekit::render::GlStageRenderer gl(options);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "frame " << c.frame << " turn " << c.rotation << " flips " << c.flipX << c.flipY);
        const auto& frame = tiles->frames[static_cast<std::size_t>(c.frame)];
        OrbMatrix m;
        // prepareMatrix fills m with this frame's turn and flips. Its six entries become the
        // quad's transform, and the frame's rectangle becomes the quad's source.
        frame->prepareMatrix(m, c.rotation, c.flipX, c.flipY);
        auto shape = std::make_shared<stagekit::display::Shape>();
        auto& gfx = *shape->get_graphics();
        gfx.beginBitmapFill(g->bitmap);
        const std::vector<double> transform = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        gfx.drawQuads({frame->frame->x, frame->frame->y, frame->frame->width, frame->frame->height}, nullptr,
                      &transform);
        gfx.endFill();
        stage->addChild(shape);
        // Each case renders the stage with only its own shape, then removes it before the next
        // case.
        gl.render(*stage, nullptr);
        stage->removeChild(shape);

        // The reference is the same frame painted on the CPU with the same turn and flips.
        auto cpu = frame->paintRotatedAndFlipped(nullptr, std::nullopt, c.rotation, c.flipX, c.flipY);
        if (c.frame == 5) {
            BitmapData shot(519, 519, true, 0);
            for (int y = 0; y < 519; ++y)
                for (int x = 0; x < 519; ++x) shot.setPixel32(x, y, gl.pixel(x, y));
            saveShot(shot, "player-frame-5-gl-turned-flipped");
        }
        int checked = 0, drawn = 0;
        // Every 11th pixel from offset 3 is sampled. The CPU pixel is composited over the stage's
        // black background before it is compared. drawn counts non-black samples, so a frame that
        // drew nothing would fail below.
        for (int y = 3; y < cpu->get_height(); y += 11) {
            for (int x = 3; x < cpu->get_width(); x += 11) {
                const auto expected = overBlack(cpu->getPixel32(x, y));
                ASSERT_TRUE(near(gl.pixel(x, y), expected, 3))
                    << x << "," << y << ": GL " << std::hex << gl.pixel(x, y) << " CPU " << expected;
                ++checked;
                drawn += expected != 0xFF000000u;
            }
        }
        EXPECT_GT(drawn, 200);
        EXPECT_GT(checked, 1500);
    }
    // The shared bitmap front end is reset and the saved switches are put back.
    OrbG::bitmap->reset();
    OrbG::renderTile = savedTile;
    OrbG::renderBlit = savedBlit;
}

}  // namespace

// Camera geometry under both render methods: scale, view margins, the
// display nodes (flash sprite, scroll rectangle, canvas or bitmap), the
// background rectangle, tint, visibility, and the render target that draws.
#include "orb/OrbCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "stagekit/display/Graphics.h"
#include "tests/orb/CameraTargets.h"

using orb::testing::blitTarget;

using orb::OrbCamera;
using orb::OrbG;
namespace gfx = stagekit::display::gfx;

namespace {

// Runs each camera geometry check twice, once with the tile flags set and once with the blit
// flags, chosen by the test parameter (true means tile). SetUp fixes a 1920 × 1080 game at window
// scale 1 and subscribes a listener that counts cameraResized signals, which the tests reset and
// read around each size change. Cameras come from camera(), which keeps them in made so TearDown
// can destroy them before it unsubscribes and restores scale and flags to tile.
class CameraGeometry : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        OrbG::renderTile = GetParam();
        OrbG::renderBlit = !GetParam();
        OrbG::width = 1920;
        OrbG::height = 1080;
        OrbG::scaleMode->scale->set(1, 1);
        resized = [this](std::shared_ptr<OrbCamera>) { ++resizes; };
        OrbG::cameras->cameraResized->add(resized);
    }
    void TearDown() override {
        OrbG::cameras->cameraResized->remove(resized);
        for (auto& c : made) c->destroy();
        OrbG::scaleMode->scale->set(1, 1);
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
    }
    // Zero width, height or zoom ask for the defaults, so camera() with no arguments gives a
    // camera the size of the game at zoom 1.
    std::shared_ptr<OrbCamera> camera(int x = 0, int y = 0, int w = 0, int h = 0, double zoom = 0) {
        made.push_back(OrbCamera::make(x, y, w, h, zoom));
        return made.back();
    }
    bool tile() const { return GetParam(); }

    std::vector<std::shared_ptr<OrbCamera>> made;
    orb::system::frontEnds::CameraFrontEnd::CameraSignal::Listener resized;
    int resizes = 0;
};

TEST_P(CameraGeometry, ADefaultCameraCoversTheGame) {
    auto c = camera();
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 0);
    EXPECT_EQ(c->width, 1920);
    EXPECT_EQ(c->height, 1080);
    EXPECT_EQ(c->zoom, 1);
    EXPECT_EQ(c->initialZoom, 1);
    EXPECT_EQ(c->scaleX, 1);
    EXPECT_EQ(c->scaleY, 1);
    EXPECT_EQ(c->viewMarginX, 0);
    EXPECT_EQ(c->viewMarginY, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(c->color), 0xFFFFFFFFu);
    EXPECT_EQ(c->bgColor, OrbG::cameras->get_bgColor());
    EXPECT_EQ(c->pixelPerfectRender, !tile());
    // The sprite sits at half the view size, 1920 / 2 and 1080 / 2, and the scroll rectangle is
    // shifted back by the same amounts.
    EXPECT_EQ(c->flashSprite->get_x(), 960);
    EXPECT_EQ(c->flashSprite->get_y(), 540);
    auto rect = c->_scrollRect->get_scrollRect();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->width, 1920);
    EXPECT_EQ(rect->height, 1080);
    EXPECT_EQ(c->_scrollRect->get_x(), -960);
    EXPECT_EQ(c->_scrollRect->get_y(), -540);
    EXPECT_EQ(tile(), c->canvas() != nullptr);
    EXPECT_EQ(!tile(), c->buffer() != nullptr && blitTarget(*c)._flashBitmap != nullptr &&
                           blitTarget(*c)._fill != nullptr);
    if (!tile()) {
        EXPECT_EQ(c->buffer()->get_width(), 1920);
        EXPECT_EQ(c->buffer()->get_height(), 1080);
    }
}

TEST_P(CameraGeometry, ZoomTwoOnAFullHdView) {
    auto c = camera();
    resizes = 0;
    EXPECT_EQ(c->set_zoom(2), 2);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(c->scaleX, 2);
    EXPECT_EQ(c->totalScaleX, 2);
    // The margin is the hidden strip on each side: width / 2 × (zoom − 1) / zoom, so 960 × 1 / 2 =
    // 480, and 540 × 1 / 2 = 270 on y.
    EXPECT_EQ(c->viewMarginX, 480);
    EXPECT_EQ(c->viewMarginY, 270);
    // The clip still covers the view at its initial zoom.
    auto rect = c->_scrollRect->get_scrollRect();
    EXPECT_EQ(rect->width, 1920);
    EXPECT_EQ(rect->height, 1080);
    EXPECT_EQ(c->_scrollRect->get_x(), -960);
    EXPECT_EQ(c->_scrollRect->get_y(), -540);
    if (tile()) {
        // The canvas is offset by −half × (scale − 1), here −960 × 1, so zooming keeps the view's
        // centre in place.
        EXPECT_EQ(c->canvas()->get_x(), -960);
        EXPECT_EQ(c->canvas()->get_y(), -540);
        EXPECT_EQ(c->canvas()->get_scaleX(), 2);
        EXPECT_EQ(c->canvas()->get_scaleY(), 2);
        // The background covers the visible part, a pixel larger on each side.
        c->fill(0x336699, true, 1);
        const auto& cmds = c->canvas()->get_graphics()->commands();
        ASSERT_EQ(cmds.size(), 3u);
        const auto& r = std::get<gfx::DrawRect>(cmds[1]);
        // The rectangle starts one pixel before the margin (480 − 1) and spans the visible 1920 /
        // 2 plus two pixels, giving 962; 1080 / 2 + 2 gives 542.
        EXPECT_EQ(r.x, 479);
        EXPECT_EQ(r.y, 269);
        EXPECT_EQ(r.width, 962);
        EXPECT_EQ(r.height, 542);
    } else {
        EXPECT_EQ(blitTarget(*c)._flashBitmap->get_scaleX(), 2);
        EXPECT_FALSE(blitTarget(*c)._useBlitMatrix);
    }
    // Zoom 0 means the default zoom.
    EXPECT_EQ(c->set_zoom(0), OrbCamera::defaultZoom);
    // The fallback back to the default zoom brings the scale back to 1.
    EXPECT_EQ(c->scaleX, 1);
}

TEST_P(CameraGeometry, SetScaleOnEachAxisAndBelowTheInitialZoom) {
    auto c = camera(0, 0, 800, 600);
    c->setScale(4, 0.5);
    EXPECT_EQ(c->viewMarginX, 800 * 0.5 * 3 / 4);
    // A scale below 1 makes the margin negative: 300 × (0.5 − 1) / 0.5 = −300.
    EXPECT_EQ(c->viewMarginY, 600 * 0.5 * -0.5 / 0.5);
    if (tile()) {
        // The same −half × (scale − 1) rule: −400 × 3 = −1200 on x, and −300 × −0.5 = 150 on y.
        EXPECT_EQ(c->canvas()->get_x(), 3 * -400);
        EXPECT_EQ(c->canvas()->get_y(), -0.5 * -300);
        EXPECT_EQ(c->canvas()->get_scaleY(), 0.5);
    } else {
        // Zoomed out on y: the bitmap is shown at the initial zoom and the
        // picture is drawn through the blit matrix instead.
        EXPECT_TRUE(blitTarget(*c)._useBlitMatrix);
        EXPECT_EQ(blitTarget(*c)._flashBitmap->get_scaleX(), 1);
        EXPECT_EQ(blitTarget(*c)._flashBitmap->get_scaleY(), 1);
    }
}

TEST_P(CameraGeometry, SizesThatChangeNothing) {
    auto c = camera(0, 0, 640, 480);
    resizes = 0;
    // Zero, negative and unchanged widths are all ignored, but set_width still returns its
    // argument.
    for (int w : {0, -5, 640}) {
        EXPECT_EQ(c->set_width(w), w);
        EXPECT_EQ(c->width, 640);
    }
    EXPECT_EQ(c->set_height(-1), -1);
    EXPECT_EQ(resizes, 0);
    // A new width moves the flash offset; the sprite follows at the next set_x.
    EXPECT_EQ(c->set_width(1000), 1000);
    EXPECT_EQ(resizes, 1);
    // The offset is half the new width; the sprite keeps the old 320 until set_x adds the new
    // offset, 10 + 500 = 510.
    EXPECT_EQ(c->_flashOffset->x, 500);
    EXPECT_EQ(c->flashSprite->get_x(), 320);
    c->set_x(10);
    EXPECT_EQ(c->flashSprite->get_x(), 510);
}

TEST_P(CameraGeometry, WindowScaleHalvesTheNodes) {
    auto c = camera(100, 50);
    OrbG::scaleMode->scale->set(0.5, 0.5);
    resizes = 0;
    c->onResize();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(c->totalScaleX, 0.5);
    // At window scale 0.5 the offset is 1920 × 0.5 / 2 = 480, and the scroll rectangle shrinks to
    // 960.
    EXPECT_EQ(c->_flashOffset->x, 480);
    EXPECT_EQ(c->_flashOffset->y, 270);
    EXPECT_EQ(c->_scrollRect->get_scrollRect()->width, 960);
    // The sprite's position follows at the next update.
    c->update(0);
    // update places the sprite at x × scale + offset: 100 × 0.5 + 480 = 530 and 50 × 0.5 + 270 =
    // 295.
    EXPECT_EQ(c->flashSprite->get_x(), 100 * 0.5 + 480);
    EXPECT_EQ(c->flashSprite->get_y(), 50 * 0.5 + 270);
}

TEST_P(CameraGeometry, TintSetsTheMultipliersOfItsNode) {
    auto c = camera();
    EXPECT_EQ(c->set_color(static_cast<int>(0x80FF0000u)), static_cast<int>(0x80FF0000u));
    auto ct = tile() ? c->canvas()->get_colorTransform() : blitTarget(*c)._flashBitmap->get_colorTransform();
    // The colour's red, green and blue channels become multipliers of 1 or 0, while its 0x80 alpha
    // byte leaves the alpha multiplier at 1.
    EXPECT_EQ(ct.redMultiplier, 1);
    EXPECT_EQ(ct.greenMultiplier, 0);
    EXPECT_EQ(ct.blueMultiplier, 0);
    EXPECT_EQ(ct.alphaMultiplier, 1);
}

TEST_P(CameraGeometry, HidingHidesTheFlashSpriteAtOnce) {
    auto c = camera();
    c->set_visible(false);
    EXPECT_FALSE(c->visible);
    EXPECT_FALSE(c->flashSprite->get_visible());
}

TEST_P(CameraGeometry, DestroyReleasesNodesAndPooledPoints) {
    auto c = camera();
    c->destroy();
    EXPECT_FALSE(c->exists);
    EXPECT_EQ(c->flashSprite, nullptr);
    EXPECT_EQ(c->_scrollRect, nullptr);
    EXPECT_EQ(c->canvas(), nullptr);
    EXPECT_EQ(c->buffer(), nullptr);
    EXPECT_EQ(c->scroll, nullptr);
    EXPECT_EQ(c->targetOffset, nullptr);
    // Clearing made keeps TearDown from calling destroy a second time on this camera.
    made.clear();
}

// The picture nodes and the drawing belong together: a camera draws through
// the target of the method it was made under, whatever the flags say later.
TEST_P(CameraGeometry, ACameraDrawsIntoThePictureItWasMadeWith) {
    auto c = camera(0, 0, 8, 4);
    ASSERT_TRUE(c->renderTarget);
    // Only the blit target paints pixels; the tile target records graphics commands instead.
    EXPECT_EQ(c->renderTarget->drawsPaintedPixels, !tile());
    // The steps of the method running say the same to code without a camera.
    EXPECT_EQ(orb::OrbRenderTarget::steps().drawsPaintedPixels, !tile());
    EXPECT_EQ(c->renderTarget->pictureNode(),
              tile() ? static_cast<stagekit::display::DisplayObject*>(c->canvas().get())
                     : blitTarget(*c)._flashBitmap.get());
    // Swapping the flags after creation must not change where fill draws, since the camera keeps
    // the target it was made with.
    OrbG::renderTile = !tile();
    OrbG::renderBlit = tile();
    c->fill(static_cast<int>(0xFF112233u), false);
    if (tile()) {
        const auto& cmds = c->canvas()->get_graphics()->commands();
        ASSERT_EQ(cmds.size(), 3u);
        ASSERT_TRUE(std::holds_alternative<gfx::BeginFill>(cmds[0]));
        // The fill's colour reaches the command with its alpha byte stripped.
        EXPECT_EQ(std::get<gfx::BeginFill>(cmds[0]).color, 0x112233u);
    } else {
        // Opposite corners of the 8 × 4 buffer show that the fill covers the whole buffer.
        EXPECT_EQ(c->buffer()->getPixel32(0, 0), 0xFF112233u);
        EXPECT_EQ(c->buffer()->getPixel32(7, 3), 0xFF112233u);
    }
}

// The name generator labels each run Tile or Blit rather than by its parameter index.
INSTANTIATE_TEST_SUITE_P(RenderMethods, CameraGeometry, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace

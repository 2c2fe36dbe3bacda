// One frame of a game with two cameras side by side, under each render
// method: the tile method drawn by the GL renderer, the blit method by the
// software renderer. Each camera shows its own part of the world over its own
// background and sprites are clipped at each view's edge; under the tile
// method one graphic costs one draw call per camera and a camera tint reaches
// the background but not the quads, under the blit method it tints the whole
// view. The frames are saved as two-cameras-tile.png and two-cameras-blit.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "native/gl/HiddenContext.h"
#include "native/image/Png.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "tests/support/gl/HiddenGl.h"

using orb::OrbCamera;
using orb::OrbG;
using orb::OrbGame;

namespace {

constexpr int kW = 128, kH = 64;
constexpr std::uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu, kCyan = 0xFF00FFFFu,
                        kBlack = 0xFF000000u;

// Draws a 16 × 16 frame at each of its world positions into every one of
// its cameras, the way a sprite does: through the camera's scroll.
struct Squares : orb::OrbBasic {
    ORB_CLASS(Squares, orb::OrbBasic)
    void draw() override {
        for (const auto& camera : *get_cameras())
            for (const auto& [x, y] : at) {
                orb::math::OrbMatrix m(1, 0, 0, 1, x - camera->scroll->x, y - camera->scroll->y);
                camera->drawPixels(frame, frame->get_parent()->bitmap, {.matrix = m});
            }
    }
    std::shared_ptr<orb::graphics::frames::OrbFrame> frame;
    std::vector<std::pair<double, double>> at;
};

class TwoCameras : public ::testing::Test {
protected:
    void TearDown() override {
        OrbG::game = nullptr;
        game.reset();
        stage.reset();
    }

    // A 128 × 64 game: left view the world from (0, 0) over blue, right view
    // the world from (32, 0) over white tinted with no red. Square A lies
    // across the left view's right edge, B across the right view's left edge.
    void runFrame(const char* contextType) {
        stage = stagekit::display::Stage::create(nullptr, kW, kH);
        stage->setContextType(contextType);
        game = OrbGame::make(
            kW, kH, [] { return orb::OrbState::make(); }, 60, 60, true);
        game->getTimer = [this] { return now; };
        stage->addChild(game);
        auto left = OrbCamera::make(0, 0, 64, 64);
        auto right = OrbCamera::make(64, 0, 64, 64);
        OrbG::cameras->reset(left);
        OrbG::cameras->add(right);
        left->bgColor = static_cast<int>(kBlue);
        right->bgColor = static_cast<int>(kWhite);
        right->scroll->set(32, 0);
        right->set_color(static_cast<int>(0xFF00FFFFu));
        auto graphic = orb::graphics::OrbGraphic::createGraphic(
            std::make_shared<stagekit::display::BitmapData>(16, 16, true, kRed), std::nullopt, false, false);
        auto squares = Squares::make();
        squares->frame = orb::graphics::frames::OrbFrame::make(graphic);
        squares->frame->set_frame(orb::math::OrbRect::get(0, 0, 16, 16));
        squares->at = {{56, 8}, {24, 40}};
        OrbG::get_state()->add(squares);
        now += 17;
        stage->frame();
    }

    // Checks the frame through pixel(x, y) and saves it.
    void expectFrame(const std::function<std::uint32_t(int, int)>& at, std::uint32_t squareOnTheRight,
                     const std::string& file) {
        // A in the left view, cut at x = 64; no square there in the right view.
        EXPECT_EQ(at(56, 8), kRed);
        EXPECT_EQ(at(63, 23), kRed);
        EXPECT_EQ(at(55, 8), kBlue);
        EXPECT_EQ(at(63, 24), kBlue);
        EXPECT_EQ(at(64, 8), kCyan);
        // A in the right view: world 56 - 32 = 24 from the view's left edge.
        EXPECT_EQ(at(88, 8), squareOnTheRight);
        EXPECT_EQ(at(103, 23), squareOnTheRight);
        EXPECT_EQ(at(104, 8), kCyan);
        // B whole in the left view; in the right view it starts 8 pixels left
        // of the view's edge, so only its right half shows there.
        EXPECT_EQ(at(24, 40), kRed);
        EXPECT_EQ(at(39, 55), kRed);
        EXPECT_EQ(at(62, 44), kBlue);
        EXPECT_EQ(at(64, 44), squareOnTheRight);
        EXPECT_EQ(at(71, 55), squareOnTheRight);
        EXPECT_EQ(at(72, 44), kCyan);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) pixels.push_back(at(x, y));
        auto png = native::image::Png::encode(pixels.data(), kW, kH, kW * 4, false);
        ASSERT_FALSE(png.empty());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<OrbGame> game;
    int now = 1000;
};

TEST_F(TwoCameras, TileMethodOnTheGlRenderer) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    runFrame("opengl");
    ASSERT_TRUE(OrbG::renderTile);
    // One graphic: one batch of two quads in each camera.
    EXPECT_EQ(orb::graphics::tile::OrbDrawBaseItem::drawCalls, 2);
    auto gl = std::make_shared<stagekit::render::GlStageRenderer>();
    gl->render(*stage, nullptr);
    // The tint took the red out of the white background, not out of the quads.
    expectFrame([&](int x, int y) { return gl->pixel(x, y); }, kRed, "two-cameras-tile.png");
    gl.reset();
}

TEST_F(TwoCameras, BlitMethodOnTheSoftwareRenderer) {
    runFrame("cairo");
    ASSERT_TRUE(OrbG::renderBlit);
    stagekit::display::SoftwareRenderer sw;
    sw.render(*stage, nullptr);
    // The tint sits on the bitmap that shows the buffer: squares too lose their red.
    expectFrame([&](int x, int y) { return sw.pixel(x, y); }, kBlack, "two-cameras-blit.png");
}

}  // namespace

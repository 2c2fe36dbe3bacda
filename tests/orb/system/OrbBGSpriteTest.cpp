// A substate's background under the tile method: its one-pixel sprite holds
// the background colour and covers the camera's visible area. The frame is
// drawn by the GL renderer, checked and saved as substate-background-tile.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "native/gl/HiddenContext.h"
#include "native/image/Png.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/system/OrbBGSprite.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "tests/support/gl/HiddenGl.h"

using orb::OrbG;
using orb::OrbGame;
using orb::OrbSubState;

namespace {

constexpr int kW = 64, kH = 32;
constexpr std::uint32_t kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kGrey = 0xFF808080u;

TEST(OrbBGSprite, SubstateBackgroundCoversTheCameraOnGl) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    auto stage = stagekit::display::Stage::create(nullptr, kW, kH);
    stage->setContextType("opengl");
    auto game = OrbGame::make(
        kW, kH, [] { return orb::OrbState::make(); }, 60, 60, true);
    int now = 1000;
    game->getTimer = [&now] { return now; };
    stage->addChild(game);
    ASSERT_TRUE(OrbG::renderTile);
    auto camera = orb::OrbCamera::make(0, 0, kW, kH);
    OrbG::cameras->reset(camera);
    camera->bgColor = static_cast<int>(kGrey);

    auto sub = OrbSubState::make(static_cast<int>(kGreen));
    ASSERT_TRUE(sub->_bgSprite);
    auto pixels = sub->_bgSprite->get_pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->get_width(), 1);
    EXPECT_EQ(pixels->getPixel32(0, 0), kGreen);
    EXPECT_DOUBLE_EQ(sub->_bgSprite->scrollFactor->x, 0);
    // The background is drawn whatever the sprite's own position.
    sub->_bgSprite->set_x(500);
    OrbG::get_state()->add(sub);

    auto gl = std::make_shared<stagekit::render::GlStageRenderer>();
    now += 17;
    stage->frame();
    gl->render(*stage, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{kW - 1, kH - 1}, std::pair{31, 15}, std::pair{kW - 1, 0}})
        EXPECT_EQ(gl->pixel(x, y), kGreen) << x << "," << y;

    // A new colour is written into the pixel and shows in the next frame.
    sub->set_bgColor(static_cast<int>(kBlue));
    EXPECT_EQ(pixels->getPixel32(0, 0), kBlue);
    now += 17;
    stage->frame();
    gl->render(*stage, nullptr);
    EXPECT_EQ(gl->pixel(0, 0), kBlue);
    EXPECT_EQ(gl->pixel(kW - 1, kH - 1), kBlue);

    std::vector<std::uint32_t> shot;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) shot.push_back(gl->pixel(x, y));
    auto png = native::image::Png::encode(shot.data(), kW, kH, kW * 4, false);
    ASSERT_FALSE(png.empty());
    std::ofstream("substate-background-tile.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    gl.reset();
    OrbG::game = nullptr;
    game.reset();
    stage.reset();
}

}  // namespace

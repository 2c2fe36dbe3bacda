// The start-up splash half-way through its pieces, drawn by each render
// method (GL renderer for the tile method, software renderer for the blit
// method): four of the five emblem pieces in their colours over the black
// camera background, the fifth corner still empty, and the engine's name in
// the colour of the newest piece, centred below the emblem. The frames are
// saved as splash-tile.png and splash-blit.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "hostkit/text/Font.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/OrbSplash.h"
#include "runtime/Resources.h"
#include "stagekit/text/Font.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/EmbeddedFont.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

using orbtest::channelDiff;

using orb::system::OrbSplash;

constexpr int kW = 320, kH = 240;
// The emblem's centre: half the stage, raised by 20 at scale 1.
constexpr int kCx = 160, kCy = 100;

class OrbSplashFrameTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        OrbSplash::nextState = nullptr;
        OrbSplash::muted = true;
        stagekit::text::Font::unregisterAll();
        ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
        ASSERT_TRUE(stagekit::text::Font::findRegistered(orb::system::OrbAssets::FONT_DEFAULT));
    }
    void TearDown() override {
        OrbSplash::nextState = nullptr;
        OrbSplash::muted = false;
        stagekit::text::Font::unregisterAll();
    }
};

TEST_P(OrbSplashFrameTest, FourPiecesAndTheNameHalfWay) {
    const bool tile = std::string(GetParam()) == "opengl";
    std::unique_ptr<GameFrame> f;
    ORB_WITH_GL(f = std::make_unique<GameFrame>(GetParam(), kW, kH, false));
    auto splash = std::dynamic_pointer_cast<OrbSplash>(orb::OrbG::get_state());
    ASSERT_NE(splash, nullptr);
    // 30 frames of 17 ms: 510 ms, after the fourth timer (495 ms) and
    // before the fifth (636 ms).
    for (int i = 0; i < 30; ++i) f->frame();
    ASSERT_EQ(splash->_curPart, 4);
    f->render();
    f->save(tile ? "splash-tile.png" : "splash-blit.png");

    struct Probe {
        int dx, dy;
        std::uint32_t rgb;
        const char* what;
    };
    for (const Probe& p :
         {Probe{0, 0, 0x00B922, "green centre"}, Probe{20, 10, 0x00B922, "green centre"},
          Probe{-45, -45, 0xFFC132, "yellow top left"}, Probe{45, -45, 0xF5274E, "red top right"},
          Probe{-45, 45, 0x3641FF, "blue bottom left"}, Probe{45, 45, 0x000000, "bottom right not drawn yet"},
          Probe{-140, -90, 0x000000, "black background"}, Probe{60, 0, 0x000000, "beside the emblem"}}) {
        SCOPED_TRACE(p.what);
        const std::uint32_t c = f->at(kCx + p.dx, kCy + p.dy);
        EXPECT_LE(channelDiff(c, p.rgb), 2) << std::hex << c;
    }

    // The name: 16 px text 80 px below the emblem's centre, in the colour of
    // the newest piece (blue), centred on the stage.
    int count = 0, minX = kW, maxX = -1;
    for (int y = kCy + 80; y < kCy + 80 + 24; ++y)
        for (int x = 0; x < kW; ++x)
            if (channelDiff(f->at(x, y), 0x3641FF) <= 8) {
                ++count;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(count, 20) << "the name is drawn";
    EXPECT_LT(maxX - minX, 60) << "one short word";
    EXPECT_LE(std::abs((minX + maxX) / 2 - kW / 2), 4) << "centred: " << minX << ".." << maxX;
    // Nothing else of that colour above the text.
    for (int x = 0; x < kW; ++x) EXPECT_NE(f->at(x, kCy + 70) & 0xFFFFFF, 0x3641FFu);
}

INSTANTIATE_TEST_SUITE_P(RenderMethods, OrbSplashFrameTest, ::testing::Values("opengl", "cairo"));

}  // namespace

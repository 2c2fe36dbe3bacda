// The power meter, a feather and a tinted cloud on screen under both render
// methods (the tile method on the GL renderer, the blit method on the software
// renderer): a full gauge shows its fill, a half-full one a fill of half the
// size, an empty one nothing inside its outline, and the cloud its own pixels
// with the tint its colour transform's offsets add, under either method. The
// frames are saved as meter-tile.png and meter-blit.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/ManifestResources.h"
#include "game/play/Cloud.h"
#include "game/play/PowerMeter.h"
#include "game/play/PowerPickup.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/Font.h"
#include "stagekit/utils/Assets.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"

namespace {

using orbtest::channelDiff;
using orbtest::Channels;

constexpr std::uint32_t backdrop = 0xFF203040u;

// Source pixel src (opaque) with colour offsets added, over nothing else.
std::uint32_t offsetPixel(std::uint32_t src, int r, int g, int b) {
    auto ch = [](std::uint32_t v, int shift, int add) {
        return static_cast<std::uint32_t>(std::clamp(int((v >> shift) & 0xFF) + add, 0, 255)) << shift;
    };
    return 0xFF000000u | ch(src, 16, r) | ch(src, 8, g) | ch(src, 0, b);
}

class MeterDraw : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        game::ManifestResources::init(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
    }
    void TearDown() override {
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        stagekit::text::Font::unregisterAll();
    }
};

TEST_P(MeterDraw, GaugesFeatherAndCloudOnScreen) {
    const std::string method = GetParam();
    ORB_GAME_FRAME(f, method.c_str(), 1920, 1080);
    f.frame();
    auto state = orb::OrbG::get_state();
    ASSERT_TRUE(state);
    orb::OrbG::random = orb::math::OrbRandom::make(11);

    auto back = orb::OrbSprite::make();
    back->makeGraphic(1920, 1080, static_cast<int>(backdrop));
    state->add(back);
    auto cloud = game::Cloud::make();
    cloud->setPosition(900, 150);
    state->add(cloud);
    auto feather = game::PowerPickup::make();
    feather->setPosition(600, 500);
    state->add(feather);
    auto meter = game::PowerMeter::make(std::vector<int>{10, 30, 70});
    meter->set_value(25);
    state->add(meter);

    f.frame();
    f.render();
    f.save("meter-" + std::string(method == "opengl" ? "tile" : "blit") + ".png");

    // Inside the outline's ring: the outline is clear at the centre and 20
    // pixels to the side of it.
    auto outline = std::dynamic_pointer_cast<orb::OrbSprite>(meter->members[1]);
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->get_pixels()->getPixel32(42, 42) >> 24, 0u);
    ASSERT_EQ(outline->get_pixels()->getPixel32(62, 42) >> 24, 0u);
    const std::uint32_t fillCentre = meter->meter[0]->get_pixels()->getPixel32(42, 42);
    ASSERT_EQ(fillCentre >> 24, 0xFFu);
    const std::uint32_t fillSide = meter->meter[0]->get_pixels()->getPixel32(62, 42);
    ASSERT_EQ(fillSide >> 24, 0xFFu);

    // The fills' boxes stand at half pixels (x + 41.5): the tile method draws
    // the image exactly where it was, the blit method rounds its place and may
    // draw it one pixel up and to the left.
    const int slack = method == "opengl" ? 0 : 1;
    auto near = [&](int x, int y, std::uint32_t want) {
        int best = 255;
        for (int dy = -slack; dy <= slack; ++dy)
            for (int dx = -slack; dx <= slack; ++dx)
                best = std::min(best, channelDiff(f.at(x + dx, y + dy), want, Channels::argb));
        return best;
    };
    // Full gauge: the fill everywhere inside the ring.
    EXPECT_LE(near(82, 998, fillCentre), 3);
    EXPECT_LE(near(102, 998, fillSide), 3);
    // Half-full gauge: the fill at the centre, the backdrop 26 px out: the
    // fill's radius is about 21 at half size.
    EXPECT_LE(near(186, 998, fillCentre), 12);
    EXPECT_LE(channelDiff(f.at(186 + 26, 998), backdrop, Channels::argb), 3);
    EXPECT_GT(channelDiff(f.at(186 + 12, 998), backdrop, Channels::argb), 30) << "inside the half-size fill";
    // Empty gauge: the backdrop inside the ring.
    EXPECT_LE(channelDiff(f.at(290, 998), backdrop, Channels::argb), 3);
    // The outlines are drawn over the fills: the ring's own pixel.
    for (int gauge = 0; gauge < 3; ++gauge) {
        const int ox = 40 + gauge * 104;
        for (int sx = 0; sx < 84; ++sx) {
            const std::uint32_t own = outline->get_pixels()->getPixel32(sx, 42);
            if ((own >> 24) != 0xFF) continue;
            EXPECT_LE(channelDiff(f.at(ox + sx, 998), own, Channels::argb), 3)
                << "gauge " << gauge << " x " << sx;
        }
    }

    // The cloud: its opaque pixels, with the tint added.
    const auto& ct = *cloud->colorTransform;
    ASSERT_LT(ct.redOffset, 0) << "a tint that shows";
    int cloudChecked = 0;
    for (int sy = 20; sy < cloud->frameHeight && cloudChecked < 30; sy += 23) {
        for (int sx = 20; sx < cloud->frameWidth && cloudChecked < 30; sx += 31) {
            const std::uint32_t own = cloud->get_pixels()->getPixel32(sx, sy);
            if ((own >> 24) != 0xFF) continue;
            ++cloudChecked;
            const auto want = offsetPixel(own, int(ct.redOffset), int(ct.greenOffset), int(ct.blueOffset));
            EXPECT_LE(channelDiff(f.at(900 + sx, 150 + sy), want, Channels::argb), 3) << sx << "," << sy;
        }
    }
    EXPECT_GE(cloudChecked, 10);

    // The feather: its opaque pixels where it stands.
    int featherChecked = 0;
    for (int sy = 0; sy < 22; ++sy)
        for (int sx = 0; sx < 38; ++sx) {
            const std::uint32_t own = feather->get_pixels()->getPixel32(sx, sy);
            if ((own >> 24) != 0xFF) continue;
            ++featherChecked;
            EXPECT_LE(channelDiff(f.at(600 + sx, 500 + sy), own, Channels::argb), 3) << sx << "," << sy;
        }
    EXPECT_GE(featherChecked, 20);
}

INSTANTIATE_TEST_SUITE_P(Methods, MeterDraw, ::testing::Values("opengl", "cairo"));

}  // namespace

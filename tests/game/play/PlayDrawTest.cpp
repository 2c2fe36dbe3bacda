// The play field on screen under both render methods (the tile method on the
// GL renderer, the blit method on the software renderer): the sky's gradient
// shows where no star covers it, the three hearts stand at the top, and the
// boss bar is not drawn before a boss comes. The frames are saved as
// play-field-tile.png and play-field-blit.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/play/PlayState.h"
#include "orb/OrbG.h"
#include "stagekit/display/BitmapData.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"

namespace {

using orbtest::channelDiff;
using orbtest::Channels;

class PlayDraw : public PlayFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayDraw, FieldOnScreen) {
    const std::string method = GetParam();
    ORB_GAME_FRAME(f, method.c_str(), 1920, 1080);
    orb::OrbG::switchState(game::PlayState::make());
    f.frame();
    auto p = play();
    ASSERT_TRUE(p);
    f.frame();
    f.render();
    f.save("play-field-" + std::string(method == "opengl" ? "tile" : "blit") + ".png");

    auto sky = std::dynamic_pointer_cast<orb::OrbSprite>(p->members[0]);
    ASSERT_TRUE(sky);
    // Points of the upper right, away from the clouds and the HUD, where
    // neither star layer has a visible pixel: the sky shows through.
    int checked = 0;
    for (int y = 200; y < 500 && checked < 40; y += 7) {
        for (int x = 1400; x < 1900 && checked < 40; x += 11) {
            bool clear = true;
            for (std::size_t i = 0; i < p->starBg.size() && clear; ++i) {
                const auto& star = p->starBg[i];
                int sx = x - static_cast<int>(std::floor(star->x));
                if (sx < 0 || sx >= 1920) continue;
                int sy = y;
                if (star->flipX) sx = 1919 - sx;
                if (star->flipY) sy = 1079 - sy;
                clear = (star->get_pixels()->getPixel32(sx, sy) >> 24) == 0;
            }
            if (!clear) continue;
            ++checked;
            EXPECT_LE(channelDiff(f.at(x, y), sky->get_pixels()->getPixel32(x, y), Channels::argb), 3)
                << x << "," << y;
        }
    }
    EXPECT_GE(checked, 20);

    // The middle of each heart shows the heart's own pixel.
    for (const auto& heart : p->hearts) {
        const int hx = static_cast<int>(heart->x) + 34;
        const int hy = static_cast<int>(heart->y) + 34;
        const std::uint32_t own = heart->get_pixels()->getPixel32(34, 34);
        ASSERT_EQ(own >> 24, 0xFFu);
        EXPECT_LE(channelDiff(f.at(hx, hy), own, Channels::argb), 3);
    }
    // No boss yet: its bar's white frame is not on screen.
    EXPECT_GT(channelDiff(f.at(1281, 74), 0xFFFFFFFFu, Channels::argb), 3);
    p->destroy();
}

INSTANTIATE_TEST_SUITE_P(Methods, PlayDraw, ::testing::Values("opengl", "cairo"));

}  // namespace

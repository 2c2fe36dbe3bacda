// The player's character and its halos on screen under both render methods
// (the tile method on the GL renderer, the blit method on the software
// renderer): the character's frame drawn its offset up and left of its hit
// box, the halos in gold (their own pixels with red and green raised and blue
// taken out by their colour transform's offsets) under either method. The
// frames are saved as player-tile.png and player-blit.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "game/play/AbstractFireMode.h"
#include "game/play/Velora.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbPoint.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"

namespace {

using orbtest::channelDiff;
using orbtest::Channels;

using game::AbstractFireMode;
using game::Velora;

std::uint32_t gold(std::uint32_t argb) {
    auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    const int r = int((argb >> 16) & 0xFF) + 200;
    const int g = int((argb >> 8) & 0xFF) + 124;
    const int b = int(argb & 0xFF) - 200;
    return (argb & 0xFF000000u) | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Screen points of opaque pixels of the sprite's current frame, with the
// colour expected there: the frame's own pixel, turned gold for a halo.
struct Expected {
    int x, y;
    std::uint32_t color;
};
std::vector<Expected> opaquePoints(orb::OrbSprite& sprite, bool halo, int wanted) {
    std::vector<Expected> out;
    // A halo's frame as its graphic has it (its painted pixels hold the
    // offsets already); the character's painted pixels.
    auto pixels = !halo           ? sprite.updateFramePixels()
                  : sprite._frame ? sprite._frame->paint(nullptr, stagekit::geom::Point{0, 0}, false, true)
                                  : nullptr;
    if (!pixels) return out;
    const int w = pixels->get_width();
    const int h = pixels->get_height();
    for (int fy = 1; fy < h - 1 && int(out.size()) < wanted; fy += 3)
        for (int fx = 1; fx < w - 1 && int(out.size()) < wanted; fx += 5) {
            const std::uint32_t p = pixels->getPixel32(fx, fy);
            if ((p >> 24) != 0xFF) continue;
            // Inside a patch of opaque pixels, so sampling is not on an edge.
            bool inner = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inner = inner && (pixels->getPixel32(fx + dx, fy + dy) >> 24) == 0xFF;
            if (!inner) continue;
            out.push_back({int(sprite.x - sprite.offset->x) + fx, int(sprite.y - sprite.offset->y) + fy,
                           halo ? gold(p) : p});
        }
    return out;
}

class PlayerDraw : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { PlayerAssets::load(); }
    void TearDown() override { PlayerAssets::unload(); }
};

TEST_P(PlayerDraw, CharacterAndHalosOnScreen) {
    const std::string method = GetParam();
    ORB_GAME_FRAME(f, method.c_str(), 1920, 1080);
    f.frame();
    auto state = orb::OrbG::get_state();
    ASSERT_TRUE(state);
    auto halos = AbstractFireMode::HaloGroup::make();
    auto velora = Velora::make(halos);
    state->add(velora);
    state->add(halos);
    velora->setPosition(480, 510);
    // The quad mode's two steps, from four places along the way; the halos
    // are held still (no flight, no weave) for the picture.
    velora->set_power(3);
    for (double hx : {700.0, 1000.0, 1300.0, 1600.0}) {
        velora->fireMode->x = hx;
        velora->fireMode->y = 510;
        velora->fireMode->fire();
    }
    for (const auto& h : halos->group->members) {
        h->velocity->set(0, 0);
        h->motionFunction = nullptr;
    }
    f.frame();
    f.render();
    f.save("player-" + std::string(method == "opengl" ? "tile" : "blit") + ".png");

    ASSERT_EQ(halos->group->length, 8);
    int checked = 0;
    for (const auto& h : halos->group->members) {
        for (const auto& e : opaquePoints(*h, true, 6)) {
            // Points where a halo of another place overlaps are left out.
            bool covered = false;
            for (const auto& o : halos->group->members)
                covered = covered || ((o->x != h->x || o->y != h->y) && e.x >= o->x && e.x < o->x + 50 &&
                                      e.y >= o->y && e.y < o->y + 50);
            if (covered) continue;
            ++checked;
            EXPECT_LE(channelDiff(f.at(e.x, e.y), e.color, Channels::argb), 3)
                << "halo at " << e.x << "," << e.y;
        }
    }
    EXPECT_GE(checked, 24);
    checked = 0;
    for (const auto& e : opaquePoints(*velora, false, 40)) {
        ++checked;
        EXPECT_LE(channelDiff(f.at(e.x, e.y), e.color, Channels::argb), 3)
            << "character at " << e.x << "," << e.y;
    }
    EXPECT_GE(checked, 20);
    // Far from both: the state's background.
    EXPECT_EQ(f.at(1900, 20) >> 24, 0xFFu);
    EXPECT_LE(channelDiff(f.at(1900, 20), f.at(20, 1060), Channels::argb), 3);
    velora->destroy();
}

INSTANTIATE_TEST_SUITE_P(Methods, PlayerDraw, ::testing::Values("opengl", "cairo"));

}  // namespace

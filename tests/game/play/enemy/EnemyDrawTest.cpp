// Enemies on screen under both render methods (the tile method on the GL
// renderer, the blit method on the software renderer): an upright Single, a
// Double turned a quarter about its centre, the boss's three parts over each
// other (its hit sprite itself is never drawn) and a volley of bullets. The
// frames are saved as enemies-tile.png and enemies-blit.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "EnemyFixture.h"
#include "game/play/enemy/BossBullet.h"
#include "game/play/enemy/BossEnemy.h"
#include "game/play/enemy/DoubleEnemy.h"
#include "game/play/enemy/SingleEnemy.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"

namespace {

using orbtest::channelDiff;
using orbtest::Channels;

using namespace game::enemy;

std::uint32_t imagePixel(const std::shared_ptr<orb::OrbSprite>& s, int x, int y) {
    return s->get_pixels()->getPixel32(x, y);
}

// The frame pixel of an unturned sprite at (lx, ly) of its current frame.
std::uint32_t framePixel(const std::shared_ptr<orb::OrbSprite>& s, int lx, int ly) {
    return imagePixel(s, static_cast<int>(s->frame->frame->x) + lx,
                      static_cast<int>(s->frame->frame->y) + ly);
}

// The closest match to the colour within one pixel of (x, y): for sprites at
// fractional places, which the two methods round differently.
int nearDiff(const GameFrame& f, int x, int y, std::uint32_t colour) {
    int best = 256;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::min(best, channelDiff(f.at(x + dx, y + dy), colour, Channels::argb));
    return best;
}

class EnemyDraw : public EnemyFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnemyDraw, EnemiesBossAndBulletsOnScreen) {
    const std::string method = GetParam();
    // The frame's own game object takes over the engine's services.
    orb::OrbG::game = nullptr;
    gameObject.reset();
    ORB_GAME_FRAME(f, method.c_str(), 1920, 1080);
    f.frame();
    auto state = orb::OrbG::get_state();
    ASSERT_TRUE(state);
    reseed(3);
    auto parts = BossEnemy::PartsGroup::make();
    group = EnemyGroup::make();
    state->add(parts);
    state->add(group);

    auto single = take<SingleEnemy>();
    single->setPosition(200, 100);
    auto twin = take<DoubleEnemy>();
    twin->setPosition(200, 600);
    twin->set_angle(90);
    auto boss = group->recycle<BossEnemy>([parts] { return BossEnemy::make(parts); });
    boss->group = group;
    boss->setPosition(1200, 190);
    boss->targetPosition = 1200;
    boss->targetPositionTimer = 100;
    boss->attacking = true;
    boss->onMouthAnimationFinished("open");
    auto bullets = existing<BossBullet>();
    ASSERT_EQ(bullets.size(), 5u);
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        bullets[i]->setPosition(600 + 110 * double(i), 150);
        bullets[i]->velocity->set(0, 0);
        bullets[i]->scale->set(1, 1);
    }
    f.frame();
    f.render();
    f.save(std::string("enemies-") + (method == "opengl" ? "tile" : "blit") + ".png");

    // The Single: its centre and a point off the centre, as in the image.
    for (auto [lx, ly] : {std::pair{75, 75}, std::pair{75, 40}}) {
        const std::uint32_t own = imagePixel(single, lx, ly);
        ASSERT_EQ(own >> 24, 0xFFu);
        EXPECT_LE(channelDiff(f.at(200 + lx, 100 + ly), own, Channels::argb), 3) << lx << "," << ly;
    }
    // The turned Double: its centre stays in place; the point 60 px above the
    // centre in the image shows 60 px to the right of it on screen.
    {
        const int cx = 200 + 76, cy = 600 + 103;
        const std::uint32_t centre = imagePixel(twin, 76, 103);
        const std::uint32_t above = imagePixel(twin, 76, 43);
        ASSERT_EQ(centre >> 24, 0xFFu);
        ASSERT_EQ(above >> 24, 0xFFu);
        EXPECT_LE(nearDiff(f, cx, cy, centre), 3);
        EXPECT_LE(nearDiff(f, cx + 60, cy, above), 3);
    }
    // The boss's parts: eyes and mouth over the body at their offsets.
    const int bx = static_cast<int>(std::floor(boss->body->x));
    const int by = static_cast<int>(std::floor(boss->body->y));
    EXPECT_EQ(bx, static_cast<int>(std::floor(boss->x)));
    struct Probe {
        std::shared_ptr<orb::OrbSprite> part;
        int ox, oy;  // part offset from the body
        int lx, ly;  // point of the part's frame
    };
    for (const Probe& p : {Probe{boss->body, 0, 0, 500, 700}, Probe{boss->eyes, 18, 222, 35, 45},
                           Probe{boss->mouth, 24, 354, 58, 64}}) {
        SCOPED_TRACE(testing::Message() << "part at " << p.ox << "," << p.oy);
        const std::uint32_t own = framePixel(p.part, p.lx, p.ly);
        ASSERT_EQ(own >> 24, 0xFFu);
        EXPECT_LE(nearDiff(f, bx + p.ox + p.lx, by + p.oy + p.ly, own), 3) << p.ox << "," << p.oy;
    }
    // The bullets at full size: each one's centre.
    for (const auto& b : bullets) {
        const std::uint32_t own = imagePixel(b, 35, 35);
        ASSERT_EQ(own >> 24, 0xFFu);
        EXPECT_LE(
            channelDiff(f.at(static_cast<int>(b->x) + 35, static_cast<int>(b->y) + 35), own, Channels::argb),
            3);
    }
    // Empty sky between them shows the camera's background.
    EXPECT_LE(channelDiff(f.at(700, 800), f.at(20, 1060), Channels::argb), 3);
    EXPECT_GT(channelDiff(f.at(700, 800), imagePixel(single, 75, 75), Channels::argb), 3);
}

INSTANTIATE_TEST_SUITE_P(Methods, EnemyDraw, ::testing::Values("opengl", "cairo"));

}  // namespace

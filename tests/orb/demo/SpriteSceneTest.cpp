// The sprite demo's scene of 100 animated sprites, drawn by the GL renderer
// (tile method): each sprite shows the colour of its animation's frame, the
// background shows between them, and the animations move on over time. The
// frames are saved as sprite-scene-start.png and sprite-scene-later.png.
#include <gtest/gtest.h>

#include "orb/OrbCamera.h"
#include "tests/orb/GameFrame.h"
#include "tests/orb/demo/SpriteScene.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

TEST(SpriteScene, HundredAnimatedSpritesOnGl) {
    std::unique_ptr<GameFrame> f;
    ORB_WITH_GL(f = std::make_unique<GameFrame>("opengl", 420, 420));
    f->frame();
    ASSERT_TRUE(orb::OrbG::renderTile);
    orb::OrbG::camera->bgColor = spritescene::kBackground;
    auto sprites = spritescene::build(*orb::OrbG::get_state());
    ASSERT_EQ(sprites.size(), 100u);

    auto check = [&](const char* file) {
        f->render();
        f->save(file);
        for (int i : {0, 1, 2, 3, 11, 22, 45, 57, 98, 99}) {
            SCOPED_TRACE(i);
            // The centre of the sprite's scaled square (its origin) shows its frame.
            const int cx = static_cast<int>(spritescene::spriteX(i)) + spritescene::kCell / 2;
            const int cy = static_cast<int>(spritescene::spriteY(i)) + spritescene::kCell / 2;
            EXPECT_EQ(f->at(cx, cy), spritescene::shownColor(*sprites[i]));
            // Half-way between sprites: the background.
            EXPECT_EQ(f->at(cx + spritescene::kSpacing / 2, cy + spritescene::kSpacing / 2),
                      static_cast<std::uint32_t>(spritescene::kBackground));
        }
    };
    f->frame();
    check("sprite-scene-start.png");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sprites[i]->animation->frameIndex, i);

    for (int i = 0; i < 15; ++i) f->frame();  // about a quarter of a second: one frame on
    check("sprite-scene-later.png");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sprites[i]->animation->frameIndex, (i + 1) % 4);
}

}  // namespace

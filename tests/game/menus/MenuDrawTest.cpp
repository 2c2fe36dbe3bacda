// The title and win screens drawn over the play field under both render
// methods (tile on the GL renderer, blit on the software renderer): the panel
// and the button show their own pixels, the heading's white top layer with
// its pink edge, and the black labels. Saved as menu-<screen>-<method>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "game/menus/InitialSubState.h"
#include "game/menus/TitleText.h"
#include "game/menus/WinSubState.h"
#include "game/play/PlayState.h"
#include "orb/OrbG.h"
#include "orb/text/OrbText.h"
#include "stagekit/display/BitmapData.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"

namespace {

using game::menu::AbstractMenuState;
using game::menu::TitleText;

using orbtest::channelDiff;
using orbtest::pixelsLike;

// The screen pixel at (dx, dy) of the sprite is the sprite's own opaque pixel.
void expectOwnPixel(const GameFrame& f, orb::OrbSprite& s, int dx, int dy) {
    const std::uint32_t own = s.get_pixels()->getPixel32(dx, dy);
    ASSERT_EQ(own >> 24, 0xFFu) << dx << "," << dy;
    EXPECT_LE(channelDiff(f.at(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy), own), 3)
        << dx << "," << dy;
}

class MenuDraw : public PlayFixture, public ::testing::WithParamInterface<std::tuple<std::string, bool>> {};

TEST_P(MenuDraw, ScreenOverThePlayField) {
    const std::string method = std::get<0>(GetParam());
    const bool win = std::get<1>(GetParam());
    ORB_GAME_FRAME(f, method.c_str(), 1920, 1080);
    orb::OrbG::switchState(game::PlayState::make());
    f.frame();
    auto p = play();
    ASSERT_TRUE(p);
    std::shared_ptr<AbstractMenuState> screen;
    if (win)
        screen = game::menu::WinSubState::make(1200, 3.0, 95.7, std::string("tok"));
    else
        screen = game::menu::InitialSubState::make();
    p->openSubState(screen);
    f.frame();
    f.frame();
    ASSERT_EQ(p->subState, screen);
    f.render();
    f.save("menu-" + std::string(win ? "win" : "title") + "-" + (method == "opengl" ? "tile" : "blit") +
           ".png");

    auto bg = std::dynamic_pointer_cast<orb::OrbSprite>(screen->members[0]);
    ASSERT_TRUE(bg);
    // A point of the panel's light inside, left of every text, and one of its frame.
    expectOwnPixel(f, *bg, 40, static_cast<int>(bg->get_height()) / 2);
    expectOwnPixel(f, *bg, 8, static_cast<int>(bg->get_height()) / 2);

    auto heading = std::dynamic_pointer_cast<TitleText>(screen->members[1]);
    ASSERT_TRUE(heading);
    EXPECT_GT(pixelsLike(f, *heading->white, 0xFFFFFFu), 100) << "the white top layer";
    EXPECT_GT(pixelsLike(f, *heading, 0xFF71A9u), 20) << "the pink edge";
    EXPECT_GT(pixelsLike(f, *heading, 0x5F2FCBu), 20) << "the blue edge";

    // The black labels: the last is the button's.
    std::shared_ptr<orb::text::OrbText> last;
    for (const auto& m : screen->members)
        if (auto t = std::dynamic_pointer_cast<orb::text::OrbText>(m)) {
            EXPECT_GT(pixelsLike(f, *t, 0x000000u), 40) << t->text;
            last = t;
        }
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text, win ? "Submit Score" : "High Scores");
    auto button = std::dynamic_pointer_cast<orb::OrbSprite>(screen->members[win ? 7 : 2]);
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(button->x, 1552);
    expectOwnPixel(f, *button, 164, 20);  // above the label
}

INSTANTIATE_TEST_SUITE_P(Methods, MenuDraw,
                         ::testing::Combine(::testing::Values(std::string("opengl"), std::string("cairo")),
                                            ::testing::Bool()));

}  // namespace

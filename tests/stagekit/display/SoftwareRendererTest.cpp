/*
 * Builds small stage scenes, renders them with a SoftwareRenderer attached to the stage, and reads
 * back packed ARGB pixels to check solid fills, a scaled half-transparent bitmap, scroll-rectangle
 * clipping, visibility and a colour transform. Pixels are read only after Stage::frame(), which in
 * the first test both dispatches ENTER_FRAME and leaves a finished image in the renderer. The
 * second test checks that the renderer's frame bitmap follows the stage size after onResize.
 */
#include <gtest/gtest.h>

#include "stagekit/display/Bitmap.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"

using namespace stagekit::display;
using stagekit::events::Event;
using stagekit::geom::ColorTransform;
using stagekit::geom::Rectangle;

namespace {

// Pulls one 8-bit channel out of a packed colour; shift 16 gives red and 8 gives green, e.g.
// channel(0xFF102030, 8) = 0x20.
int channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFF; }

TEST(SoftwareRenderer, ASmallSceneMatchesTheExpectedPixels) {
    auto stage = Stage::create(nullptr, 40, 30);
    // Uncovered pixels read back as this colour with alpha 0xFF, which is why the expectations
    // below compare against 0xFF202020.
    stage->color = 0x202020;
    auto renderer = std::make_shared<SoftwareRenderer>();
    stage->setRenderer(renderer);

    // A red square at (5, 5).
    auto square = std::make_shared<Sprite>();
    square->get_graphics()->beginFill(0xFF0000);
    square->get_graphics()->drawRect(0, 0, 10, 10);
    square->set_x(5);
    square->set_y(5);
    stage->addChild(square);

    // A 2 × 2 green bitmap scaled by 3 at (20, 5), half transparent.
    auto bmp = std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2, true, 0xFF00FF00));
    bmp->set_x(20);
    bmp->set_y(5);
    bmp->set_scaleX(3);
    bmp->set_scaleY(3);
    bmp->set_alpha(0.5);
    stage->addChild(bmp);

    // A blue block seen through a scroll rectangle (2, 2, 6, 6) at (0, 20);
    // the window moves with its owner.
    auto window = std::make_shared<Sprite>();
    auto block = std::make_shared<Sprite>();
    block->get_graphics()->beginFill(0x0000FF);
    block->get_graphics()->drawRect(0, 0, 20, 20);
    window->addChild(block);
    // The 6 × 6 window shows the block's content from (2, 2) onward at the owner's position (1,
    // 20), so only x 1..6 and y 20..25 turn blue.
    window->set_scrollRect(Rectangle(2, 2, 6, 6));
    window->set_x(1);
    window->set_y(20);
    stage->addChild(window);

    // A hidden object and one tinted to white.
    auto hidden = std::make_shared<Sprite>();
    hidden->get_graphics()->beginFill(0xFFFFFF);
    hidden->get_graphics()->drawRect(0, 0, 40, 30);
    hidden->set_visible(false);
    stage->addChild(hidden);
    auto tinted = std::make_shared<Sprite>();
    tinted->get_graphics()->beginFill(0x000000);
    tinted->get_graphics()->drawRect(30, 20, 5, 5);
    // Offsets of 255 on red, green and blue turn the black rectangle at (30, 20) white once
    // clamped, which (32, 22) checks.
    tinted->set_colorTransform(ColorTransform(1, 1, 1, 1, 255, 255, 255, 0));
    stage->addChild(tinted);

    int frames = 0;
    square->addEventListener(Event::ENTER_FRAME,
                             stagekit::events::EventDispatcher::Listener([&](Event&) { ++frames; }));
    stage->frame();
    EXPECT_EQ(frames, 1);

    auto px = [&](int x, int y) { return renderer->pixel(x, y); };
    EXPECT_EQ(px(0, 0), 0xFF202020u);
    EXPECT_EQ(px(5, 5), 0xFFFF0000u);
    EXPECT_EQ(px(14, 14), 0xFFFF0000u);
    EXPECT_EQ(px(15, 15), 0xFF202020u);
    // Green at half alpha over the grey: (0x20 + 0xFF) / 2 for green.
    EXPECT_NEAR(channel(px(20, 5), 8), (0x20 + 0xFF) / 2, 2);
    // The bitmap has no red, so half alpha over 0x20 gives about 0x10 in the red channel.
    EXPECT_NEAR(channel(px(25, 10), 16), 0x10, 2);
    EXPECT_EQ(px(26, 5), 0xFF202020u);
    // The scroll window: 6 × 6 pixels from (1, 20).
    EXPECT_EQ(px(1, 20), 0xFF0000FFu);
    EXPECT_EQ(px(6, 25), 0xFF0000FFu);
    EXPECT_EQ(px(7, 25), 0xFF202020u);
    EXPECT_EQ(px(0, 20), 0xFF202020u);
    EXPECT_EQ(px(32, 22), 0xFFFFFFFFu);

    // Moving the owner moves the clip with it.
    window->set_x(10);
    stage->frame();
    // With the owner at x 10 the visible window spans x 10..15, so x 1 is background and x 16
    // falls just outside.
    EXPECT_EQ(px(1, 20), 0xFF202020u);
    EXPECT_EQ(px(10, 20), 0xFF0000FFu);
    EXPECT_EQ(px(15, 25), 0xFF0000FFu);
    EXPECT_EQ(px(16, 25), 0xFF202020u);
}

TEST(SoftwareRenderer, FollowsTheStageSize) {
    auto stage = Stage::create(nullptr, 8, 8);
    auto renderer = std::make_shared<SoftwareRenderer>();
    stage->setRenderer(renderer);
    stage->frame();
    // The renderer's frame bitmap takes its size from the stage at each frame, not at attachment.
    EXPECT_EQ(renderer->frame()->get_width(), 8);
    stage->onResize(16, 4);
    stage->frame();
    EXPECT_EQ(renderer->frame()->get_width(), 16);
    EXPECT_EQ(renderer->frame()->get_height(), 4);
}

}  // namespace

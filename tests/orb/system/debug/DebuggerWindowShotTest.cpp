// A debugger window with its close button's tooltip showing, over a small
// scene, drawn by the GL stage renderer off screen under the test display:
// the scene around it, the title bar and body blended over the scene, the
// shadow, the title and tooltip texts in the debugger font, the dimmed close
// button and the resize grip. The frame is also written as a PNG beside the
// test (DebuggerWindow.png) for a person to look at.
#include <gtest/gtest.h>

#include <fstream>

#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "native/gl/HiddenContext.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/debug/OrbDebugger.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/Window.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "runtime/Resources.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "tests/support/EmbeddedFont.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

using namespace orb::system::debug;
using stagekit::display::Stage;

constexpr std::uint32_t kSky = 0x224466;
constexpr std::uint32_t kGround = 0x33AA33;

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 4) {
    return orbtest::channelDiff(a, b) <= tolerance;
}
using orbtest::over;

TEST(DebuggerWindowShot, AWindowWithATooltipOverAScene) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    stagekit::text::Font::unregisterAll();
    ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_monsterrat_ttf"));

    const int w = 320, h = 200;
    auto stage = Stage::create(nullptr, w, h);
    stage->color = 0xFF000000u | kSky;

    // The scene: a ground strip and a sun.
    auto scene = stage->addChild(std::make_shared<stagekit::display::Shape>());
    scene->get_graphics()->beginFill(kGround);
    scene->get_graphics()->drawRect(0, 140, w, 60);
    scene->get_graphics()->endFill();
    scene->get_graphics()->beginFill(0xFFCC00);
    scene->get_graphics()->drawCircle(280, 40, 18);
    scene->get_graphics()->endFill();

    // The overlay: a window and, above it, the tooltips' container.
    auto debugger = stage->addChild(OrbDebugger::make());
    auto windows = debugger->addChild(std::make_shared<stagekit::display::Sprite>());
    auto tips = debugger->addChild(std::make_shared<stagekit::display::Sprite>());
    Tooltip::_container = tips;
    auto window = Window::make("Tools", GraphicInteractive::make(), 200, 100, true, std::nullopt, true);
    window->reposition(20, 20);
    windows->addChild(window);
    auto tip = Tooltip::add(window->_closeButton, "Close");
    stage->frame();

    // The pointer comes to rest on the close button.
    const double bx = 20 + window->_closeButton->get_x() + 4, by = 20 + window->_closeButton->get_y() + 4;
    stage->dispatchMouseMove(bx, by);
    ASSERT_TRUE(tip->get_visible());
    EXPECT_EQ(tip->get_x(), bx + 10);
    EXPECT_EQ(tip->get_y(), by + 10);
    EXPECT_NEAR(window->_closeButton->get_alpha(), 0.6, 1e-9) << "dimmed under the pointer";

    auto gl = std::make_shared<stagekit::render::GlStageRenderer>();
    gl->render(*stage, nullptr);
    hostkit::graphics::Image shot(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shot.setPixel32(x, y, gl->pixel(x, y) | 0xFF000000u);
    const auto png = shot.encode();
    std::ofstream("DebuggerWindow.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    auto rgb = [&](int x, int y) { return gl->pixel(x, y) & 0xFFFFFF; };
    // The scene around the window.
    EXPECT_TRUE(near(rgb(5, 5), kSky)) << std::hex << rgb(5, 5);
    EXPECT_TRUE(near(rgb(5, 190), kGround)) << std::hex << rgb(5, 190);
    EXPECT_TRUE(near(rgb(280, 40), 0xFFCC00)) << std::hex << rgb(280, 40);
    // Title bar (0xBB000000) and body (0xDD5F5F5F) blended over the sky; the
    // window ends at y 120 and its black shadow fills the two rows below.
    EXPECT_TRUE(near(rgb(120, 28), over(0xBB000000u, kSky))) << std::hex << rgb(120, 28);
    EXPECT_TRUE(near(rgb(120, 90), over(0xDD5F5F5Fu, kSky))) << std::hex << rgb(120, 90);
    EXPECT_TRUE(near(rgb(120, 121), 0x000000)) << std::hex << rgb(120, 121);
    EXPECT_TRUE(near(rgb(120, 123), kSky)) << "the shadow is two pixels high";
    EXPECT_TRUE(near(rgb(221, 60), kSky)) << "right of the window";

    // The title is drawn: light pixels in the title bar right of the icon.
    int lightTitle = 0;
    for (int y = 20; y < 35; ++y)
        for (int x = 38; x < 80; ++x) lightTitle += ((rgb(x, y) >> 8) & 0xFF) > 0x90;
    EXPECT_GT(lightTitle, 15);
    // The icon (a light pencil) at (25, 22).
    int lightIcon = 0;
    for (int y = 22; y < 33; ++y)
        for (int x = 25; x < 36; ++x) lightIcon += ((rgb(x, y) >> 8) & 0xFF) > 0x90;
    EXPECT_GT(lightIcon, 5);
    // The resize grip in the bottom-right corner is darker or lighter than the body.
    int grip = 0;
    for (int y = 110; y < 120; ++y)
        for (int x = 210; x < 220; ++x) grip += !near(rgb(x, y), over(0xDD5F5F5Fu, kSky), 10);
    EXPECT_GT(grip, 10);

    // The tooltip: its dark box, its shadow and its text.
    const int tx = static_cast<int>(tip->get_x()), ty = static_cast<int>(tip->get_y());
    EXPECT_TRUE(near(rgb(tx + 1, ty + tip->_height - 1), 0x3A3A3A))
        << std::hex << rgb(tx + 1, ty + tip->_height - 1);
    EXPECT_TRUE(near(rgb(tx + 5, ty + tip->_height + 1), 0x000000));
    int lightTip = 0;
    for (int y = ty; y < ty + tip->_height; ++y)
        for (int x = tx; x < tx + tip->_width; ++x) lightTip += ((rgb(x, y) >> 8) & 0xFF) > 0x90;
    EXPECT_GT(lightTip, 10);

    Tooltip::_container = nullptr;
    Tooltip::_tooltips.clear();
    stagekit::text::Font::unregisterAll();
}

}  // namespace

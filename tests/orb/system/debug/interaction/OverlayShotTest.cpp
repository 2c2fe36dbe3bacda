// The "Tools" window and a completion list drawn by the GL stage renderer
// over a small scene (off screen, under the test display), with the
// debugger's font: the window's frame and buttons, the list's rows with the
// selected one lighter, its scroll bar, and the scene around them. With
// ORB_SHOT_DIR set the frame is also written there as DebuggerOverlay.png.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../../Screenshot.h"
#include "hostkit/text/Font.h"
#include "native/gl/HiddenContext.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/debug/OrbDebugger.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/completion/CompletionList.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/interaction/tools/Tool.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "runtime/Resources.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "stagekit/text/Font.h"
#include "tests/support/EmbeddedFont.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

using orb::system::debug::OrbDebugger;
using orb::system::debug::Tooltip;
using orb::system::debug::completion::CompletionList;
using orb::system::debug::interaction::Interaction;
using stagekit::display::Bitmap;
using stagekit::display::BitmapData;
using stagekit::display::Stage;

constexpr std::uint32_t kSky = 0x2A6FB0;
constexpr std::uint32_t kBlock = 0xE0A020;

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    return orbtest::channelDiff(a, b) <= tolerance;
}
using orbtest::over;

TEST(DebuggerOverlayShot, ToolsWindowAndCompletionListOverAScene) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    stagekit::text::Font::unregisterAll();
    ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_monsterrat_ttf"));
    ASSERT_TRUE(stagekit::text::Font::findRegistered(orb::system::OrbAssets::FONT_DEBUGGER));

    const int w = 400, h = 220;
    auto stage = Stage::create(nullptr, w, h);
    stage->color = kSky;
    // The scene: a sky and one block under where the list opens.
    auto block = std::make_shared<Bitmap>(std::make_shared<BitmapData>(120, 80, false, 0xFF000000 | kBlock));
    block->set_x(150);
    block->set_y(20);
    stage->addChild(block);

    auto debugger = OrbDebugger::make();
    stage->addChild(debugger);
    auto tips = std::make_shared<stagekit::display::Sprite>();
    Tooltip::_container = tips;
    auto window = Interaction::make(debugger);
    debugger->addChild(window);
    debugger->addChild(tips);

    auto list = CompletionList::make(4);
    list->originalItems = {"velocity", "visible", "_vertex", "x", "Velocity", "revive"};
    list->set_filter(std::string("v"));
    list->set_x(180);
    list->set_y(40);
    list->set_visible(true);
    debugger->addChild(list);
    stage->dispatchKey(true, 40);  // Down: the second row is selected
    ASSERT_EQ(list->selectedIndex, 1);

    auto gl = std::make_shared<stagekit::render::GlStageRenderer>();
    gl->render(*stage, nullptr);
    BitmapData shot(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shot.setPixel32(x, y, gl->pixel(x, y) | 0xFF000000u);
    saveShot(shot, "DebuggerOverlay");
    auto rgb = [&](int x, int y) { return gl->pixel(x, y) & 0xFFFFFF; };

    // The scene around the overlay.
    EXPECT_TRUE(near(rgb(5, 5), kSky));
    EXPECT_TRUE(near(rgb(155, 25), kBlock));
    EXPECT_TRUE(near(rgb(390, 210), kSky));
    // The window at (2, 100), 60 x 60: title bar, body, shadow under it.
    EXPECT_TRUE(near(rgb(40, 101), over(0xBB000000, kSky))) << std::hex << rgb(40, 101);
    EXPECT_TRUE(near(rgb(58, 150), over(0xDD5F5F5F, kSky))) << std::hex << rgb(58, 150);
    EXPECT_TRUE(near(rgb(30, 160), 0x000000)) << std::hex << rgb(30, 160);
    EXPECT_TRUE(near(rgb(30, 163), kSky));
    EXPECT_TRUE(near(rgb(63, 130), kSky)) << "right of the window";
    // The pointer button at window (10, 20): the crosshair's centre pixel is
    // white at the raised buttons' alpha 0.3 over the body.
    const std::uint32_t body = over(0xDD5F5F5F, kSky);
    EXPECT_TRUE(near(rgb(12 + 5, 120 + 5), over(0x4DFFFFFF, body), 6)) << std::hex << rgb(17, 125);
    // The list at (180, 40): rows 150 wide, the selected second row lighter,
    // the track and its handle right of them (5 candidates contain a v, 4
    // rows: the handle is 64 of the bar's 80 pixels, at its top).
    EXPECT_TRUE(near(rgb(325, 42), 0x5F5F5F)) << std::hex << rgb(325, 42);
    EXPECT_TRUE(near(rgb(325, 62), 0x6D6D6D)) << std::hex << rgb(325, 62);
    EXPECT_TRUE(near(rgb(325, 95), 0x5F5F5F));
    EXPECT_TRUE(near(rgb(332, 45), 0x222222)) << std::hex << rgb(332, 45);
    EXPECT_TRUE(near(rgb(332, 102), 0x222222)) << std::hex << rgb(332, 102);
    EXPECT_TRUE(near(rgb(332, 106), 0x444444)) << std::hex << rgb(332, 106);
    EXPECT_TRUE(near(rgb(336, 45), kSky)) << "right of the bar";
    EXPECT_TRUE(near(rgb(200, 125), kSky)) << "below the list";
    // The labels are light text on the rows, from x 4 of each row.
    int bright = 0, leftOfLabels = 0;
    for (int y = 40; y < 120; ++y) {
        for (int x = 180; x < 260; ++x) {
            const auto c = rgb(x, y);
            const bool light = ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) > 0xC0;
            bright += light;
            if (light && x < 184) ++leftOfLabels;
        }
    }
    EXPECT_GT(bright, 100);
    EXPECT_EQ(leftOfLabels, 0);
    EXPECT_EQ(list->items, (CompletionList::Items{"visible", "velocity", "_vertex", "revive", "Velocity"}));

    window->destroy();
    Tooltip::_container = nullptr;
    Tooltip::_tooltips.clear();
    stagekit::text::Font::unregisterAll();
}

}  // namespace

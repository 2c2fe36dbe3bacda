// The volume tray: its layout, its hidden start above the stage, centring,
// and its pixels drawn by the GL stage renderer (off screen, under the test
// display): the background, the ten bars and the six letters of "VOLUME" in
// the engine's default font. The frame is also written as a PNG beside the
// test (OrbSoundTray.png) for a person to look at.
#include "orb/system/ui/OrbSoundTray.h"

#include <gtest/gtest.h>

#include <fstream>

#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "native/gl/HiddenContext.h"
#include "orb/OrbG.h"
#include "orb/system/OrbAssets.h"
#include "runtime/Resources.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "tests/support/EmbeddedFont.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

using orb::system::ui::OrbSoundTray;
using stagekit::display::Stage;

constexpr std::uint32_t kStage = 0x336699;

class OrbSoundTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        stagekit::text::Font::unregisterAll();
        ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
        ASSERT_TRUE(stagekit::text::Font::findRegistered(orb::system::OrbAssets::FONT_DEFAULT));
    }
    void TearDown() override {
        stage.reset();
        stagekit::text::Font::unregisterAll();
    }
    std::shared_ptr<Stage> stage;
};

TEST_F(OrbSoundTrayTest, BuiltHiddenAboveTheStageAndCentred) {
    stage = Stage::create(nullptr, 1920, 1080);
    auto tray = OrbSoundTray::make();
    EXPECT_FALSE(tray->get_visible());
    EXPECT_EQ(tray->get_scaleX(), 2);
    EXPECT_EQ(tray->get_scaleY(), 2);
    EXPECT_EQ(tray->get_x(), 880);  // (1920 - 160) / 2
    // Background 30 high and the label 30 high from y 16, at scale 2.
    EXPECT_EQ(tray->get_y(), -92);
    EXPECT_EQ(tray->get_height(), 92);
    EXPECT_EQ(tray->get_width(), 160);
    ASSERT_EQ(tray->_bars.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto& bar = tray->_bars[static_cast<std::size_t>(i)];
        EXPECT_EQ(bar->get_x(), 10 + 6 * i);
        EXPECT_EQ(bar->get_y(), 14 - i);
        EXPECT_EQ(bar->get_width(), 4);
        EXPECT_EQ(bar->get_height(), i + 1);
        EXPECT_EQ(bar->get_y() + bar->get_height(), 15) << "one base line";
    }
    ASSERT_TRUE(tray->_label);
    EXPECT_EQ(tray->_label->get_text(), "VOLUME");
    EXPECT_EQ(tray->_label->get_y(), 16);
    EXPECT_EQ(tray->_label->get_width(), 80);
    EXPECT_FALSE(tray->_label->get_selectable());

    // The stage grows: centring follows, at the default scale.
    stage = Stage::create(nullptr, 1280, 720);
    tray->set_scaleX(1);
    tray->screenCenter();
    EXPECT_EQ(tray->get_scaleX(), 2);
    EXPECT_EQ(tray->get_x(), 560);
}

TEST_F(OrbSoundTrayTest, DrawsBarsAndTheWordVolume) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    const int w = 320, h = 110;
    stage = Stage::create(nullptr, w, h);
    stage->color = kStage;
    auto gl = std::make_shared<stagekit::render::GlStageRenderer>();
    auto tray = OrbSoundTray::make();
    EXPECT_EQ(tray->get_x(), 80);
    tray->set_y(10);
    tray->set_visible(true);
    stage->addChild(tray);
    gl->render(*stage, nullptr);

    hostkit::graphics::Image shot(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) shot.setPixel32(x, y, gl->pixel(x, y) | 0xFF000000u);
    const auto png = shot.encode();
    std::ofstream("OrbSoundTray.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    auto rgb = [&](int x, int y) { return gl->pixel(x, y) & 0xFFFFFF; };
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int s : {0, 8, 16})
            if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 3) return false;
        return true;
    };
    // Half-transparent black over the stage colour: each channel halved.
    const std::uint32_t shade = 0x19334C;
    EXPECT_TRUE(near(rgb(5, 5), kStage)) << "outside the panel";
    EXPECT_TRUE(near(rgb(82, 12), shade)) << std::hex << rgb(82, 12);
    EXPECT_TRUE(near(rgb(238, 68), shade)) << std::hex << rgb(238, 68);
    EXPECT_TRUE(near(rgb(241, 12), kStage)) << "right of the panel";
    EXPECT_TRUE(near(rgb(120, 71), kStage)) << "below the background, beside the label";
    // Bars: white from their top down to the base line at panel y 15 (stage
    // y 40), shade above them and between them.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int left = 80 + (10 + 6 * i) * 2;
        const int top = 10 + (14 - i) * 2;
        EXPECT_EQ(rgb(left + 1, top), 0xFFFFFFu);
        EXPECT_EQ(rgb(left + 6, 39), 0xFFFFFFu);
        EXPECT_TRUE(near(rgb(left + 3, top - 2), shade));
        EXPECT_TRUE(near(rgb(left + 9, 38), shade)) << "the gap after the bar";
    }
    // The word: six letters, centred in the label (panel x 0..80, from y 16
    // over the background), white, in separate runs of inked columns (the
    // edges of the scaled glyphs are blended, so "inked" is bright).
    std::vector<bool> inked(w, false);
    int top = h, bottom = -1, white = 0;
    for (int x = 80; x < 240; ++x) {
        for (int y = 42; y < 80; ++y) {
            const std::uint32_t c = rgb(x, y);
            if ((c >> 16) < 0x80) continue;
            inked[static_cast<std::size_t>(x)] = true;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            white += c == 0xFFFFFFu;
        }
    }
    EXPECT_GT(white, 150) << "the text is white";
    EXPECT_GE(top, 46);
    EXPECT_LE(bottom, 70);
    EXPECT_NEAR(bottom - top + 1, 15, 3) << "capitals of about 7 pixels, doubled";
    int letters = 0, first = -1, last = -1;
    for (int x = 80; x < 240; ++x) {
        if (!inked[static_cast<std::size_t>(x)]) continue;
        if (x == 80 || !inked[static_cast<std::size_t>(x - 1)]) ++letters;
        if (first < 0) first = x;
        last = x;
    }
    EXPECT_EQ(letters, 6) << "V O L U M E";
    EXPECT_NEAR((first + last) / 2.0, 160, 6) << "centred";
}

}  // namespace

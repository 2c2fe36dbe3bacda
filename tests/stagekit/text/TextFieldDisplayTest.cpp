// A text field on the display list: bounds and hit tests from its box, the
// software renderer and BitmapData.draw giving the same pixels, alpha and
// colour transforms, and a content version that follows real changes.
#include <gtest/gtest.h>

#include "TextFixtures.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/text/TextFieldAutoSize.h"

namespace {

using namespace stagekit::display;
using stagekit::geom::ColorTransform;
using stagekit::geom::Matrix;
using stagekit::text::TextFieldAutoSize;

class TextFieldDisplay : public texttest::TextTest {};

TEST_F(TextFieldDisplay, TheBoxIsTheContent) {
    auto tf = field("Bounds", 20);
    tf->set_width(120);
    tf->set_height(30);
    auto parent = std::make_shared<Sprite>();
    parent->addChild(tf);
    tf->set_x(10);
    tf->set_y(5);
    auto b = tf->getBounds(parent.get());
    EXPECT_DOUBLE_EQ(b.x, 10);
    EXPECT_DOUBLE_EQ(b.y, 5);
    EXPECT_DOUBLE_EQ(b.width, 120);
    EXPECT_DOUBLE_EQ(b.height, 30);
    EXPECT_TRUE(tf->hitTestContent(119, 29));
    EXPECT_FALSE(tf->hitTestContent(120, 10));
    // An auto-sized field reports its new size as bounds at once.
    tf->set_autoSize(TextFieldAutoSize::LEFT);
    b = tf->getBounds(tf.get());
    EXPECT_DOUBLE_EQ(b.width, tf->get_textWidth() + 4);
    EXPECT_DOUBLE_EQ(b.height, tf->get_textHeight() + 4);
}

TEST_F(TextFieldDisplay, BitmapDrawAndTheStageGiveTheSamePixels) {
    auto stage = Stage::create(nullptr, 160, 60);
    stage->color = 0x102030;
    auto renderer = std::make_shared<SoftwareRenderer>();
    stage->setRenderer(renderer);

    auto tf = field("Same pixels? Ёж", 20);
    tf->set_textColor(0xFFEE00);
    tf->set_autoSize(TextFieldAutoSize::LEFT);
    tf->set_x(7);
    tf->set_y(9);
    stage->addChild(tf);
    stage->frame();

    // The same field drawn into an opaque bitmap of the stage colour, moved
    // by the matrix where the stage moves it by its position.
    BitmapData target(160, 60, false, 0xFF102030);
    Matrix m;
    m.translate(7, 9);
    target.draw(*tf, m);

    int inked = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 160; ++x) {
            ASSERT_EQ(target.getPixel32(x, y), renderer->pixel(x, y)) << x << ", " << y;
            if (target.getPixel32(x, y) != 0xFF102030u) ++inked;
        }
    }
    EXPECT_GT(inked, 50);
}

TEST_F(TextFieldDisplay, AlphaAndColourTransformsReachTheText) {
    auto tf = field("ooo", 30);
    tf->set_textColor(0xFFFFFF);
    tf->set_autoSize(TextFieldAutoSize::LEFT);
    auto maxChannel = [&](int shift, const std::optional<ColorTransform>& ct) {
        BitmapData target(80, 50, true, 0);
        target.draw(*tf, std::nullopt, ct);
        std::uint32_t best = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x) best = std::max(best, (target.getPixel32(x, y) >> shift) & 0xFF);
        return best;
    };
    EXPECT_EQ(maxChannel(24, std::nullopt), 255u);
    EXPECT_NEAR(maxChannel(24, ColorTransform(1, 1, 1, 0.5)), 128, 2);
    // Red kept, blue removed.
    EXPECT_EQ(maxChannel(16, ColorTransform(1, 1, 0)), 255u);
    EXPECT_EQ(maxChannel(0, ColorTransform(1, 1, 0)), 0u);

    // The object's own alpha applies on the stage.
    auto stage = Stage::create(nullptr, 80, 50);
    stage->color = 0x000000;
    auto renderer = std::make_shared<SoftwareRenderer>();
    stage->setRenderer(renderer);
    stage->addChild(tf);
    tf->set_alpha(0.5);
    stage->frame();
    std::uint32_t brightest = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x) brightest = std::max(brightest, renderer->pixel(x, y) & 0xFF);
    EXPECT_NEAR(static_cast<double>(brightest), 128, 2);
}

TEST_F(TextFieldDisplay, ContentVersionFollowsChangesOnly) {
    auto tf = field("v1", 12);
    const auto v = tf->contentVersion();
    EXPECT_EQ(tf->contentVersion(), v);
    (void)tf->get_textWidth();
    EXPECT_EQ(tf->contentVersion(), v);
    tf->set_text("v2");
    const auto v2 = tf->contentVersion();
    EXPECT_NE(v2, v);
    tf->set_background(true);
    EXPECT_NE(tf->contentVersion(), v2);
    // A font registered later changes what is drawn.
    const auto v3 = tf->contentVersion();
    stagekit::text::Font::registerFont(texttest::loadFont("DejaVuSansMono.ttf"));
    EXPECT_NE(tf->contentVersion(), v3);
}

}  // namespace

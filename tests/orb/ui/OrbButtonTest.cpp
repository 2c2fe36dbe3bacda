// The text button: its label (an 80-pixel-wide, centred, dark-grey text
// sprite three pixels down), the label's alpha and offset per status, the
// click, a button without text, and the label refitted to a replaced graphic.
#include "orb/ui/OrbButton.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ButtonFixture.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/OrbAssets.h"
#include "orb/text/OrbTextAlign.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "tests/support/EmbeddedFont.h"

namespace {

using button_test::Log;
using orb::ui::OrbButton;
using Status = orb::ui::OrbButtonStatus;

// Each test starts from a font registry holding only the embedded font. The registry is static, so
// fonts left by another test would change how the label renders and where its ink falls.
class TextButton : public button_test::ButtonGame {
protected:
    void SetUp() override {
        ButtonGame::SetUp();
        stagekit::text::Font::unregisterAll();
        // ASSERT_TRUE in SetUp ends the test at once if the font cannot be registered, since every
        // ink-centre check depends on it.
        ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
    }
    void TearDown() override {
        ButtonGame::TearDown();
        // Clearing again after the base teardown leaves the registry empty for whatever fixture
        // runs next.
        stagekit::text::Font::unregisterAll();
    }
    // The three rows are indexed by status (NORMAL, HIGHLIGHT, PRESSED), and the array reference
    // fixes their count at three at compile time. SCOPED_TRACE tags each failure with its status
    // index.
    static void expectOffsets(const OrbButton& b, const double (&expected)[3][2]) {
        ASSERT_EQ(b.labelOffsets.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(b.labelOffsets[i]->x, expected[i][0]);
            EXPECT_DOUBLE_EQ(b.labelOffsets[i]->y, expected[i][1]);
        }
    }
    // The horizontal centre of the label's dark pixels in its bitmap.
    static double inkCentre(orb::text::OrbText& label) {
        // Reading the width renders any pending re-render first, so get_pixels then shows the
        // current field width rather than a stale bitmap, as in the 250-pixel test where _regen is
        // set.
        label.get_width();  // rebuilds
        const auto bitmap = label.get_pixels();
        // left starts past the last column and right at -1, so the first dark pixel sets both. If
        // no pixel is dark, right stays -1 and the result is -1.
        int left = bitmap->get_width(), right = -1;
        for (int y = 0; y < bitmap->get_height(); ++y)
            for (int x = 0; x < bitmap->get_width(); ++x)
                if ((bitmap->getPixel32(x, y) >> 24) > 0x80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // This is the midpoint of columns left..right inclusive: ink in columns 30..49 gives (30 +
        // 49 + 1) / 2 = 40.
        return right < 0 ? -1 : (left + right + 1) / 2.0;
    }
};

// The text button's label sits 3 pixels down, and 4 when pressed, whereas a plain typed button's
// offsets are (0,0), (0,0), (0,1).
TEST_F(TextButton, ALabelledButton) {
    int clicks = 0;
    auto button = OrbButton::make(0.0, 0.0, std::string("Submit"), [&clicks] { ++clicks; });
    EXPECT_EQ(button->width, 80);
    EXPECT_EQ(button->height, 20);
    EXPECT_EQ(button->numFrames, 3);
    expectOffsets(*button, {{0, 3}, {0, 3}, {0, 4}});

    auto label = button->label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(button->_spriteLabel, label);
    EXPECT_EQ(label->text, "Submit");
    EXPECT_DOUBLE_EQ(label->get_fieldWidth(), 80);
    EXPECT_DOUBLE_EQ(label->x, 0);
    EXPECT_DOUBLE_EQ(label->y, 3);
    // 0.8 is NORMAL's label alpha times the button's alpha of 1.
    EXPECT_DOUBLE_EQ(label->alpha, 0.8);
    // This compares pointers: the label uses the button's own scroll-factor point.
    EXPECT_EQ(label->scrollFactor, button->scrollFactor);
    EXPECT_FALSE(label->_regen) << "rendered at once";
    ASSERT_TRUE(label->_defaultFormat);
    EXPECT_EQ(label->_defaultFormat->size, 8);
    EXPECT_EQ(label->_defaultFormat->color, 0x333333);
    EXPECT_EQ(label->_defaultFormat->font, orb::system::OrbAssets::FONT_DEFAULT);
    EXPECT_EQ(label->_defaultFormat->align, orb::text::OrbTextAlign::toStagekit("center"));
    EXPECT_NEAR(inkCentre(*label), 40, 1.5) << "centred in its 80 pixels";

    // Pressed: the alpha at once, the offset from the next position update.
    listen(button);
    // (40, 10) lies inside the 80 x 20 button at the origin.
    moveMouse(40, 10);
    press();
    tick(button);
    EXPECT_EQ(take(), Log{"down"});
    EXPECT_EQ(button->status, Status::PRESSED);
    EXPECT_DOUBLE_EQ(label->alpha, 0.5);
    EXPECT_DOUBLE_EQ(label->y, 3);
    // Setting y, even to the same value, re-places the label with PRESSED's offset (0, 4): 0 + 4 =
    // 4.
    button->set_y(0);
    EXPECT_DOUBLE_EQ(label->y, 4);

    // The release goes through the stage's mouseUp and counts one click. The following update must
    // not count a second.
    button->onUp->callback = [&clicks] { ++clicks; };
    release();
    EXPECT_EQ(clicks, 1);
    tick(button);
    EXPECT_EQ(clicks, 1);
    button->destroy();
    EXPECT_EQ(label->textField, nullptr) << "the label goes with the button";
}

// make with no text creates no label, but it still gets the text button's offsets and the ordinary
// status machine. (20, 15) lies inside the 10..90 x 10..30 button.
TEST_F(TextButton, WithoutTextThereIsNoLabel) {
    auto button = OrbButton::make(10.0, 10.0);
    EXPECT_EQ(button->label, nullptr);
    EXPECT_EQ(button->_spriteLabel, nullptr);
    expectOffsets(*button, {{0, 3}, {0, 3}, {0, 4}});
    moveMouse(20, 15);
    tick(button);
    EXPECT_EQ(button->status, Status::HIGHLIGHT) << "a plain typed button";
    button->destroy();
}

// An empty string still creates a label, placed at the button's x of 20. The 100 x 40 bitmap is a
// single frame, so every status falls back to frame 0, and the label's frame and field widths
// follow the new width.
TEST_F(TextButton, AnEmptyTextMakesALabelThatFitsALoadedImage) {
    auto button = OrbButton::make(20.0, 0.0, std::string(""));
    auto label = button->label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "");
    EXPECT_DOUBLE_EQ(label->x, 20);
    button->loadGraphic(std::make_shared<stagekit::display::BitmapData>(100, 40, true, 0xFF336699u));
    EXPECT_EQ(button->width, 100);
    EXPECT_EQ(button->height, 40);
    EXPECT_EQ(label->frameWidth, 100);
    EXPECT_DOUBLE_EQ(label->get_fieldWidth(), 100);
    EXPECT_EQ(button->numFrames, 1);
    for (const char* name : {"normal", "highlight", "pressed"}) {
        auto anim = button->animation->getByName(name);
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_EQ(*anim->frames, std::vector<int>{0}) << name;
    }
    button->destroy();
}

// Colour 0 makes the 250 x 50 graphic fully transparent. The label is widened to match and a
// render is scheduled; reading its width performs the render, which moves the ink centre from 40
// to 125.
TEST_F(TextButton, AnInvisibleGraphicOf250KeepsTheTextCentred) {
    auto button = OrbButton::make(0.0, 0.0, std::string("Back"));
    auto label = button->label;
    EXPECT_NEAR(inkCentre(*label), 40, 1.5);
    button->makeGraphic(250, 50, 0);
    EXPECT_EQ(button->width, 250);
    EXPECT_EQ(label->frameWidth, 250);
    EXPECT_DOUBLE_EQ(label->get_fieldWidth(), 250);
    EXPECT_TRUE(label->_regen) << "a re-render is scheduled";
    EXPECT_DOUBLE_EQ(label->get_width(), 250);
    EXPECT_NEAR(inkCentre(*label), 125, 1.5);
    button->destroy();
}

}  // namespace

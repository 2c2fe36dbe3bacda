// Tooltips on a headless stage with the debugger font: the box from the
// text or a fixed size, showing at the pointer on the owner's "mouseOver"
// (through the stage's own pointer dispatch), hiding on "mouseOut", staying
// on the stage, and the registry with its container.
#include "orb/system/debug/Tooltip.h"

#include <gtest/gtest.h>

#include "hostkit/text/Font.h"
#include "orb/system/OrbAssets.h"
#include "runtime/Resources.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/MouseEvent.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "tests/support/EmbeddedFont.h"

namespace {

using orb::system::debug::Tooltip;
using orb::system::debug::TooltipOverlay;
using stagekit::display::Sprite;
using stagekit::display::Stage;
using stagekit::events::MouseEvent;

struct TooltipTest : ::testing::Test {
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> container;

    void SetUp() override {
        stagekit::text::Font::unregisterAll();
        ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_monsterrat_ttf"));
        ASSERT_TRUE(stagekit::text::Font::findRegistered(orb::system::OrbAssets::FONT_DEBUGGER));
        stage = Stage::create(nullptr, 1920, 1080);
        container = stage->addChild(std::make_shared<Sprite>());
        Tooltip::_tooltips.clear();
        Tooltip::_container = container;
    }
    void TearDown() override {
        Tooltip::_tooltips.clear();
        Tooltip::_container = nullptr;
        stagekit::text::Font::unregisterAll();
    }

    // A 40 x 20 control at (x, y) on the stage.
    std::shared_ptr<Sprite> control(double x, double y) {
        auto c = stage->addChild(std::make_shared<Sprite>());
        c->get_graphics()->beginFill(0x00FF00);
        c->get_graphics()->drawRect(0, 0, 40, 20);
        c->get_graphics()->endFill();
        c->set_x(x);
        c->set_y(y);
        return c;
    }
    static void send(TooltipOverlay& overlay, const char* type, double stageX, double stageY) {
        MouseEvent e(type);
        e.stageX = stageX;
        e.stageY = stageY;
        overlay.handleMouseEvents(e);
    }
};

TEST_F(TooltipTest, TheBoxFollowsTheText) {
    auto overlay = TooltipOverlay::make(nullptr, "Pointer tool");
    const double tw = overlay->textField->get_textWidth();
    const double th = overlay->textField->get_textHeight();
    ASSERT_GT(tw, 20);
    ASSERT_GT(th, 5);
    EXPECT_EQ(overlay->_width, static_cast<int>(tw) + 8);
    EXPECT_EQ(overlay->_height, static_cast<int>(th) + 8);
    EXPECT_EQ(overlay->_background->get_width(), overlay->_width);
    EXPECT_EQ(overlay->_background->get_height(), overlay->_height);
    EXPECT_EQ(overlay->_background->get_bitmapData()->getPixel32(0, 0), 0xFF3A3A3Au);
    EXPECT_EQ(overlay->_shadow->get_y(), overlay->_height) << "the shadow lies right under the box";
    EXPECT_EQ(overlay->_shadow->get_width(), overlay->_width);
    EXPECT_EQ(overlay->_shadow->get_height(), 2);
    EXPECT_EQ(overlay->textField->get_width(), overlay->_width);
    EXPECT_EQ(overlay->textField->get_x(), 2);
    EXPECT_EQ(overlay->textField->get_y(), 1);
    EXPECT_DOUBLE_EQ(overlay->textField->get_alpha(), 0.8);
    EXPECT_TRUE(overlay->textField->get_wordWrap());
    EXPECT_EQ(overlay->textField->get_text(), "Pointer tool");
    EXPECT_FALSE(overlay->get_visible()) << "made hidden";
    ASSERT_EQ(overlay->get_numChildren(), 3);
    EXPECT_EQ(overlay->getChildAt(0), overlay->_shadow);
    EXPECT_EQ(overlay->getChildAt(1), overlay->_background);
    EXPECT_EQ(overlay->getChildAt(2), overlay->textField);

    // A fixed width: 120 + 8 whatever the text; the height still follows it.
    auto wide = TooltipOverlay::make(nullptr, "Pointer tool", 120, 0);
    EXPECT_EQ(wide->_width, 128);
    EXPECT_EQ(wide->_height, overlay->_height);
    auto fixed = TooltipOverlay::make(nullptr, "x", 30.7, 12.9);
    EXPECT_EQ(fixed->_width, 38);
    EXPECT_EQ(fixed->_height, 20);
}

TEST_F(TooltipTest, ShownBesideThePointerAndKeptOnTheStage) {
    // Display width 100: a box of 98 and the text field at x 2.
    auto overlay = TooltipOverlay::make(nullptr, "Mover", 90, 0);
    container->addChild(overlay);
    ASSERT_EQ(overlay->_width, 98);
    ASSERT_EQ(overlay->get_width(), 100);
    send(*overlay, "mouseOver", 1900, 500);
    EXPECT_TRUE(overlay->get_visible());
    EXPECT_EQ(overlay->get_x(), 1820) << "1910, then moved left onto the stage";
    EXPECT_EQ(overlay->get_y(), 510);

    // A second "mouseOver" without "mouseOut" between: it stays.
    send(*overlay, "mouseOver", 200, 200);
    EXPECT_EQ(overlay->get_x(), 1820);
    send(*overlay, "mouseOut", 200, 200);
    EXPECT_FALSE(overlay->get_visible());
    send(*overlay, "mouseOut", 200, 200);
    EXPECT_FALSE(overlay->get_visible()) << "stays hidden";

    // Near the bottom: the bottom edge (shadow included) on the stage edge.
    send(*overlay, "mouseOver", 100, 1075);
    EXPECT_EQ(overlay->get_x(), 110);
    EXPECT_EQ(overlay->get_y(), 1080 - overlay->get_height());
    EXPECT_EQ(overlay->get_height(), overlay->_height + 2);

    // Negative positions are raised to 0.
    overlay->set_x(-50);
    overlay->set_y(-5);
    overlay->ensureOnScreen();
    EXPECT_EQ(overlay->get_x(), 0);
    EXPECT_EQ(overlay->get_y(), 0);

    // Wider than the stage: its right edge on the stage's and a negative x.
    auto huge = TooltipOverlay::make(nullptr, "Huge", 2000, 0);
    container->addChild(huge);
    huge->setVisible(true);
    EXPECT_EQ(huge->get_x(), 1920 - huge->get_width());
    EXPECT_LT(huge->get_x(), 0);
}

TEST_F(TooltipTest, TheOwnersPointerEventsShowAndHideIt) {
    auto button = control(300, 300);
    auto other = Tooltip::add(control(600, 300), "Other");
    auto tip = Tooltip::add(button, "Eraser");
    ASSERT_EQ(container->getChildIndex(tip), 1);

    stage->dispatchMouseMove(310, 305);
    EXPECT_TRUE(tip->get_visible());
    EXPECT_EQ(tip->get_x(), 320);
    EXPECT_EQ(tip->get_y(), 315);
    EXPECT_FALSE(other->get_visible());
    // Moving on the control does not move the tooltip.
    stage->dispatchMouseMove(330, 310);
    EXPECT_EQ(tip->get_x(), 320);
    stage->dispatchMouseMove(10, 10);
    EXPECT_FALSE(tip->get_visible());

    // Showing brings it in front of the other overlays.
    stage->dispatchMouseMove(610, 305);
    EXPECT_TRUE(other->get_visible());
    EXPECT_EQ(container->getChildIndex(other), 1);
    EXPECT_EQ(tip->owner.lock(), button);
}

TEST_F(TooltipTest, TheRegistry) {
    auto a = Tooltip::add(control(0, 0), "A");
    auto b = Tooltip::add(control(50, 0), "B");
    ASSERT_EQ(Tooltip::_tooltips.size(), 2u);
    EXPECT_EQ(Tooltip::_tooltips[0], a);
    EXPECT_EQ(Tooltip::_tooltips[1], b);
    EXPECT_EQ(a->get_parent(), container.get());
    EXPECT_EQ(a->maxSize.x, 0);
    EXPECT_EQ(a->maxSize.y, 0);

    // Without a container the overlay is listed but has no parent.
    Tooltip::_container = nullptr;
    auto loose = Tooltip::add(control(100, 0), "Loose");
    EXPECT_EQ(Tooltip::_tooltips.size(), 3u);
    EXPECT_EQ(loose->get_parent(), nullptr);
    stage->dispatchMouseMove(110, 5);
    EXPECT_TRUE(loose->get_visible());
    EXPECT_EQ(loose->get_x(), 120);
}

TEST_F(TooltipTest, WithoutATargetOnlySetVisibleShowsIt) {
    auto overlay = TooltipOverlay::make(nullptr, "Alone");
    container->addChild(overlay);
    stage->dispatchMouseMove(5, 5);
    EXPECT_FALSE(overlay->get_visible());
    overlay->setVisible(true);
    EXPECT_TRUE(overlay->get_visible());
}

TEST_F(TooltipTest, AControlDoesNotKeepItsOverlayAlive) {
    auto button = control(300, 300);
    std::weak_ptr<TooltipOverlay> gone;
    {
        auto overlay = TooltipOverlay::make(button, "Temporary");
        gone = overlay;
    }
    EXPECT_TRUE(gone.expired());
    stage->dispatchMouseMove(310, 305);
    stage->dispatchMouseMove(10, 10);
    EXPECT_FALSE(button->hasEventListener("mouseOver"));
}

}  // namespace

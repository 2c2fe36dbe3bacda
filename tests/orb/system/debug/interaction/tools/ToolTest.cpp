// The tool base and the pointer tool: a new tool's defaults, the pointer's
// button, tooltip and cursor, and its selection rectangle drawn on the
// shared surface and into the camera on the blitting renderer.
#include "orb/system/debug/interaction/tools/Tool.h"

#include <gtest/gtest.h>

#include <variant>

#include "../InteractionFixture.h"
#include "orb/OrbCamera.h"
#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/debug/interaction/tools/Pointer.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSpriteUtil.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/GraphicsCommand.h"
#include "stagekit/text/TextField.h"

namespace {

using namespace interaction_test;
using orb::OrbG;
using orb::system::debug::Tooltip;
using orb::system::debug::interaction::tools::GraphicCursorCross;
using orb::system::debug::interaction::tools::Pointer;
namespace gfx = stagekit::display::gfx;

// The text of the tooltip whose owner is the sprite ("" when none).
std::string tooltipOf(const std::shared_ptr<stagekit::display::Sprite>& owner) {
    // Linear scan of the global tooltip list; the first tooltip whose weak owner still resolves to
    // `owner` wins.
    for (const auto& t : Tooltip::_tooltips)
        if (t->owner.lock() == owner) return t->textField->get_text();
    // An empty string also stands for "no tooltip", so it cannot be told apart from a tooltip with
    // empty text.
    return "";
}

// A bare base tool with no window or init gives the defaults checked below.
TEST(ToolBase, ANewToolHasNoButtonCursorOrWindow) {
    auto tool = Tool::make();
    EXPECT_EQ(tool->getName(), "(Unknown tool)");
    EXPECT_EQ(tool->cursorInUse, "");
    EXPECT_EQ(tool->button, nullptr);
    EXPECT_EQ(tool->cursor, nullptr);
    EXPECT_FALSE(tool->_shortcut.has_value());
    EXPECT_FALSE(tool->isActive());
    // With no button and no window, a click must not throw.
    EXPECT_NO_THROW(tool->onButtonClicked());
    // Passing a null window still returns the tool itself, so init can be chained.
    EXPECT_EQ(tool->init(nullptr), tool) << "init returns the tool";
}

TEST_F(InteractionTest, PointerHasTheCrosshairButtonTooltipAndCursor) {
    auto pointer = std::dynamic_pointer_cast<Pointer>(tool(0));
    ASSERT_TRUE(pointer);
    ASSERT_TRUE(pointer->button);
    // The pointer's button starts toggled on.
    EXPECT_TRUE(pointer->button->toggled);
    ASSERT_TRUE(pointer->button->_icon);
    const auto icon = pointer->button->_icon->get_bitmapData();
    const auto cross = GraphicCursorCross::make(0, 0);
    ASSERT_EQ(icon->get_width(), 11);
    ASSERT_EQ(icon->get_height(), 11);
    // Compares only the middle row and the middle column of the 11 x 11 icon, the arms of the
    // crosshair, with a freshly made crosshair.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(icon->getPixel32(i, 5), cross->getPixel32(i, 5));
        EXPECT_EQ(icon->getPixel32(5, i), cross->getPixel32(5, i));
    }
    EXPECT_NE(icon, pointer->cursor) << "the button and the cursor have images of their own";
    EXPECT_EQ(tooltipOf(pointer->button), "Pointer");
    // The pointer's cursor is child 0 of the cursor layer and stays hidden here.
    EXPECT_EQ(window->_customCursor->getChildAt(0)->get_name(), "Pointer");
    EXPECT_FALSE(window->_customCursor->getChildAt(0)->get_visible());
    EXPECT_FALSE(pointer->_selectionHappening);
    EXPECT_EQ(pointer->_selectionArea->width, 0);
}

TEST_F(BlitInteractionTest, PointerDrawsItsSelectionLessTheCameraScroll) {
    auto pointer = std::dynamic_pointer_cast<Pointer>(tool(0));
    ASSERT_TRUE(OrbG::renderBlit) << "the headless stage renders by blitting";
    auto& surface = orb::util::OrbSpriteUtil::flashGfx();

    // No selection: the surface is cleared and nothing is drawn on it.
    surface.drawRect(0, 0, 1, 1);
    pointer->draw();
    EXPECT_TRUE(surface.commands().empty());

    pointer->_selectionHappening = true;
    pointer->_selectionArea->set(100, 50, 20, 10);
    // With scroll x 30 the rectangle at x 100 is drawn at 100 − 30 = 70; y stays 50 because scroll
    // y is 0.
    OrbG::camera->scroll->set(30, 0);
    const auto buffer = OrbG::camera->buffer();
    ASSERT_TRUE(buffer);
    // The buffer is made opaque black so that any copied stroke shows as a colour change.
    buffer->fillRect(buffer->get_rect(), 0xFF000000);
    pointer->draw();
    // Exactly a line style followed by a rectangle: the earlier commands were cleared.
    ASSERT_EQ(surface.commands().size(), 2u);
    const auto* style = std::get_if<gfx::LineStyle>(&surface.commands()[0]);
    ASSERT_TRUE(style);
    EXPECT_DOUBLE_EQ(*style->thickness, 0.9);
    EXPECT_EQ(style->color, 0xBB0000u);
    const auto* rect = std::get_if<gfx::DrawRect>(&surface.commands()[1]);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, 70);
    EXPECT_EQ(rect->y, 50);
    EXPECT_EQ(rect->width, 20);
    EXPECT_EQ(rect->height, 10);
    // Copied into the camera: the left edge is dark red, the inside stays black.
    EXPECT_GT((buffer->getPixel32(70, 55) >> 16) & 0xFF, 0x40u) << std::hex << buffer->getPixel32(70, 55);
    EXPECT_EQ(buffer->getPixel32(80, 55), 0xFF000000u);
    EXPECT_EQ(buffer->getPixel32(60, 55), 0xFF000000u);
    // The scroll is reset so it cannot affect checks later in this test or the teardown.
    OrbG::camera->scroll->set(0, 0);

    // Without a camera: no scroll to take off and nothing to copy into.
    const auto camera = OrbG::camera;
    // The camera is restored right after the draw so the rest of the test and the fixture teardown
    // still have it.
    OrbG::camera = nullptr;
    pointer->draw();
    OrbG::camera = camera;
    // Still two commands, not four: each draw clears the surface first.
    ASSERT_EQ(surface.commands().size(), 2u);
    const auto* unscrolled = std::get_if<gfx::DrawRect>(&surface.commands()[1]);
    ASSERT_TRUE(unscrolled);
    // With no camera there is no scroll to subtract, so x stays at the area's 100.
    EXPECT_EQ(unscrolled->x, 100);
}

// The plain fixture does not render by blitting.
TEST_F(InteractionTest, NothingIsDrawnWithoutTheBlittingRenderer) {
    ASSERT_FALSE(OrbG::renderBlit);
    auto pointer = std::dynamic_pointer_cast<Pointer>(tool(0));
    pointer->_selectionHappening = true;
    pointer->_selectionArea->set(10, 10, 5, 5);
    // A selected object is added so the window would have a selection outline to draw if it drew
    // anything.
    window->selectedItems->add(orb::OrbObject::make(20, 20, 5, 5));
    auto& surface = orb::util::OrbSpriteUtil::flashGfx();
    surface.clear();
    surface.drawRect(0, 0, 1, 1);
    EXPECT_EQ(window->getDebugGraphics(), nullptr);
    pointer->draw();
    OrbG::signals->postDraw->dispatch();
    // The single marker command from above is still there, so neither the pointer nor the postDraw
    // dispatch touched the surface.
    EXPECT_EQ(surface.commands().size(), 1u) << "the surface is not even cleared";
}

}  // namespace

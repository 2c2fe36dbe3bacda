// The mover: its name, shortcut text in the tooltip, cursor, and the pointer
// position it keeps from init.
#include "orb/system/debug/interaction/tools/Mover.h"

#include <gtest/gtest.h>

#include "../InteractionFixture.h"
#include "orb/system/debug/DebuggerIcons.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/text/TextField.h"

namespace {

using namespace interaction_test;
using orb::OrbG;
using orb::system::debug::Tooltip;
using orb::system::debug::interaction::tools::GraphicMoverTool;
using orb::system::debug::interaction::tools::Mover;

TEST_F(InteractionTest, MoverNamesItsShortcutAndKeepsThePointerPosition) {
    auto mover = std::dynamic_pointer_cast<Mover>(tool(1));
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->getName(), "Mover");
    EXPECT_EQ(mover->_shortcut, std::optional<std::string>("Shift"));
    std::string tip;
    for (const auto& t : Tooltip::_tooltips)
        if (t->owner.lock() == mover->button) tip = t->textField->get_text();
    EXPECT_EQ(tip, "Mover (Shift)");
    ASSERT_TRUE(mover->cursor);
    EXPECT_EQ(mover->cursor->get_width(), GraphicMoverTool::make(0, 0)->get_width());
    EXPECT_EQ(window->_customCursor->getChildAt(1)->get_name(), "Mover");

    // A mover added while the window pointer is at (12, 34).
    window->orbPointer->set(12, 34);
    auto another = Mover::make();
    window->addTool(another);
    ASSERT_TRUE(another->_lastCursorPosition);
    EXPECT_EQ(another->_lastCursorPosition->x, 12);
    EXPECT_EQ(another->_lastCursorPosition->y, 34);
    EXPECT_NE(another->_lastCursorPosition, window->orbPointer) << "a point of its own";

    // Active, it only swaps the cursor and turns the game's mouse off.
    window->setActiveTool(mover);
    EXPECT_FALSE(OrbG::mouse->enabled);
    EXPECT_TRUE(window->_customCursor->getChildAt(1)->get_visible());
}

}  // namespace

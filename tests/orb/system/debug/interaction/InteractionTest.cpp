// The "Tools" window: its tools, buttons and size, the cursor layer and which
// cursor it shows, tool switching by the buttons, the pointer and key
// records, the overlay's visibility signal, and a destroyed window whose
// buttons are still on the display.
#include "orb/system/debug/interaction/Interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InteractionFixture.h"
#include "orb/system/debug/interaction/tools/Eraser.h"
#include "orb/system/debug/interaction/tools/Mover.h"
#include "orb/system/debug/interaction/tools/Pointer.h"
#include "orb/system/debug/interaction/tools/Transform.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbSignal0.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/text/TextField.h"

namespace {

using namespace interaction_test;
using orb::OrbG;
using namespace orb::system::debug::interaction::tools;

// A tool that counts its draws.
class CountingTool : public Tool {
    ORB_CLASS(CountingTool, Tool)
    void construct() {}
    // Counts each call, so the post-draw test can see whether the window let this tool draw.
    void draw() override { ++draws; }
    int draws = 0;
};

// Names of every child of the cursor layer, in display order, shown or not.
std::vector<std::string> cursorNames(const Interaction& w) {
    std::vector<std::string> names;
    for (const auto& c : w._customCursor->children()) names.push_back(c->get_name());
    return names;
}
// Only the names of the shown children, which tells which cursor is currently displayed.
std::vector<std::string> shownCursors(const Interaction& w) {
    std::vector<std::string> names;
    for (const auto& c : w._customCursor->children())
        if (c->get_visible()) names.push_back(c->get_name());
    return names;
}

// The window builds four tools in a fixed order, and each tool's _brain points back at the window.
TEST_F(InteractionTest, ToolsButtonsAndSize) {
    ASSERT_EQ(window->_tools.size(), 4u);
    EXPECT_NE(std::dynamic_pointer_cast<Pointer>(tool(0)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Mover>(tool(1)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Eraser>(tool(2)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Transform>(tool(3)), nullptr);
    EXPECT_EQ(tool(0)->getName(), "Pointer");
    EXPECT_EQ(tool(1)->getName(), "Mover");
    EXPECT_EQ(tool(2)->getName(), "Eraser");
    EXPECT_EQ(tool(3)->getName(), "Transform");
    for (const auto& t : window->_tools) EXPECT_EQ(t->_brain, window.get());

    // Only three tools have buttons; the eraser has none.
    EXPECT_EQ(window->countToolsWithUIButton(), 3);
    EXPECT_EQ(tool(2)->button, nullptr) << "the eraser has no button";
    // Buttons fill a grid two per row, 25 pixels apart across and 20 down. The eraser takes no
    // slot, so the transform button opens the second row. Every button starts raised (toggled) at
    // alpha 0.3.
    struct Place {
        int tool;
        double x, y;
    } places[] = {{0, 10, 20}, {1, 35, 20}, {3, 10, 40}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.tool);
        const auto& button = tool(p.tool)->button;
        ASSERT_TRUE(button);
        EXPECT_EQ(button->get_x(), p.x);
        EXPECT_EQ(button->get_y(), p.y);
        EXPECT_EQ(button->get_parent(), window.get());
        EXPECT_TRUE(button->toggleMode);
        EXPECT_TRUE(button->toggled) << "raised";
        EXPECT_DOUBLE_EQ(button->get_alpha(), 0.3);
    }
    // The window is 60 x 60 at (2, 100). Later tests use this area, which spans x 2..62 and y
    // 100..160, for presses on the window; (30, 105) lies inside it.
    EXPECT_EQ(window->_width, 60);
    EXPECT_EQ(window->_height, 60);
    EXPECT_EQ(window->get_x(), 2);
    EXPECT_EQ(window->get_y(), 100);
    EXPECT_EQ(window->_title->get_text(), "Tools");
    EXPECT_TRUE(window->_icon);
    EXPECT_FALSE(window->_resizable);
    EXPECT_FALSE(window->_closable);
    EXPECT_EQ(window->activeTool, nullptr);
    EXPECT_EQ(window->selectedItems->length, 0);
    EXPECT_TRUE(window->shouldDrawItemsSelection);
}

// The cursor layer sits in the debugger's container with mouse input off. It holds one cursor for
// each tool that has an image (the eraser has none), then four transform variants, all hidden at
// first.
TEST_F(InteractionTest, CursorLayerHoldsSevenHiddenCursorsInOrder) {
    EXPECT_EQ(window->_customCursor->get_parent(), debugger.get());
    EXPECT_FALSE(window->_customCursor->get_mouseEnabled());
    EXPECT_EQ(cursorNames(*window),
              (std::vector<std::string>{"Pointer", "Mover", "Transform", "transformRotate", "transformScaleX",
                                        "transformScaleY", "transformScaleXY"}));
    EXPECT_TRUE(shownCursors(*window).empty());
    // Each holds one bitmap of its image; the pointer's is the crosshair.
    const auto first =
        std::dynamic_pointer_cast<stagekit::display::Sprite>(window->_customCursor->getChildAt(0));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->get_numChildren(), 1);
    const auto bitmap = std::dynamic_pointer_cast<stagekit::display::Bitmap>(first->getChildAt(0));
    ASSERT_TRUE(bitmap);
    // Each cursor image is 11 pixels wide. The pointer's bitmap matches its tool's cursor image at
    // the centre pixel.
    EXPECT_EQ(bitmap->get_bitmapData()->get_width(), 11);
    EXPECT_EQ(bitmap->get_bitmapData()->getPixel32(5, 5), tool(0)->cursor->getPixel32(5, 5));

    // A null image is not registered; names may repeat.
    window->registerCustomCursor("none", nullptr);
    window->registerCustomCursor("Pointer", tool(0)->cursor);
    EXPECT_EQ(window->_customCursor->get_numChildren(), 8);
}

TEST_F(InteractionTest, ButtonsSwitchTheActiveToolAndTheCursor) {
    const auto pointer = tool(0), mover = tool(1);
    // The click is made over the button, so the pointer counts as over the overlay when the tool
    // turns on.
    clickButton(pointer);
    EXPECT_EQ(window->activeTool, pointer);
    EXPECT_FALSE(pointer->button->toggled) << "shown pressed";
    // A pressed button (toggled false) means the tool is active, and the game's mouse is disabled
    // for as long as a tool is active.
    EXPECT_FALSE(OrbG::mouse->enabled) << "the game's mouse is off while a tool is in use";
    EXPECT_TRUE(window->_customCursor->get_visible());
    // The pointer is over the overlay: the system cursor stays in use.
    EXPECT_TRUE(window->_debuggerInteraction);
    EXPECT_TRUE(OrbG::mouse->useSystemCursor);
    EXPECT_TRUE(shownCursors(*window).empty());
    // Off the overlay, the next update shows the tool's cursor instead.
    stage->dispatchMouseMove(400, 300);
    EXPECT_FALSE(window->_debuggerInteraction);
    window->updateCustomCursors();
    EXPECT_EQ(shownCursors(*window), (std::vector<std::string>{"Pointer"}));
    EXPECT_FALSE(OrbG::mouse->visible);

    clickButton(mover);
    EXPECT_EQ(window->activeTool, mover);
    EXPECT_TRUE(pointer->button->toggled) << "the old tool's button is raised";
    EXPECT_FALSE(mover->button->toggled);
    EXPECT_FALSE(OrbG::mouse->enabled);
    stage->dispatchMouseMove(400, 300);
    window->updateCustomCursors();
    EXPECT_EQ(shownCursors(*window), (std::vector<std::string>{"Mover"}));

    // The active tool's button again: no tool, the system cursor back.
    clickButton(mover);
    EXPECT_EQ(window->activeTool, nullptr);
    EXPECT_TRUE(mover->button->toggled);
    EXPECT_TRUE(OrbG::mouse->useSystemCursor);
    EXPECT_FALSE(window->_customCursor->get_visible());
    EXPECT_TRUE(OrbG::mouse->enabled);
    EXPECT_FALSE(window->isInUse());

    // Presses on the buttons were the overlay's own: never tool presses.
    EXPECT_FALSE(window->pointerPressed);
    EXPECT_TRUE(window->pointerJustReleased);
    EXPECT_FALSE(window->pointerJustPressed);
}

TEST_F(InteractionTest, ActivatingAwayFromTheOverlayShowsTheToolCursor) {
    // With the pointer never over the overlay, activation switches off the system cursor at once
    // and shows only this tool's cursor.
    window->setActiveTool(tool(0));
    EXPECT_FALSE(OrbG::mouse->useSystemCursor);
    EXPECT_FALSE(OrbG::mouse->visible);
    EXPECT_TRUE(window->_customCursor->get_visible());
    EXPECT_EQ(shownCursors(*window), (std::vector<std::string>{"Pointer"}));
    window->setActiveTool(tool(3));
    EXPECT_EQ(shownCursors(*window), (std::vector<std::string>{"Transform"}));
    // A tool without a cursor leaves the system cursor in use.
    window->setActiveTool(nullptr);
    auto plain = Tool::make();
    window->addTool(plain);
    window->setActiveTool(plain);
    EXPECT_EQ(window->activeTool, plain);
    EXPECT_TRUE(OrbG::mouse->useSystemCursor);
}

// The window is active only while both the overlay and the window are shown. A tool is active only
// as the active tool of an active window.
TEST_F(InteractionTest, ActiveOnlyWhileTheOverlayAndTheWindowAreShown) {
    EXPECT_TRUE(window->isActive());
    window->setActiveTool(tool(0));
    EXPECT_TRUE(window->isInUse());
    EXPECT_TRUE(tool(0)->isActive());
    EXPECT_FALSE(tool(1)->isActive());
    window->set_visible(false);
    EXPECT_FALSE(window->isActive());
    EXPECT_FALSE(tool(0)->isActive()) << "the active tool of a hidden window";
    window->set_visible(true);
    OrbG::debugger->visible = false;
    EXPECT_FALSE(window->isActive());
    // A tool activated while the overlay is hidden leaves the game's mouse on.
    window->setActiveTool(tool(1));
    EXPECT_EQ(window->activeTool, tool(1));
    EXPECT_TRUE(OrbG::mouse->enabled);
}

TEST_F(InteractionTest, PointerPressesAndReleasesOutsideTheOverlay) {
    // A press outside the overlay sets both pressed flags. A second press without a release keeps
    // pointerJustPressed.
    stage->dispatchMouseDown(400, 300);
    EXPECT_TRUE(window->pointerJustPressed);
    EXPECT_FALSE(window->pointerJustReleased);
    EXPECT_TRUE(window->pointerPressed);
    stage->dispatchMouseDown(410, 300);
    EXPECT_TRUE(window->pointerJustPressed) << "two presses without a release";
    EXPECT_TRUE(window->pointerPressed);
    // The release clears both pressed flags and sets pointerJustReleased.
    stage->dispatchMouseUp(410, 300);
    EXPECT_FALSE(window->pointerJustPressed);
    EXPECT_TRUE(window->pointerJustReleased);
    EXPECT_FALSE(window->pointerPressed);

    // A press on the window (inside the debugger's container) counts for
    // nothing; the release that follows is counted.
    stage->dispatchMouseDown(400, 300);
    stage->dispatchMouseUp(400, 300);
    stage->dispatchMouseDown(30, 105);
    EXPECT_FALSE(window->pointerJustPressed);
    EXPECT_TRUE(window->pointerJustReleased);
    EXPECT_FALSE(window->pointerPressed);
    stage->dispatchMouseUp(30, 105);
    EXPECT_TRUE(window->pointerJustReleased);
    EXPECT_FALSE(window->pointerPressed);
}

// With a tool active at scale 1, the layer is shifted by half the 11-pixel cursor: 400 + 5.5 =
// 405.5.
TEST_F(InteractionTest, TheShownCursorTakesNoPresses) {
    window->setActiveTool(tool(0));
    stage->dispatchMouseMove(400, 300);
    ASSERT_TRUE(window->_customCursor->get_visible());
    ASSERT_EQ(window->_customCursor->get_x(), 405.5);
    // Over the cursor image, which lies in the debugger's container.
    stage->dispatchMouseDown(410, 310);
    EXPECT_TRUE(window->pointerJustPressed);
    EXPECT_TRUE(window->pointerPressed);
    EXPECT_FALSE(window->_debuggerInteraction);
}

TEST_F(InteractionTest, KeysAreRecordedByCode) {
    // A code never pressed reads as not pressed.
    EXPECT_FALSE(window->keyPressed(16)) << "never seen";
    press(16);
    EXPECT_TRUE(window->keyPressed(16));
    EXPECT_FALSE(window->keyPressed(17));
    release(16);
    // After a release the code stays in _keysUp with the value 2, while a code never seen has no
    // entry at all.
    EXPECT_FALSE(window->keyPressed(16));
    EXPECT_EQ(window->_keysUp.at(16), 2);
    EXPECT_EQ(window->_keysUp.count(17), 0u);
    // Recorded while the overlay is hidden too.
    OrbG::debugger->visible = false;
    press(65);
    EXPECT_TRUE(window->keyPressed(65));
}

TEST_F(InteractionTest, PointerPositionFollowsTheStageShiftedByHalfTheCursor) {
    const auto scale = OrbG::scaleMode->scale;
    // With no tool active, the layer sits exactly at the stage position, and orbPointer matches
    // _orbPointer.
    stage->dispatchMouseMove(100, 50);
    EXPECT_EQ(window->_customCursor->get_x(), 100);
    EXPECT_EQ(window->_customCursor->get_y(), 50);
    EXPECT_EQ(window->orbPointer->x, window->_orbPointer->x);

    // An 11 x 11 cursor at a scale of 2: 2.75 pixels right and down.
    window->setActiveTool(tool(0));
    scale->set(2, 2);
    stage->dispatchMouseMove(100, 50);
    EXPECT_DOUBLE_EQ(window->_customCursor->get_x(), 102.75);
    EXPECT_DOUBLE_EQ(window->_customCursor->get_y(), 52.75);
    EXPECT_EQ(window->_orbPointer->screenX, 50);
    EXPECT_EQ(window->_orbPointer->screenY, 25);
    EXPECT_DOUBLE_EQ(window->orbPointer->x, window->_orbPointer->x + 2.75);
    EXPECT_DOUBLE_EQ(window->orbPointer->y, window->_orbPointer->y + 2.75);
    // Odd stage positions are truncated after the division.
    stage->dispatchMouseMove(101, 51);
    EXPECT_EQ(window->_orbPointer->screenX, 50);
    EXPECT_EQ(window->_orbPointer->screenY, 25);
    // Puts the scale back to 1, since the scale mode is reached through the engine's globals.
    scale->set(1, 1);
}

TEST_F(InteractionTest, CursorInUseAndThePointerOverTheOverlay) {
    const auto transform = tool(3);
    window->setActiveTool(transform);
    EXPECT_EQ(shownCursors(*window), (std::vector<std::string>{"Transform"}));
    // A tool's cursorInUse picks which cursor the next update shows.
    transform->cursorInUse = "transformScaleX";
    window->updateCustomCursors();
    EXPECT_EQ(shownCursors(*window), (std::vector<std::string>{"transformScaleX"}));

    // Over the overlay's container: the system cursor, the layer untouched.
    stage->dispatchMouseMove(500, 300);
    stage->dispatchMouseMove(30, 105);
    EXPECT_TRUE(window->_debuggerInteraction);
    OrbG::mouse->set_useSystemCursor(false);
    transform->cursorInUse = "transformRotate";
    window->updateCustomCursors();
    EXPECT_TRUE(OrbG::mouse->useSystemCursor);
    EXPECT_EQ(shownCursors(*window), (std::vector<std::string>{"transformScaleX"}));
    stage->dispatchMouseMove(500, 300);
    EXPECT_FALSE(window->_debuggerInteraction);

    // Leaving and entering while the overlay is hidden is not recorded.
    OrbG::debugger->visible = false;
    stage->dispatchMouseMove(30, 105);
    EXPECT_FALSE(window->_debuggerInteraction);
}

TEST_F(InteractionTest, CursorVisibilitySetters) {
    window->setActiveTool(tool(0));
    // Hiding the tools' cursor also turns off the system cursor. Showing the layer again displays
    // no cursor of its own. Showing the system cursor hides the layer.
    window->setToolsCursorVisibility(false);
    EXPECT_FALSE(OrbG::mouse->useSystemCursor);
    EXPECT_FALSE(window->_customCursor->get_visible());
    EXPECT_TRUE(shownCursors(*window).empty());
    window->setToolsCursorVisibility(true);
    EXPECT_TRUE(window->_customCursor->get_visible());
    EXPECT_TRUE(shownCursors(*window).empty()) << "showing the layer shows no cursor of its own";
    window->setSystemCursorVisibility(true);
    EXPECT_TRUE(OrbG::mouse->useSystemCursor);
    EXPECT_FALSE(window->_customCursor->get_visible());
}

TEST_F(InteractionTest, OverlayVisibilitySavesAndRestoresTheEngineCursor) {
    OrbG::mouse->set_visible(true);
    OrbG::mouse->set_useSystemCursor(true);
    // A visibility signal while the overlay is shown saves the engine mouse's visibility and its
    // system-cursor setting.
    OrbG::debugger->visible = true;
    OrbG::debugger->visibilityChanged->dispatch();
    EXPECT_TRUE(window->_wasMouseVisible);
    EXPECT_TRUE(window->_wasUsingSystemCursor);

    window->setActiveTool(tool(1));
    EXPECT_FALSE(OrbG::mouse->visible);
    EXPECT_FALSE(OrbG::mouse->useSystemCursor);
    // When the overlay is hidden, the signal restores the saved cursor state and hides the layer,
    // but the active tool and the disabled game mouse stay as they were.
    OrbG::debugger->visible = false;
    OrbG::debugger->visibilityChanged->dispatch();
    EXPECT_TRUE(OrbG::mouse->visible);
    EXPECT_TRUE(OrbG::mouse->useSystemCursor);
    EXPECT_FALSE(window->_customCursor->get_visible());
    EXPECT_EQ(window->activeTool, tool(1)) << "the tool stays active";
    EXPECT_FALSE(OrbG::mouse->enabled) << "and the game's mouse stays off";
}

TEST_F(InteractionTest, PostDrawLetsEveryToolDrawWhileActive) {
    // A tool of the test's own, after the built-in ones.
    auto counting = CountingTool::make();
    window->addTool(counting);
    EXPECT_EQ(window->_tools.size(), 5u);
    EXPECT_EQ(window->_width, 60) << "a tool without a button takes no place";
    // Each postDraw while the window is active draws the counting tool once; after the window is
    // hidden, a postDraw draws nothing.
    OrbG::signals->postDraw->dispatch();
    EXPECT_EQ(counting->draws, 1);
    window->set_visible(false);
    OrbG::signals->postDraw->dispatch();
    EXPECT_EQ(counting->draws, 1);
}

TEST_F(InteractionTest, AfterDestroyTheButtonsAndSignalsDoNothing) {
    const auto pointer = tool(0);
    // destroy empties the tools and nulls the selection, the pointer and the cursor layer, but
    // leaves the window and its buttons on the display. The destroyed flag stops TearDown from
    // destroying it a second time.
    window->destroy();
    destroyed = true;
    EXPECT_TRUE(window->_tools.empty());
    EXPECT_EQ(window->selectedItems, nullptr);
    EXPECT_EQ(window->orbPointer, nullptr);
    EXPECT_EQ(window->_customCursor, nullptr);
    EXPECT_TRUE(debugger->contains(window.get())) << "the window stays on the display";
    EXPECT_EQ(pointer->button->get_parent(), window.get());

    const bool systemCursor = OrbG::mouse->useSystemCursor;
    // A click on a button left over after destroy changes neither the active tool nor the cursor,
    // and setActiveTool is ignored as well.
    clickButton(pointer);
    EXPECT_EQ(window->activeTool, nullptr);
    EXPECT_EQ(OrbG::mouse->useSystemCursor, systemCursor);
    window->setActiveTool(pointer);
    EXPECT_EQ(window->activeTool, nullptr);

    // No listener left: keys, pointer moves and the signals reach nothing.
    press(16);
    EXPECT_FALSE(window->keyPressed(16));
    stage->dispatchMouseDown(400, 300);
    EXPECT_FALSE(window->pointerPressed);
    EXPECT_NO_THROW(OrbG::signals->postDraw->dispatch());
    EXPECT_NO_THROW(OrbG::debugger->visibilityChanged->dispatch());
}

// The check walks up the parents, so a button counts through its window and the debugger. The
// debugger itself counts; the game, the stage and null do not.
TEST_F(InteractionTest, BelongsToTheDebuggerThroughAnyAncestor) {
    EXPECT_TRUE(Interaction::belongsToDebugger(tool(0)->button.get()));
    EXPECT_TRUE(Interaction::belongsToDebugger(debugger.get()));
    EXPECT_FALSE(Interaction::belongsToDebugger(game.get()));
    EXPECT_FALSE(Interaction::belongsToDebugger(stage.get()));
    EXPECT_FALSE(Interaction::belongsToDebugger(nullptr));
}

}  // namespace

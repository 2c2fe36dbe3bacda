// The engine's mouse: position through the scale mode, buttons and their
// swipes, wheel, leaving the stage, the enabled switch, the cursor image and
// the order-dependent cursor visibility, and replacing the mouse.
#include "orb/input/mouse/OrbMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../InputFixture.h"
#include "orb/input/OrbSwipe.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/ui/Mouse.h"

namespace {

using orb::OrbG;
using orb::input::mouse::GraphicCursor;
using orb::input::mouse::OrbMouse;
using orb::input::mouse::OrbMouseButton;
using S = orb::input::OrbInputStatus;

// Fixture for the engine mouse. It records the system cursor's shown state through the cursor
// backend, and presses and releases at the current stage pointer.
class MouseTest : public input_test::InputGame {
protected:
    void SetUp() override {
        InputGame::SetUp();
        // The backend captures this, so TearDown removes it before the fixture is gone.
        stagekit::ui::Mouse::setBackend([this](bool shown) { systemCursor = shown; });
    }
    void TearDown() override {
        stagekit::ui::Mouse::setBackend(nullptr);
        InputGame::TearDown();
    }
    // 0 left, 1 middle, 2 right.
    void press(int button) { stage->dispatchMouseDown(stage->pointerX(), stage->pointerY(), button); }
    void release(int button) { stage->dispatchMouseUp(stage->pointerX(), stage->pointerY(), button); }
    // Whether the engine cursor's container is visible.
    bool containerShown() const { return mouse->cursorContainer->get_visible(); }

    // Starts true, so a test can see the game hide the system cursor.
    bool systemCursor = true;
};

// Positions follow the stage pointer only in a step. x and y add the camera scroll, screenX and
// screenY divide by the scale, and _prevX keeps the last step's x.
TEST_F(MouseTest, PositionFollowsThePlatformMouseEachStep) {
    moveMouse(300, 200);
    EXPECT_EQ(mouse->x, 0) << "positions change in the step, not at the event";
    step(10);
    EXPECT_EQ(mouse->x, 300);
    EXPECT_EQ(mouse->screenY, 200);
    // 300 + 100 gives x 400, and 200 + 50 gives y 250.
    OrbG::camera->scroll->set(100, 50);
    step(20);
    EXPECT_EQ(mouse->x, 400);
    EXPECT_EQ(mouse->y, 250);
    EXPECT_EQ(mouse->_prevX, 300) << "moved by the scroll alone";
    // 300 / 2 gives screenX 150. _prevX is 400, the x before this step.
    OrbG::scaleMode->scale->set(2, 2);
    step(30);
    EXPECT_EQ(mouse->screenX, 150);
    EXPECT_EQ(mouse->_prevX, 400);
    // A scale of 0 keeps the last screen position instead of dividing by zero. The container still
    // sits at the raw pointer, 300.
    OrbG::scaleMode->scale->set(0, 0);  // a minimised window
    step(40);
    EXPECT_EQ(mouse->screenX, 150) << "keeps the previous position";
    EXPECT_DOUBLE_EQ(mouse->cursorContainer->get_x(), 300) << "the container follows unscaled";
    // The scale mode is global, so it is restored.
    OrbG::scaleMode->scale->set(1, 1);
}

// A press seen at tick 100 and a release seen at tick 200 make one swipe, ID -1. Its start shares
// the button's press position object, and its end is the pointer at the release.
TEST_F(MouseTest, AClickMakesOneSwipe) {
    moveMouse(50, 60);
    press(0);
    step(100);
    auto left = OrbMouseButton::getByID(-1);
    ASSERT_EQ(left, mouse->_leftButton);
    EXPECT_EQ(left->current, S::JUST_PRESSED);
    EXPECT_EQ(left->justPressedTimeInTicks, 100);
    EXPECT_DOUBLE_EQ(left->justPressedPosition->x, 50);
    EXPECT_TRUE(OrbG::swipes.empty());
    moveMouse(70, 90);
    release(0);
    step(200);
    ASSERT_EQ(OrbG::swipes.size(), 1u);
    auto swipe = OrbG::swipes[0];
    EXPECT_EQ(swipe->ID, -1);
    EXPECT_EQ(swipe->startPosition, left->justPressedPosition) << "shared, not copied";
    EXPECT_DOUBLE_EQ(swipe->endPosition->x, 70);
    EXPECT_DOUBLE_EQ(swipe->endPosition->y, 90);
    EXPECT_EQ(swipe->_startTimeInTicks, 100);
    EXPECT_EQ(swipe->_endTimeInTicks, 200);
    // Cleared by hand. A frame clears the list after postUpdate, as the next tests show.
    OrbG::swipes.clear();
    step(300);
    EXPECT_EQ(left->current, S::RELEASED);
    EXPECT_TRUE(OrbG::swipes.empty());
    moveMouse(5, 6);
    press(0);
    step(400);
    // The kept swipe shares the press position object, so the new press at x 5 changes it.
    EXPECT_DOUBLE_EQ(swipe->startPosition->x, 5) << "a kept swipe shows the new press position";
}

// Clicks quicker than a step: each button is seen just pressed in the next
// step and just released, with its swipe, in the step after.
TEST_F(MouseTest, PressAndReleaseInOneStepAndSwipeOrder) {
    moveMouse(10, 10);
    press(2);
    release(2);
    press(0);
    release(0);
    press(1);
    release(1);
    step(50);
    EXPECT_TRUE(OrbG::swipes.empty());
    // The three buttons are seen just pressed at tick 50, at x 10, although each was also released
    // before the step.
    for (const auto& b : {mouse->_leftButton, mouse->_middleButton, mouse->_rightButton}) {
        EXPECT_TRUE(b->get_justPressed()) << b->ID;
        EXPECT_EQ(b->justPressedTimeInTicks, 50) << b->ID;
        EXPECT_DOUBLE_EQ(b->justPressedPosition->x, 10) << b->ID;
    }
    moveMouse(30, 10);
    step(60);
    // The swipes come in ID order -1, -2, -3, not in the order the buttons were pressed.
    ASSERT_EQ(OrbG::swipes.size(), 3u);
    EXPECT_EQ(OrbG::swipes[0]->ID, -1);
    EXPECT_EQ(OrbG::swipes[1]->ID, -2);
    EXPECT_EQ(OrbG::swipes[2]->ID, -3);
    for (const auto& s : OrbG::swipes) {
        EXPECT_EQ(s->_startTimeInTicks, 50);
        EXPECT_EQ(s->_endTimeInTicks, 60);
        // 30 is where the pointer is at step 60. The releases themselves were sent at x 10.
        EXPECT_DOUBLE_EQ(s->endPosition->x, 30);
    }
    EXPECT_FALSE(mouse->_leftButton->get_justPressed());
    EXPECT_TRUE(mouse->_leftButton->get_justReleased());
    OrbG::swipes.clear();
    step(70);
    EXPECT_EQ(mouse->_leftButton->current, S::RELEASED);
    EXPECT_TRUE(OrbG::swipes.empty());
}

// A swipe lives for one frame. postUpdate sees it, and it is gone when the frame ends.
TEST_F(MouseTest, SwipesAreDroppedAtTheEndOfAFrameStep) {
    moveMouse(10, 10);
    press(0);
    now += 17;
    stage->frame();
    release(0);
    std::vector<std::size_t> seen;
    // Counts the swipes at postUpdate. postUpdate is global, so the listener is removed at the
    // end.
    OrbG::signals->postUpdate->add([&seen] { seen.push_back(OrbG::swipes.size()); });
    now += 17;
    stage->frame();
    EXPECT_EQ(seen, std::vector<std::size_t>{1});
    EXPECT_TRUE(OrbG::swipes.empty());
    OrbG::signals->postUpdate->removeAll();
}

// The wheel holds its value for one step and returns to 0 in the next. Events within one step are
// not summed.
TEST_F(MouseTest, WheelLastsOneStep) {
    stage->dispatchMouseWheel(0, 0, 3);
    step(1);
    EXPECT_EQ(mouse->wheel, 3);
    step(2);
    EXPECT_EQ(mouse->wheel, 0);
    stage->dispatchMouseWheel(0, 0, 3);
    stage->dispatchMouseWheel(0, 0, -1);
    step(3);
    // 3 and -1 are not summed to 2; the later value replaces the earlier.
    EXPECT_EQ(mouse->wheel, -1) << "the last event wins";
    mouse->reset();
    EXPECT_EQ(mouse->wheel, -1) << "reset leaves the wheel";
}

// mouseLeave releases the right and middle buttons and keeps the left one pressed. Only the two
// released buttons make swipes.
TEST_F(MouseTest, LeavingTheStageReleasesRightAndMiddleOnly) {
    press(0);
    press(2);
    press(1);
    step(1);
    // After two steps the buttons are PRESSED, not just pressed, when the leave comes.
    step(2);
    stagekit::events::Event leave("mouseLeave");
    stage->dispatchEvent(leave);
    step(3);
    EXPECT_TRUE(mouse->_rightButton->get_justReleased());
    EXPECT_TRUE(mouse->_middleButton->get_justReleased());
    EXPECT_EQ(mouse->_leftButton->current, S::PRESSED);
    ASSERT_EQ(OrbG::swipes.size(), 2u);
    EXPECT_EQ(OrbG::swipes[0]->ID, -2);
    EXPECT_EQ(OrbG::swipes[1]->ID, -3);
}

// A disabled mouse ignores buttons and the wheel, but its position still follows the pointer.
TEST_F(MouseTest, DisabledIgnoresButtonsAndWheelButFollows) {
    mouse->enabled = false;
    moveMouse(33, 44);
    press(0);
    stage->dispatchMouseWheel(33, 44, 2);
    step(1);
    EXPECT_EQ(mouse->_leftButton->current, S::RELEASED);
    EXPECT_EQ(mouse->wheel, 0);
    EXPECT_EQ(mouse->x, 33);
    EXPECT_EQ(mouse->screenY, 44);
}

// Only the IDs -1 to -3 map to buttons.
TEST_F(MouseTest, ButtonsById) {
    EXPECT_EQ(OrbMouseButton::getByID(-2), mouse->_middleButton);
    EXPECT_EQ(OrbMouseButton::getByID(-3), mouse->_rightButton);
    EXPECT_EQ(OrbMouseButton::getByID(0), nullptr);
    EXPECT_EQ(OrbMouseButton::getByID(-4), nullptr);
}

// reset sets the button straight to RELEASED, skipping just released, so no swipe is made.
TEST_F(MouseTest, ResetAndFocusClearTheButtons) {
    press(0);
    step(1);
    mouse->reset();
    step(2);
    EXPECT_EQ(mouse->_leftButton->current, S::RELEASED) << "cleared, not released";
    EXPECT_TRUE(OrbG::swipes.empty());
}

// The expected cursor state follows the order of calls. The engine cursor shows only when visible
// is true and the system cursor is off.
TEST_F(MouseTest, CursorVisibilityFollowsTheOrderOfCalls) {
    // Start: the engine cursor, the system cursor hidden; the first state's
    // start applied the visibility and loaded the default image.
    EXPECT_FALSE(systemCursor);
    EXPECT_TRUE(mouse->visible);
    ASSERT_NE(mouse->_cursor, nullptr);
    EXPECT_TRUE(containerShown());

    // Losing focus hides the engine cursor and shows the system cursor, and regaining focus
    // reverses both.
    mouse->onFocusLost();
    EXPECT_FALSE(mouse->visible);
    EXPECT_TRUE(systemCursor);
    EXPECT_FALSE(containerShown());
    mouse->onFocus();
    EXPECT_TRUE(mouse->visible);
    EXPECT_FALSE(systemCursor);
    EXPECT_TRUE(containerShown());

    mouse->set_visible(false);
    // Switching to the system cursor shows it whatever visible is.
    mouse->set_useSystemCursor(true);
    EXPECT_TRUE(systemCursor) << "shown although visible is false";
    mouse->set_visible(true);
    EXPECT_TRUE(systemCursor);
    // While the system cursor is in use, visible true still leaves the container hidden.
    EXPECT_FALSE(containerShown());
    mouse->set_useSystemCursor(false);
    EXPECT_FALSE(systemCursor);
    EXPECT_TRUE(containerShown());
}

// A new mouse's cursor container takes no mouse events itself. The image is loaded only when the
// cursor is made visible with the engine cursor, not when the system cursor is switched off.
TEST_F(MouseTest, NoImageUntilShownWithTheEngineCursor) {
    auto fresh = OrbMouse::make(std::make_shared<stagekit::display::Sprite>());
    EXPECT_FALSE(fresh->cursorContainer->mouseChildren);
    EXPECT_FALSE(fresh->cursorContainer->get_mouseEnabled());
    fresh->set_useSystemCursor(false);
    EXPECT_EQ(fresh->_cursor, nullptr);
    EXPECT_EQ(fresh->cursorContainer->get_numChildren(), 0) << "an empty container: no cursor at all";
    fresh->set_visible(true);
    ASSERT_NE(fresh->_cursor, nullptr);
    EXPECT_EQ(fresh->cursorContainer->get_numChildren(), 1);
    // This mouse is not the game's, so the test destroys it.
    fresh->destroy();
}

TEST_F(MouseTest, CursorImages) {
    // The arguments do not change the size, which stays 24 x 32 with the tip at the top left.
    const auto arrowBitmap = GraphicCursor::make(100, 100);
    GraphicCursor& arrow = *arrowBitmap;
    ASSERT_EQ(arrow.get_width(), 24);
    ASSERT_EQ(arrow.get_height(), 32);
    EXPECT_EQ(arrow.getPixel32(0, 0) >> 24, 255u) << "the tip is at (0, 0)";
    EXPECT_EQ(arrow.getPixel32(23, 0) >> 24, 0u);

    // A null source gives the default arrow, here scaled by 2. The offset becomes the bitmap's
    // position, so the tip sits 5 pixels left of and above the pointer.
    mouse->load(nullptr, 2, -5, -5);
    auto cursor = mouse->_cursor;
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->get_bitmapData(), nullptr);
    EXPECT_EQ(cursor->get_bitmapData()->get_width(), 24);
    EXPECT_DOUBLE_EQ(cursor->get_scaleX(), 2);
    EXPECT_DOUBLE_EQ(cursor->get_x(), -5);
    EXPECT_DOUBLE_EQ(cursor->get_y(), -5);
    EXPECT_EQ(mouse->cursorContainer->get_numChildren(), 1);

    // Each load replaces the container's one child with a new bitmap.
    mouse->load("no/such/cursor.png");
    EXPECT_NE(mouse->_cursor, cursor);
    EXPECT_EQ(mouse->_cursor->get_bitmapData(), nullptr) << "an unknown id gives an empty image";
    EXPECT_EQ(mouse->cursorContainer->get_numChildren(), 1) << "the old image left the container";

    auto own = std::make_shared<stagekit::display::BitmapData>(4, 4, true, 0xFFFF0000);
    // Bitmap data passed in is used as the same object.
    mouse->load(own);
    EXPECT_EQ(mouse->_cursor->get_bitmapData(), own);
    // A factory that returns no bitmap falls back to the 24-pixel-wide arrow.
    mouse->load(OrbMouse::BitmapFactory([] { return std::shared_ptr<stagekit::display::Bitmap>(); }));
    ASSERT_NE(mouse->_cursor->get_bitmapData(), nullptr) << "a class that makes no bitmap shows the arrow";
    EXPECT_EQ(mouse->_cursor->get_bitmapData()->get_width(), 24);
}

// set_mouse puts the new mouse at the old one's index in the input list and destroys the old one.
// A mouse that is not listed is left in place.
TEST_F(MouseTest, ReplacingTheMouseKeepsItsPlace) {
    auto& list = OrbG::inputs->list;
    ASSERT_EQ(list.size(), 4u);  // keyboard, mouse, touches, gamepads
    EXPECT_EQ(list[1], mouse);
    auto second = OrbMouse::make(game->_inputContainer);
    EXPECT_EQ(OrbG::set_mouse(second), second);
    EXPECT_EQ(OrbG::mouse, second);
    EXPECT_EQ(list[1], second);
    EXPECT_EQ(mouse->_leftButton, nullptr) << "the old mouse is destroyed";
    press(0);
    step(1);
    // Only the new mouse reacts to the press.
    EXPECT_TRUE(second->_leftButton->get_justPressed()) << "the old mouse's listeners are gone";

    list.erase(list.begin() + 1);
    auto third = OrbMouse::make(game->_inputContainer);
    // Index 1 was erased, so set_mouse returns the current mouse unchanged.
    EXPECT_EQ(OrbG::set_mouse(third), second) << "an unlisted mouse is not replaced";
    EXPECT_EQ(OrbG::mouse, second);
    // third was never adopted, so the test destroys it.
    third->destroy();
}

}  // namespace

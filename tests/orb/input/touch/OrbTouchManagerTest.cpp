// Touches: their lifecycle over the steps, the pool of reused touches, ids,
// positions, swipes (after the mouse's), reset and focus, and destroy.
#include "orb/input/touch/OrbTouchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../InputFixture.h"
#include "orb/input/OrbSwipe.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/ui/Multitouch.h"

namespace {

using orb::OrbG;
using orb::input::touch::OrbTouch;
using orb::input::touch::OrbTouchManager;
using S = orb::input::OrbInputStatus;

// Fixture for the touch manager. Its helpers send touch events to the stage. end sends position
// (0, 0) and pressure 0.
class TouchTest : public input_test::InputGame {
protected:
    void begin(int id, double x, double y, double pressure = 0.5) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, id, x, y, false, pressure);
    }
    void move(int id, double x, double y, double pressure = 0.5) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_MOVE, id, x, y, false, pressure);
    }
    void end(int id) { stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_END, id, 0, 0, false, 0); }
    // The IDs in list order.
    std::vector<int> listedIds() const {
        std::vector<int> ids;
        for (const auto& t : touches->list) ids.push_back(t->input->ID);
        return ids;
    }
};

// A touch takes its position, pressure and just-pressed status at the begin event itself. After
// lifting, it is just released in the next step, released in the one after, and pooled in the
// third.
TEST_F(TouchTest, ATapLivesTwoStepsAfterTheFingerLifts) {
    begin(7, 10.9, 20.2, 0.75);
    ASSERT_EQ(touches->list.size(), 1u);
    auto touch = touches->getFirst();
    // Truncated, not rounded: 10.9 becomes 10.
    EXPECT_EQ(touch->x, 10) << "position at once, stage coordinates truncated";
    EXPECT_EQ(touch->y, 20);
    EXPECT_DOUBLE_EQ(touch->pressure, 0.75);
    EXPECT_EQ(touch->input->current, S::JUST_PRESSED);
    step(100);
    EXPECT_TRUE(touch->get_justPressed());
    EXPECT_EQ(touch->justPressedTimeInTicks, 100);
    EXPECT_DOUBLE_EQ(touch->justPressedPosition->x, 10);
    move(7, 30, 40);
    EXPECT_EQ(touch->screenX, 30);
    end(7);
    step(200);
    EXPECT_TRUE(touch->get_justReleased());
    ASSERT_EQ(OrbG::swipes.size(), 1u);
    EXPECT_EQ(OrbG::swipes[0]->ID, 7);
    EXPECT_EQ(OrbG::swipes[0]->startPosition, touch->justPressedPosition);
    // The end event's (0, 0) does not move the touch, so the swipe ends at the last move's x, 30.
    EXPECT_DOUBLE_EQ(OrbG::swipes[0]->endPosition->x, 30);
    EXPECT_EQ(OrbG::swipes[0]->_startTimeInTicks, 100);
    OrbG::swipes.clear();
    step(300);
    EXPECT_EQ(touch->input->current, S::RELEASED);
    EXPECT_EQ(touches->getFirst(), touch) << "still listed";
    step(400);
    EXPECT_TRUE(touches->list.empty());
    // The cache is keyed by touch ID and is emptied along with the list.
    EXPECT_TRUE(touches->_touchesCache.empty());
    ASSERT_EQ(touches->_inactiveTouches.size(), 1u);
    EXPECT_EQ(touches->_inactiveTouches[0], touch);
    EXPECT_TRUE(OrbG::swipes.empty());
}

// A tap quicker than a step: seen just pressed in the next step, just
// released with its swipe in the step after, then gone as any other touch.
TEST_F(TouchTest, ATapBetweenTwoStepsIsSeenDownThenUp) {
    // Begin and end both arrive before one step, and still yield one step of just pressed and one
    // of just released.
    begin(3, 40, 50);
    end(3);
    auto touch = touches->getFirst();
    ASSERT_NE(touch, nullptr);
    step(100);
    EXPECT_TRUE(touch->get_justPressed());
    EXPECT_EQ(touch->justPressedTimeInTicks, 100);
    EXPECT_TRUE(OrbG::swipes.empty());
    step(200);
    EXPECT_TRUE(touch->get_justReleased());
    EXPECT_FALSE(touch->get_pressed());
    ASSERT_EQ(OrbG::swipes.size(), 1u);
    EXPECT_EQ(OrbG::swipes[0]->ID, 3);
    EXPECT_EQ(OrbG::swipes[0]->_startTimeInTicks, 100);
    OrbG::swipes.clear();
    step(300);
    EXPECT_EQ(touch->input->current, S::RELEASED);
    step(400);
    EXPECT_TRUE(touches->list.empty());
}

// The pool is used last in, first out, and a reused touch takes the new ID.
TEST_F(TouchTest, PooledTouchesAreReusedLastInFirstOut) {
    begin(1, 0, 0);
    begin(2, 0, 0);
    auto first = touches->list[0];
    auto second = touches->list[1];
    end(1);
    end(2);
    // Quick taps: down, up, released, then pooled.
    for (int t = 1; t <= 4; ++t) step(t);
    ASSERT_EQ(touches->_inactiveTouches.size(), 2u);
    // update walks the list from its end, so the second touch is pooled first.
    EXPECT_EQ(touches->_inactiveTouches[0], second);
    EXPECT_EQ(touches->_inactiveTouches[1], first);
    begin(9, 5, 5);
    ASSERT_EQ(touches->list.size(), 1u);
    EXPECT_EQ(touches->list[0], first) << "the one pooled last";
    EXPECT_EQ(first->input->ID, 9);
    EXPECT_EQ(first->input->current, S::JUST_PRESSED) << "reset, then pressed";
    // The begin at x 5 does not write the press position, so the old 0 remains until a step.
    EXPECT_DOUBLE_EQ(first->justPressedPosition->x, 0) << "the previous use's press position stays";
    EXPECT_EQ(touches->_touchesCache.at(9), first);
}

// Events for unknown IDs are ignored, and a begin for an ID still listed takes over that touch.
// The list keeps contact order.
TEST_F(TouchTest, IdsEventsAndOrder) {
    move(3, 1, 1);
    end(3);
    EXPECT_TRUE(touches->list.empty()) << "move and end of an unlisted id are ignored";
    begin(3, 0, 0);
    begin(4, 0, 0);
    step(1);
    end(3);
    step(2);
    // Touch 3 was seen just released at step 2 and is still listed, so it is reused and no second
    // entry is added.
    begin(3, 50, 60, 0.9);  // lifted one step ago, still listed
    EXPECT_EQ(listedIds(), (std::vector<int>{3, 4}));
    auto t3 = touches->getFirst();
    EXPECT_EQ(t3->input->current, S::JUST_PRESSED);
    EXPECT_EQ(t3->x, 50);
    EXPECT_DOUBLE_EQ(t3->pressure, 0.9);
    EXPECT_EQ(touches->getFirst(), t3) << "the earliest contact";

    // A begin and an end between two steps: just pressed, then just released.
    begin(5, 0, 0);
    end(5);
    // Drops the swipe left by touch 3's release at step 2.
    OrbG::swipes.clear();
    step(3);
    // Touch 5 is the newest, at the end of the list.
    auto t5 = touches->list.back();
    EXPECT_TRUE(t5->get_justPressed());
    EXPECT_TRUE(OrbG::swipes.empty());
    OrbG::swipes.clear();
    step(4);
    EXPECT_TRUE(t5->get_justReleased());
    EXPECT_FALSE(t5->get_pressed());
    ASSERT_EQ(OrbG::swipes.size(), 1u);
    EXPECT_EQ(OrbG::swipes[0]->ID, 5);
    EXPECT_EQ(OrbG::swipes[0]->_startTimeInTicks, 3);
}

// The mouse's swipe comes first, then the touches' swipes from the end of the list, which is ID 2
// before ID 1.
TEST_F(TouchTest, MouseSwipesComeBeforeTouchSwipesLastTouchFirst) {
    begin(1, 0, 0);
    begin(2, 0, 0);
    stage->dispatchMouseDown(0, 0, 0);
    step(1);
    end(1);
    end(2);
    stage->dispatchMouseUp(0, 0, 0);
    step(2);
    std::vector<int> ids;
    for (const auto& s : OrbG::swipes) ids.push_back(s->ID);
    EXPECT_EQ(ids, (std::vector<int>{-1, 2, 1}));
}

// onFocus leaves the touches alone. onFocusLost pools every touch as RELEASED and empties the list
// and the cache.
TEST_F(TouchTest, ResetAndFocus) {
    begin(1, 0, 0);
    begin(2, 0, 0);
    step(1);
    touches->onFocus();
    EXPECT_EQ(touches->list.size(), 2u);
    touches->onFocusLost();
    EXPECT_TRUE(touches->list.empty());
    EXPECT_TRUE(touches->_touchesCache.empty());
    EXPECT_EQ(touches->_inactiveTouches.size(), 2u);
    for (const auto& t : touches->_inactiveTouches) EXPECT_EQ(t->input->current, S::RELEASED);
    step(2);
    EXPECT_TRUE(OrbG::swipes.empty()) << "no just released, no swipe";
}

TEST_F(TouchTest, TheManagerReadsTheMultitouchFacts) {
    EXPECT_EQ(OrbTouchManager::maxTouchPoints, stagekit::ui::Multitouch::get_maxTouchPoints());
    EXPECT_EQ(stagekit::ui::Multitouch::get_inputMode(), stagekit::ui::MultitouchInputMode::TOUCH_POINT);
}

// After destroy, each listed touch loses its input and press position, and the touchBegin listener
// is gone. Later begins reach nothing.
TEST_F(TouchTest, DestroyStopsListening) {
    begin(1, 0, 0);
    auto t = touches->getFirst();
    touches->destroy();
    EXPECT_EQ(t->input, nullptr);
    EXPECT_EQ(t->justPressedPosition, nullptr);
    EXPECT_TRUE(touches->list.empty());
    EXPECT_FALSE(stage->hasEventListener("touchBegin"));
    begin(2, 0, 0);  // must reach nothing
    step(1);
    EXPECT_TRUE(touches->list.empty());
}

}  // namespace

// The mouse event manager: over and out, move, down and up by button, clicks
// and double clicks at the 500 ms edge, priority with mouseChildren, disabled
// registrations and mouse, touches, the pixel-perfect test and state switches.
#include "orb/input/mouse/OrbMouseEventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../InputFixture.h"
#include "orb/OrbObject.h"
#include "orb/OrbState.h"
#include "orb/input/mouse/OrbMouseEvent.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "stagekit/events/TouchEvent.h"

namespace {

using orb::OrbG;
using orb::OrbObject;
using orb::input::mouse::OrbMouseEvent;
using orb::input::mouse::OrbMouseEventManager;

// Fixture for the global mouse event manager. It saves the two static sprite hooks so a test may
// replace them, and builds a at (100, 100) and b at (150, 150), both 100 x 100. The two overlap in
// the square from 150 to 200 on both axes, so a point such as (175, 175) lies over both while
// (110, 110) lies over a alone.
class MouseEventTest : public input_test::InputGame {
protected:
    void SetUp() override {
        InputGame::SetUp();
        manager = OrbMouseEvent::globalManager;
        ASSERT_NE(manager, nullptr);
        // Saved before any test overwrites the static hooks, so TearDown can put back the ones the
        // game started with.
        keptIsSprite = OrbMouseEvent::isSprite;
        keptPixels = OrbMouseEvent::spritePixelsOverlapPoint;
        a = OrbObject::make(100, 100, 100, 100);
        b = OrbObject::make(150, 150, 100, 100);
    }
    void TearDown() override {
        // removeAll comes first because the manager is global and outlives the fixture.
        // Registrations left behind hold callbacks that capture this fixture.
        manager->removeAll();
        OrbMouseEvent::isSprite = keptIsSprite;
        OrbMouseEvent::spritePixelsOverlapPoint = keptPixels;
        InputGame::TearDown();
    }

    // Registers an object whose every callback writes "<name>.<event>".
    std::shared_ptr<OrbMouseEvent> watch(const std::shared_ptr<OrbObject>& o, const std::string& name,
                                         bool mouseChildren = false, std::vector<int> buttons = {-1}) {
        // Each callback appends "<name>.<event>" to log, so a test compares both which events
        // fired and their order as plain strings.
        auto cb = [this, name](const char* what) {
            return OrbMouseEvent::Callback(
                [this, name, what](const std::shared_ptr<OrbObject>&) { log.push_back(name + "." + what); });
        };
        // The buttons list holds button IDs: -1 is the left button, -2 the middle and -3 the
        // right, as OrbMouseButton::getByID shows.
        auto r = manager->add(o, cb("down"), cb("up"), cb("over"), cb("out"), mouseChildren, true, false,
                              std::make_shared<std::vector<int>>(buttons));
        // Click, double click, move and wheel callbacks are set separately after add, on the same
        // registration.
        manager->setMouseClickCallback(o, cb("click"));
        manager->setMouseDoubleClickCallback(o, cb("double"));
        manager->setMouseMoveCallback(o, cb("move"));
        manager->setMouseWheelCallback(o, cb("wheel"));
        // The registration is returned so a test can still inspect it after removal, when its
        // object has been cleared.
        return r;
    }

    // One step at these ticks: the input managers, then the plugin.
    std::vector<std::string> tick(int ticks) {
        // Cleared first, so the returned vector holds only what this tick called.
        log.clear();
        // ticks is the time the step runs at, not a count of steps. The click and double-click
        // timing tests space their events with it.
        step(ticks);
        manager->update(0);
        return log;
    }

    // Presses, lets one tick see the press, then releases without stepping. The release only shows
    // in the caller's next tick, which logs up and click.
    void click(double x, double y, int ticks) {
        moveMouse(x, y);
        stage->dispatchMouseDown(x, y, 0);
        tick(ticks);
        stage->dispatchMouseUp(x, y, 0);
    }

    std::shared_ptr<OrbMouseEventManager> manager;
    runtime::Func<bool(const OrbObject&)> keptIsSprite;
    OrbMouseEvent::PixelTest keptPixels;
    std::shared_ptr<OrbObject> a, b;
    std::vector<std::string> log;
    using Log = std::vector<std::string>;
};

// The plugin front end puts the global manager in the plugin list. With no registrations nothing
// is called, yet the manager still records the release time.
TEST_F(MouseEventTest, ThePluginFrontEndMakesOne) {
    auto& list = OrbG::plugins->list;
    EXPECT_NE(std::find(list.begin(), list.end(), manager), list.end());
    EXPECT_TRUE(manager->_list.empty());
    stage->dispatchMouseDown(0, 0, 0);
    tick(10);
    stage->dispatchMouseUp(0, 0, 0);
    EXPECT_EQ(tick(20), Log{}) << "no registrations: nothing is called";
    // The release dispatched before tick 20 is stored as that tick.
    EXPECT_EQ(manager->mouseClickedTime, 20) << "a release still counts";
}

// Over and move arrive together on the first tick over a. A tick without movement is silent, and
// the pointer leaving gives out. Hiding a while under the pointer gives one out, and nothing
// after.
TEST_F(MouseEventTest, OverMoveOutAndHiding) {
    watch(a, "a");
    moveMouse(120, 120);
    EXPECT_EQ(tick(1), (Log{"a.over", "a.move"}));
    EXPECT_EQ(tick(2), Log{});
    moveMouse(130, 120);
    EXPECT_EQ(tick(3), Log{"a.move"});
    moveMouse(10, 10);
    EXPECT_EQ(tick(4), Log{"a.out"});
    moveMouse(120, 120);
    tick(5);
    a->visible = false;
    EXPECT_EQ(tick(6), Log{"a.out"}) << "hidden while under the pointer";
    EXPECT_EQ(tick(7), Log{});
}

// With a and b both under the pointer and a's mouseChildren false, only a gets events. With a's
// mouseChildren true, both get them. Each kind of event is sent to every registration before the
// next kind is sent.
TEST_F(MouseEventTest, PriorityAndMouseChildren) {
    watch(a, "a");
    watch(b, "b");
    moveMouse(175, 175);  // over both
    stage->dispatchMouseDown(175, 175, 0);
    EXPECT_EQ(tick(1), (Log{"a.over", "a.move", "a.down"}));
    stage->dispatchMouseUp(175, 175, 0);
    EXPECT_EQ(tick(2), (Log{"a.up", "a.click"}));

    manager->removeAll();
    watch(a, "a", true);
    watch(b, "b");
    stage->dispatchMouseDown(175, 175, 0);
    // No move here, because the pointer has not moved since tick 2. removeAll cleared the over
    // state, so over fires again.
    EXPECT_EQ(tick(3), (Log{"a.over", "b.over", "a.down", "b.down"}));
    stage->dispatchMouseUp(175, 175, 0);
    EXPECT_EQ(tick(4), (Log{"a.up", "b.up", "a.click", "b.click"}));
}

// gap is the time between the two releases. Up to 500 inclusive gives a double click, and 501 or
// more does not.
TEST_F(MouseEventTest, DoubleClickTiming) {
    struct Case {
        int gap;
        Log second;
    };
    const Case cases[] = {
        {400, {"a.up", "a.click", "a.double"}},
        {500, {"a.up", "a.click", "a.double"}},
        {501, {"a.up", "a.click"}},
        {600, {"a.up", "a.click"}},
    };
    for (const Case& c : cases) {
        manager->removeAll();
        watch(a, "a");
        // t0 grows with the gap, so each case starts long after the previous case's last tick. For
        // example, gap 400 gives 4,010,000 and gap 500 gives 5,010,000.
        const int t0 = 10000 * (c.gap + 1);
        click(120, 120, t0);
        EXPECT_EQ(tick(t0 + 10), (Log{"a.up", "a.click"})) << c.gap;
        // The second press comes 5 ticks before the tick that sees its release, so the releases
        // are exactly gap apart.
        click(120, 120, t0 + 10 + c.gap - 5);
        EXPECT_EQ(tick(t0 + 10 + c.gap), c.second) << c.gap;
    }
    // A third quick click starts a new pair.
    manager->removeAll();
    watch(a, "a");
    // The releases are seen at 110, 200 and 300. The second is 90 after the first and forms a
    // pair.
    click(120, 120, 100);
    tick(110);
    click(120, 120, 150);
    EXPECT_EQ(tick(200), (Log{"a.up", "a.click", "a.double"}));
    click(120, 120, 250);
    // Only 100 after the second release, but that release already closed a pair, so there is no
    // double.
    EXPECT_EQ(tick(300), (Log{"a.up", "a.click"}));
}

// A click on b between two clicks on a stops the second click on a from becoming a double click.
// That click on a comes 190 after the first, well inside 500.
TEST_F(MouseEventTest, AClickElsewhereBreaksThePair) {
    watch(a, "a");
    watch(b, "b");
    click(110, 110, 100);
    EXPECT_EQ(tick(110), (Log{"a.up", "a.click"}));
    click(240, 240, 150);
    EXPECT_EQ(tick(200), (Log{"b.up", "b.click"})) << "no double click across objects";
    click(110, 110, 250);
    EXPECT_EQ(tick(300), (Log{"a.up", "a.click"}));
}

// Registered for the right button (-3) alone. Down and up follow the list, clicks come from the
// left button whatever the list holds, and the wheel is delivered anyway.
TEST_F(MouseEventTest, ButtonsForDownAndUp) {
    watch(a, "a", false, {-3});
    moveMouse(120, 120);
    tick(1);
    // Button 2 is the right button, ID -3.
    stage->dispatchMouseDown(120, 120, 2);
    EXPECT_EQ(tick(2), Log{"a.down"});
    stage->dispatchMouseUp(120, 120, 2);
    EXPECT_EQ(tick(3), Log{"a.up"}) << "no click with the right button";
    stage->dispatchMouseDown(120, 120, 0);
    EXPECT_EQ(tick(4), Log{}) << "the left button is not listed";
    stage->dispatchMouseUp(120, 120, 0);
    // A click at tick 5 although tick 4 logged no down.
    EXPECT_EQ(tick(5), Log{"a.click"}) << "clicks use the left button alone";
    stage->dispatchMouseWheel(120, 120, 1);
    EXPECT_EQ(tick(6), Log{"a.wheel"});
}

// A disabled registration gets one out and then nothing. With the whole mouse disabled, only over
// and out reach the registration.
TEST_F(MouseEventTest, DisabledRegistrationAndDisabledMouse) {
    watch(a, "a");
    moveMouse(120, 120);
    tick(1);
    manager->get(a)->mouseEnabled = false;
    EXPECT_EQ(tick(2), Log{"a.out"});
    stage->dispatchMouseDown(120, 120, 0);
    EXPECT_EQ(tick(3), Log{});
    stage->dispatchMouseUp(120, 120, 0);
    // The release is consumed here, so it cannot show as up or click once the registration is
    // enabled again.
    tick(4);

    manager->get(a)->mouseEnabled = true;
    mouse->enabled = false;
    stage->dispatchMouseWheel(120, 120, 1);
    moveMouse(130, 130);
    // Over returns because the earlier out cleared it. No wheel or move is sent, even though both
    // happened.
    EXPECT_EQ(tick(5), Log{"a.over"}) << "only over and out while the mouse is disabled";
    EXPECT_EQ(tick(6), Log{}) << "and each once";
    moveMouse(10, 10);
    EXPECT_EQ(tick(7), Log{"a.out"});
    EXPECT_EQ(tick(8), Log{});
    mouse->enabled = true;
}

// A touch acts as a pointer for over and out. It stays in the touch list for two steps after it
// lifts, so out comes only at the third step.
TEST_F(MouseEventTest, TouchesCountAsPointers) {
    watch(a, "a");
    moveMouse(10, 10);
    // Lets the plugin see the mouse away from a first, so only the touch can cause over.
    tick(0);
    stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, 1, 120, 120, true, 1);
    EXPECT_EQ(tick(1), Log{"a.over"});
    stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_END, 1, 120, 120, true, 1);
    tick(2);
    tick(3);
    // The end was seen at tick 2 as just released, tick 3 is released and still listed, and tick 4
    // drops it.
    EXPECT_EQ(tick(4), Log{"a.out"}) << "once the touch has left the list";
}

TEST_F(MouseEventTest, PixelPerfectAsksTheSpritesPixels) {
    // A stand-in for the sprite class: the left half of a's rectangle is transparent.
    std::vector<std::string> asked;
    // Only a counts as a sprite for the pixel test.
    OrbMouseEvent::isSprite = [this](const OrbObject& o) { return &o == a.get(); };
    // Records each question as the point's x, the mask, and whether the default camera was passed.
    OrbMouseEvent::spritePixelsOverlapPoint = [&asked](OrbObject& s, const auto& p, int mask,
                                                       const auto& camera) {
        asked.push_back(std::to_string(int(p->x)) + " mask " + std::to_string(mask) +
                        (camera == OrbG::camera ? " default camera" : ""));
        // a spans x 100 to 200 and half its width is 50, so x 150 or more counts as opaque. So 120
        // misses and 180 hits.
        return p->x >= s.x + s.width / 2;
    };
    watch(a, "a");
    auto reg = manager->get(a);
    reg->pixelPerfect = true;
    reg->sprite = a;
    moveMouse(120, 120);
    EXPECT_EQ(tick(1), Log{}) << "a transparent pixel";
    // Exactly one question, asked with mask 1 and the default camera.
    EXPECT_EQ(asked, std::vector<std::string>{"120 mask 1 default camera"});
    moveMouse(180, 120);
    EXPECT_EQ(tick(2), (Log{"a.over", "a.move"}));

    // make sets sprite when isSprite accepts the object and leaves it null otherwise. The default
    // button list is {-1}.
    auto fresh = OrbMouseEvent::make(a);
    EXPECT_EQ(fresh->sprite, a);
    EXPECT_EQ(*fresh->mouseButtons, std::vector<int>{-1});
    EXPECT_EQ(OrbMouseEvent::make(b)->sprite, nullptr);
}

TEST_F(MouseEventTest, OneRegistrationPerObjectAndRemoval) {
    auto first = watch(a, "a");
    // A second add for the same object returns the same registration instead of adding one.
    auto again = manager->add(a);
    EXPECT_EQ(again, first);
    EXPECT_EQ(manager->_list.size(), 1u);
    moveMouse(120, 120);
    // The add with no callbacks cleared down, up, over and out. The move callback, set separately,
    // survived.
    EXPECT_EQ(tick(1), Log{"a.move"}) << "the new (null) callbacks replaced the old";
    // remove returns true once and false when the object has no registration. The removed
    // registration loses its object.
    EXPECT_TRUE(manager->remove(a));
    EXPECT_EQ(first->object, nullptr) << "destroyed";
    EXPECT_FALSE(manager->remove(a));
    EXPECT_EQ(tick(2), Log{});

    // A callback that takes registrations out during the update.
    watch(a, "a", true);
    watch(b, "b");
    // a's down callback removes both registrations during the update. b's down, due next because a
    // has mouseChildren, is then never called.
    manager->get(a)->onMouseDown = [this](const std::shared_ptr<OrbObject>&) {
        log.push_back("a.down, removing both");
        manager->remove(a);
        manager->remove(b);
    };
    moveMouse(175, 175);
    // Lets over fire here, so tick 4 shows the down alone.
    tick(3);
    stage->dispatchMouseDown(175, 175, 0);
    EXPECT_EQ(tick(4), Log{"a.down, removing both"});
    EXPECT_TRUE(manager->_list.empty());
    stage->dispatchMouseUp(175, 175, 0);
    EXPECT_EQ(tick(5), Log{});
}

// A state switch removes every registration and the over list, and clears each registration's
// object. The lists are checked only after a frame has run.
TEST_F(MouseEventTest, AStateSwitchDropsEveryRegistration) {
    auto reg = watch(a, "a");
    moveMouse(120, 120);
    tick(1);
    OrbG::switchState(orb::OrbState::make());
    now += 17;
    stage->frame();
    EXPECT_TRUE(manager->_list.empty());
    EXPECT_TRUE(manager->_overList.empty());
    EXPECT_EQ(reg->object, nullptr);
    EXPECT_EQ(tick(100), Log{});
}

// After destroy, removeAll and update must not fail. The preStateSwitch dispatch must not reach
// the destroyed manager.
TEST_F(MouseEventTest, DestroyLeavesTheSignal) {
    auto own = OrbMouseEventManager::make();
    own->add(a);
    own->destroy();
    EXPECT_TRUE(own->_list.empty());
    EXPECT_EQ(own->_point, nullptr);
    own->removeAll();  // harmless after destroy
    own->update(0);
    OrbG::signals->preStateSwitch->dispatch();
}

}  // namespace

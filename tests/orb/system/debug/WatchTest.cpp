// The watch and tracker windows: window types of their own with the
// window's behaviour unchanged.
#include <gtest/gtest.h>

#include "orb/system/debug/watch/Tracker.h"
#include "orb/system/debug/watch/Watch.h"
#include "runtime/Type.h"

namespace {

using orb::system::debug::Window;
using orb::system::debug::watch::Tracker;
using orb::system::debug::watch::Watch;

// Tracker must derive from Watch, and Watch from Window, both as C++ classes and in the runtime
// type registry.
TEST(WatchWindows, AreWindowsOfTheirOwnTypes) {
    std::shared_ptr<Window> tracker = Tracker::make("T", nullptr, 120, 80);
    std::shared_ptr<Window> watch = Watch::make("W", nullptr, 120, 80);
    // A Tracker casts to both Watch and Tracker, but a Watch does not cast down to Tracker.
    EXPECT_TRUE(std::dynamic_pointer_cast<Watch>(tracker));
    EXPECT_TRUE(std::dynamic_pointer_cast<Tracker>(tracker));
    EXPECT_TRUE(std::dynamic_pointer_cast<Watch>(watch));
    EXPECT_FALSE(std::dynamic_pointer_cast<Tracker>(watch));

    const auto* windowType = runtime::Type::byName("orb.system.debug.Window");
    const auto* watchType = runtime::Type::byName("orb.system.debug.watch.Watch");
    const auto* trackerType = runtime::Type::byName("orb.system.debug.watch.Tracker");
    ASSERT_TRUE(windowType && watchType && trackerType);
    EXPECT_TRUE(trackerType->isSubclassOf(*watchType));
    EXPECT_TRUE(trackerType->isSubclassOf(*windowType));
    EXPECT_FALSE(watchType->isSubclassOf(*trackerType));
    // Type::of reports the dynamic Tracker type even though the object is held as a
    // shared_ptr<Window>.
    EXPECT_EQ(runtime::Type::of(*tracker), trackerType);
}

TEST(WatchWindows, BuildLikeAWindow) {
    // The id counter is shared by every window type, so resetting it makes the expected ids 0, 1
    // and 2 hold regardless of earlier tests.
    Window::windowAmount = 0;
    const stagekit::geom::Rectangle bounds(0, 0, 300, 200);
    // Width 500 is capped to the 300-wide bounds, and height 20 is raised to the minimum of 30, as
    // checked after the loop.
    auto window = Window::make("Same", nullptr, 500, 20, true, bounds);
    auto watch = Watch::make("Same", nullptr, 500, 20, true, bounds);
    auto tracker = Tracker::make("Same", nullptr, 500, 20, true, bounds);
    // Each subclass built from the same arguments must match the plain window in children, size,
    // position, visibility and handle place.
    for (const std::shared_ptr<Window>& w :
         {std::static_pointer_cast<Window>(watch), std::static_pointer_cast<Window>(tracker)}) {
        EXPECT_EQ(w->get_numChildren(), window->get_numChildren());
        EXPECT_EQ(w->_width, window->_width);
        EXPECT_EQ(w->_height, window->_height);
        EXPECT_EQ(w->get_x(), window->get_x());
        EXPECT_EQ(w->get_y(), window->get_y());
        EXPECT_EQ(w->get_visible(), window->get_visible());
        EXPECT_EQ(w->_handle->get_x(), window->_handle->get_x());
    }
    EXPECT_EQ(window->_width, 300);
    EXPECT_EQ(window->_height, 30);
    // They take the next ids of the shared counter.
    EXPECT_EQ(window->_id, 0);
    EXPECT_EQ(watch->_id, 1);
    EXPECT_EQ(tracker->_id, 2);
    EXPECT_EQ(Window::windowAmount, 3);

    // The seventh argument adds a close button, and the counter stays at 3 because closable
    // windows take no id.
    auto closable = Tracker::make("C", nullptr, 100, 50, true, std::nullopt, true);
    EXPECT_TRUE(closable->_closeButton);
    EXPECT_EQ(Window::windowAmount, 3);
}

}  // namespace

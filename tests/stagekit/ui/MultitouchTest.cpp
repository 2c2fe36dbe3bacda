// The multitouch facts: no touch device on SDL's dummy driver, and the input
// mode as set.
#include "stagekit/ui/Multitouch.h"

#include <gtest/gtest.h>

#include "native/sdl/Video.h"

namespace {

using stagekit::ui::Multitouch;
using stagekit::ui::MultitouchInputMode;

TEST(Multitouch, NoTouchDeviceOnTheDummyDriverAndTheModeAsSet) {
    native::sdl::Video::ensure();
    ASSERT_TRUE(native::sdl::Video::headless());
    EXPECT_EQ(Multitouch::get_maxTouchPoints(), 0);
    EXPECT_FALSE(Multitouch::get_supportsTouchEvents());
    EXPECT_EQ(Multitouch::set_inputMode(MultitouchInputMode::GESTURE), MultitouchInputMode::GESTURE);
    EXPECT_EQ(Multitouch::get_inputMode(), MultitouchInputMode::GESTURE);
    Multitouch::set_inputMode(MultitouchInputMode::TOUCH_POINT);
    EXPECT_EQ(static_cast<int>(Multitouch::get_inputMode()), 2);
}

}  // namespace

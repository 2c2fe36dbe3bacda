// The menu base: its bindings, the half-second opening delay, the blocking of
// inputs held when the screen opened, the confirm on a release, the pointer's
// position and the click test.
#include "game/menus/AbstractMenuState.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "MenuFixture.h"
#include "orb/OrbSprite.h"
#include "orb/input/actions/OrbInputDevice.h"
#include "orb/input/keyboard/OrbKey.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/geom/Rectangle.h"

namespace {

using game::menu::AbstractMenuState;
using orb::input::actions::OrbInputDevice;
using orb::input::keyboard::OrbKey;

// A menu that counts its confirms.
class CountingMenu : public AbstractMenuState {
    ORB_CLASS(CountingMenu, AbstractMenuState)
    void construct() { super::construct(); }
    void update(double elapsed) override {
        ++updates;
        super::update(elapsed);
    }
    void navigateConfirm() override { ++confirms; }
    int confirms = 0;
    int updates = 0;
};

class AbstractMenuStateTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu = CountingMenu::make();
        open(menu);
        ASSERT_EQ(host->subState, menu);
    }
    // The steps of the opening delay that are still to run.
    void waitOutDelay() {
        while (menu->delay > 0) step();
    }

    std::shared_ptr<CountingMenu> menu;
};

using Binding = std::tuple<OrbInputDevice, int, int>;

std::vector<Binding> bindings(const orb::input::actions::OrbAction& action) {
    std::vector<Binding> out;
    for (const auto& input : *action.inputs) out.emplace_back(input->device, input->inputID, input->trigger);
    return out;
}

TEST_F(AbstractMenuStateTest, StartsTransparentBlockedAndWaitingWithItsBindingsInOrder) {
    auto fresh = CountingMenu::make();
    EXPECT_EQ(fresh->get_bgColor(), 0);
    EXPECT_TRUE(fresh->buttonBlocked);
    EXPECT_TRUE(fresh->pointerBlocked);
    EXPECT_DOUBLE_EQ(fresh->delay, 0.5);
    EXPECT_DOUBLE_EQ(fresh->pointerX, 0);
    EXPECT_DOUBLE_EQ(fresh->pointerY, 0);
    EXPECT_FALSE(fresh->persistentUpdate);

    const auto K = OrbInputDevice::KEYBOARD;
    const auto G = OrbInputDevice::GAMEPAD;
    for (int trigger : {1, -1}) {
        const auto& action = trigger == 1 ? *fresh->buttonPressed : *fresh->buttonReleased;
        EXPECT_EQ(bindings(action), (std::vector<Binding>{{K, 32, trigger},
                                                          {K, 90, trigger},
                                                          {G, 0, trigger},
                                                          {G, 1, trigger},
                                                          {G, 2, trigger},
                                                          {G, 3, trigger}}));
        const auto& pointer = trigger == 1 ? *fresh->pointerPressed : *fresh->pointerReleased;
        EXPECT_EQ(bindings(pointer), (std::vector<Binding>{{OrbInputDevice::MOUSE, -1, trigger},
                                                           {OrbInputDevice::OTHER, -1, trigger}}));
    }
    const auto analog = bindings(*fresh->analogPosition);
    ASSERT_EQ(analog.size(), 2u);
    EXPECT_EQ(std::get<0>(analog[0]), OrbInputDevice::MOUSE);
    EXPECT_EQ(std::get<0>(analog[1]), OrbInputDevice::OTHER);
    for (const auto& b : analog) EXPECT_EQ(std::get<2>(b), 1);
    fresh->destroy();
}

TEST_F(AbstractMenuStateTest, NothingCountsDuringTheFirstHalfSecond) {
    press(OrbKey::SPACE);
    press(OrbKey::Z);
    click(960, 540);
    EXPECT_EQ(menu->confirms, 0);
    EXPECT_TRUE(menu->buttonBlocked);
    EXPECT_TRUE(menu->pointerBlocked);
    // The delay is counted down in step time: after 30 steps of 1/60 s it has
    // not quite run out, the 31st ends it.
    steps(30 - menu->updates);
    EXPECT_GT(menu->delay, 0);
    EXPECT_LT(menu->delay, 1e-9);
    step();
    EXPECT_LE(menu->delay, 0);
    // The flags clear in the first free step after it.
    EXPECT_TRUE(menu->buttonBlocked);
    step();
    EXPECT_FALSE(menu->buttonBlocked);
    EXPECT_FALSE(menu->pointerBlocked);
    EXPECT_EQ(menu->confirms, 0);
    // Now every release of a confirm input confirms, again and again.
    press(OrbKey::SPACE);
    EXPECT_EQ(menu->confirms, 1);
    press(OrbKey::Z);
    press(OrbKey::SPACE);
    EXPECT_EQ(menu->confirms, 3);
    // Holding does nothing; only the release counts.
    key(true, OrbKey::Z);
    steps(3);
    EXPECT_EQ(menu->confirms, 3);
    key(false, OrbKey::Z);
    step();
    EXPECT_EQ(menu->confirms, 4);
    // Other keys never confirm.
    press(OrbKey::A);
    EXPECT_EQ(menu->confirms, 4);
}

TEST_F(AbstractMenuStateTest, AKeyHeldThroughTheDelayConfirmsInTheStepItIsLetGo) {
    key(true, OrbKey::SPACE);
    waitOutDelay();
    steps(5);
    EXPECT_TRUE(menu->buttonBlocked) << "held: still blocked";
    key(false, OrbKey::SPACE);
    step();
    EXPECT_FALSE(menu->buttonBlocked);
    EXPECT_EQ(menu->confirms, 1);
}

TEST_F(AbstractMenuStateTest, LettingGoOfOneHeldKeyWhileAnotherIsHeldDoesNotConfirm) {
    key(true, OrbKey::SPACE);
    key(true, OrbKey::Z);
    waitOutDelay();
    step();
    key(false, OrbKey::SPACE);
    step();
    EXPECT_EQ(menu->confirms, 0);
    EXPECT_TRUE(menu->buttonBlocked);
    key(false, OrbKey::Z);
    step();
    EXPECT_EQ(menu->confirms, 1);
    EXPECT_FALSE(menu->buttonBlocked);
}

TEST_F(AbstractMenuStateTest, ThePointerPositionIsTakenOnlyWhenItMoves) {
    EXPECT_DOUBLE_EQ(menu->pointerX, 0);
    EXPECT_DOUBLE_EQ(menu->pointerY, 0);
    mouseMove(300, 200);
    step();
    EXPECT_DOUBLE_EQ(menu->pointerX, 300);
    EXPECT_DOUBLE_EQ(menu->pointerY, 200);
    // A later step without movement keeps it, even when the pointer values
    // are changed behind the menu's back.
    menu->pointerX = 12.25;
    step();
    EXPECT_DOUBLE_EQ(menu->pointerX, 12.25);
    // A touch moves it to the finger.
    touchBegin(4, 640, 480);
    step();
    EXPECT_DOUBLE_EQ(menu->pointerX, 640);
    EXPECT_DOUBLE_EQ(menu->pointerY, 480);
    // Waiting or not, the position follows.
    EXPECT_GT(menu->delay, 0);
}

// A 40 x 40 sprite at (100, 100), opaque but for its left half.
std::shared_ptr<orb::OrbSprite> halfOpaque() {
    auto s = orb::OrbSprite::make(100, 100);
    s->makeGraphic(40, 40, static_cast<int>(0xFF20A040u), true);
    s->get_pixels()->fillRect(stagekit::geom::Rectangle(0, 0, 20, 40), 0x00000000u);
    s->dirty = true;
    s->drawFrame(true);
    return s;
}

TEST_F(AbstractMenuStateTest, AClickCountsOnlyOnAVisiblePixelOrInsideTheBox) {
    auto sprite = halfOpaque();
    menu->add(sprite);
    waitOutDelay();
    step();
    ASSERT_FALSE(menu->pointerBlocked);

    struct Case {
        double x, y;
        bool pixelPerfect;
        bool clicked;
    };
    const Case cases[] = {
        {130, 120, true, true},    // opaque half
        {110, 120, true, false},   // transparent half
        {110, 120, false, true},   // inside the box all the same
        {139, 139, false, true},   // last pixel of the box
        {141, 120, false, false},  // beyond the box
        {90, 120, true, false},    // left of it
    };
    for (const auto& c : cases) {
        mouseMove(c.x, c.y);
        mouseDown(c.x, c.y);
        step();
        EXPECT_FALSE(menu->checkClicked(sprite, c.pixelPerfect)) << "pressed, not yet released";
        mouseUp(c.x, c.y);
        step();
        EXPECT_EQ(menu->checkClicked(sprite, c.pixelPerfect), c.clicked) << c.x << ", " << c.y;
        step();
        EXPECT_FALSE(menu->checkClicked(sprite, c.pixelPerfect)) << "only in the step of the release";
    }
    // A tap works like a click, at the finger's place.
    touchBegin(2, 130, 120);
    step();
    touchEnd(2, 130, 120);
    step();
    EXPECT_TRUE(menu->checkClicked(sprite));
}

TEST_F(AbstractMenuStateTest, ClicksDuringTheDelayOrOfAHeldButtonBeforeItIsFreeDoNotCount) {
    auto sprite = halfOpaque();
    mouseMove(130, 120);
    mouseDown(130, 120);
    step();
    mouseUp(130, 120);
    step();
    EXPECT_FALSE(menu->checkClicked(sprite)) << "waiting";
    // Held through the delay: blocked while held.
    mouseDown(130, 120);
    waitOutDelay();
    steps(2);
    EXPECT_TRUE(menu->pointerBlocked);
    // Its release frees the pointer first, so that release is a click.
    mouseUp(130, 120);
    step();
    EXPECT_FALSE(menu->pointerBlocked);
    EXPECT_TRUE(menu->checkClicked(sprite));
}

// A key tap, click or touch whose press and release both come between two
// steps: the release counts in the step after the one that sees the press.
TEST_F(AbstractMenuStateTest, PressesQuickerThanAStepCountLikeSlowOnes) {
    auto sprite = halfOpaque();
    menu->add(sprite);
    waitOutDelay();
    step();
    ASSERT_FALSE(menu->pointerBlocked);
    ASSERT_FALSE(menu->buttonBlocked);

    key(true, OrbKey::SPACE);
    key(false, OrbKey::SPACE);
    step();
    EXPECT_EQ(menu->confirms, 0) << "seen pressed";
    step();
    EXPECT_EQ(menu->confirms, 1) << "then released";
    step();
    EXPECT_EQ(menu->confirms, 1);

    struct Case {
        const char* what;
        bool touch;
    } cases[] = {{"click", false}, {"tap", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.touch) {
            touchBegin(4, 130, 120);
            touchEnd(4, 130, 120);
        } else {
            mouseMove(130, 120);
            mouseDown(130, 120);
            mouseUp(130, 120);
        }
        step();
        EXPECT_FALSE(menu->checkClicked(sprite));
        step();
        EXPECT_TRUE(menu->checkClicked(sprite));
        step();
        EXPECT_FALSE(menu->checkClicked(sprite));
    }
}

TEST_F(AbstractMenuStateTest, ThePointerIsRoundedHalfUpForThePixelTest) {
    // A one-pixel opaque sprite at (11, 11) in a transparent 3 x 3 box.
    auto sprite = orb::OrbSprite::make(10, 10);
    sprite->makeGraphic(3, 3, 0x00000000, true);
    sprite->get_pixels()->setPixel32(1, 1, 0xFFFFFFFFu);
    sprite->dirty = true;
    sprite->drawFrame(true);
    waitOutDelay();
    step();
    mouseMove(11, 11);
    mouseDown(11, 11);
    step();
    mouseUp(11, 11);
    step();
    ASSERT_TRUE(menu->checkClicked(sprite));
    const std::tuple<double, double, bool> cases[] = {
        {10.5, 10.5, true}, {11.49, 11.49, true}, {10.49, 11, false},
        {11, 10.49, false}, {11.5, 11, false},    {11, 11.5, false},
    };
    for (const auto& [x, y, hit] : cases) {
        menu->pointerX = x;
        menu->pointerY = y;
        EXPECT_EQ(menu->checkClicked(sprite), hit) << x << ", " << y;
    }
}

}  // namespace

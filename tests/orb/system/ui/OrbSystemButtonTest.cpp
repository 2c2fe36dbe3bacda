// The system button on a headless stage, driven by the stage's own pointer
// dispatch: its alpha through hover and clicks, plain and as a toggle, what
// counts as a click, the disabled button, icons and destroy.
#include "orb/system/ui/OrbSystemButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stagekit/display/Stage.h"

namespace {

using orb::system::ui::OrbSystemButton;
using stagekit::display::BitmapData;
using stagekit::display::Stage;

// A 10 x 10 button at (20, 20) on a 100 x 100 stage; (25, 25) is over it and
// (80, 80) is not.
struct SystemButtonTest : ::testing::Test {
    std::shared_ptr<Stage> stage = Stage::create(nullptr, 100, 100);
    std::vector<std::string> calls;
    std::shared_ptr<OrbSystemButton> button;

    void make(bool toggleMode) {
        button = OrbSystemButton::make(std::make_shared<BitmapData>(10, 10, false, 0xFFFF0000u),
                                       OrbSystemButton::Handler([this] {
                                           calls.push_back(button->toggled ? "toggled" : "untoggled");
                                           // The click has completed when the handler runs.
                                           EXPECT_FALSE(button->_mouseDown);
                                       }),
                                       toggleMode);
        button->set_x(20);
        button->set_y(20);
        stage->addChild(button);
    }
    void over() { stage->dispatchMouseMove(25, 25); }
    void out() { stage->dispatchMouseMove(80, 80); }
    void press() { stage->dispatchMouseDown(stage->pointerX(), stage->pointerY()); }
    void release() { stage->dispatchMouseUp(stage->pointerX(), stage->pointerY()); }
    void click() {
        press();
        release();
    }
};

TEST_F(SystemButtonTest, AlphaStepsOfAPlainButton) {
    make(false);
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1);
    over();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.8);
    click();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.8) << "a plain button's alpha ignores toggling";
    EXPECT_TRUE(button->toggled);
    out();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1);
    over();
    click();
    EXPECT_FALSE(button->toggled) << "toggled flips on every click";
    EXPECT_EQ(calls, (std::vector<std::string>{"toggled", "untoggled"}));
}

TEST_F(SystemButtonTest, AlphaStepsOfAToggleButton) {
    make(true);
    struct Step {
        const char* what;
        void (SystemButtonTest::*action)();
        double alpha;
        bool toggled;
    };
    const Step steps[] = {
        {"pointer over", &SystemButtonTest::over, 0.8, false},
        {"click: on", &SystemButtonTest::click, 0.3, true},
        {"leave after turning on", &SystemButtonTest::out, 0.5, true},
        {"over while on", &SystemButtonTest::over, 0.3, true},
        {"click: off", &SystemButtonTest::click, 1, false},
        {"leave after turning off (1.2 clamped)", &SystemButtonTest::out, 1, false},
    };
    for (const auto& s : steps) {
        (this->*s.action)();
        EXPECT_NEAR(button->get_alpha(), s.alpha, 1e-9) << s.what;
        EXPECT_EQ(button->toggled, s.toggled) << s.what;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"toggled", "untoggled"}));

    // At rest while toggled (set directly), hovering goes down to 0.1.
    button->set_toggled(true);
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.3);
    over();
    EXPECT_NEAR(button->get_alpha(), 0.1, 1e-9);
    // From 0.1, hovering clamps at 0 and leaving then gives 0.2.
    out();
    button->set_alpha(0.1);
    over();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0);
    out();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 0.2);
}

TEST_F(SystemButtonTest, WhatCountsAsAClick) {
    make(false);
    // Press on it, move out and back in, release on it: a click.
    over();
    press();
    out();
    over();
    release();
    EXPECT_EQ(calls.size(), 1u);

    // Press on it and release elsewhere: no click, but the press stays pending.
    press();
    out();
    release();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(button->_mouseDown);
    // A press elsewhere and a release on it then completes that click.
    press();
    over();
    release();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(button->_mouseDown);

    // A release over it without any press on it is nothing.
    out();
    press();
    over();
    release();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SystemButtonTest, ADisabledButtonRecordsPressesOnly) {
    make(true);
    button->enabled = false;
    over();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1) << "no dimming";
    click();
    EXPECT_TRUE(button->_mouseDown);
    EXPECT_FALSE(button->toggled);
    EXPECT_TRUE(calls.empty());
    out();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1);

    // Enabled again, the next release over it completes the pending click.
    button->enabled = true;
    over();
    release();
    EXPECT_TRUE(button->toggled);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SystemButtonTest, IconsAndSize) {
    auto bare = OrbSystemButton::make();
    EXPECT_EQ(bare->get_numChildren(), 0);
    EXPECT_FALSE(bare->_icon);
    EXPECT_FALSE(bare->toggleMode);
    bare->changeIcon(std::make_shared<BitmapData>(8, 6));
    EXPECT_EQ(bare->get_numChildren(), 1);
    EXPECT_EQ(bare->get_width(), 8);
    EXPECT_EQ(bare->get_height(), 6);
    bare->changeIcon(std::make_shared<BitmapData>(11, 11));
    EXPECT_EQ(bare->get_numChildren(), 1) << "the old icon is replaced";
    EXPECT_EQ(bare->getChildAt(0), bare->_icon);
    EXPECT_EQ(bare->get_width(), 11);

    // A plain button's toggle setter stores the value and leaves the alpha.
    bare->set_alpha(0.6);
    EXPECT_TRUE(bare->set_toggled(true));
    EXPECT_TRUE(bare->toggled);
    EXPECT_DOUBLE_EQ(bare->get_alpha(), 0.6);
}

TEST_F(SystemButtonTest, AfterDestroyPointerEventsDoNotReachIt) {
    make(false);
    auto icon = button->_icon;
    button->destroy();
    EXPECT_FALSE(button->_icon);
    EXPECT_FALSE(button->upHandler);
    EXPECT_EQ(button->get_numChildren(), 1) << "the icon stays on the display list";
    EXPECT_EQ(button->getChildAt(0), icon);
    over();
    click();
    EXPECT_DOUBLE_EQ(button->get_alpha(), 1);
    EXPECT_FALSE(button->_mouseDown);
    EXPECT_FALSE(button->toggled);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SystemButtonTest, AHandlerMayDestroyItsButton) {
    int runs = 0;
    button = OrbSystemButton::make(std::make_shared<BitmapData>(10, 10), OrbSystemButton::Handler([&] {
                                       ++runs;
                                       button->destroy();
                                   }));
    button->set_x(20);
    button->set_y(20);
    stage->addChild(button);
    over();
    click();
    click();
    EXPECT_EQ(runs, 1);
}

}  // namespace

// The typed button with a sprite label: its default look and fields, the
// label's position and alpha per status, the status machine driven by the
// mouse (through its update and through the stage's "mouseUp"), touches,
// swiping and the movement limit, several cameras and mouse buttons, and
// destruction, also from inside its own callbacks.
#include "orb/ui/OrbTypedButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ButtonFixture.h"
#include "orb/OrbCamera.h"
#include "orb/OrbState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbPoint.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/MouseEvent.h"

namespace {

using button_test::Log;
using orb::OrbG;
using orb::OrbSprite;
using orb::math::OrbPoint;
using Button = orb::ui::OrbTypedButton<OrbSprite>;
using Status = orb::ui::OrbButtonStatus;

// Each test gets a fresh button at (100, 100) whose events are logged through listen and read back
// with take().
class TypedButton : public button_test::ButtonGame {
protected:
    void SetUp() override {
        ButtonGame::SetUp();
        button = Button::make(100, 100);
        listen(button);
    }
    void TearDown() override {
        // The button is destroyed before the base teardown. Tests that destroyed and reset it
        // themselves leave null here, which the check skips.
        if (button) button->destroy();
        button.reset();
        ButtonGame::TearDown();
    }
    // Over the button (100..180 x 100..120) and well off it.
    void over() { moveMouse(120, 110); }
    void off() { moveMouse(400, 300); }
    // The current animation's name, or empty when nothing plays, as after a status whose animation
    // name is missing.
    std::string playing() const {
        auto anim = button->animation->_curAnim;
        return anim ? anim->name : "";
    }

    std::shared_ptr<Button> button;
};

TEST_F(TypedButton, DefaultLookAndFields) {
    EXPECT_EQ(button->width, 80);
    EXPECT_EQ(button->height, 20);
    EXPECT_EQ(button->numFrames, 3) << "the image's three 80 x 20 faces";
    EXPECT_EQ(button->status, Status::NORMAL);
    // -1 means no status has been shown yet; the first visible update plays "normal" and records
    // NORMAL.
    EXPECT_EQ(button->lastStatus, -1);
    // A scroll factor of (0, 0) keeps the button at its screen position however the camera
    // scrolls.
    EXPECT_DOUBLE_EQ(button->scrollFactor->x, 0);
    EXPECT_DOUBLE_EQ(button->scrollFactor->y, 0);
    ASSERT_EQ(button->labelOffsets.size(), 3u);
    const double offsets[3][2] = {{0, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(button->labelOffsets[i]->x, offsets[i][0]);
        EXPECT_DOUBLE_EQ(button->labelOffsets[i]->y, offsets[i][1]);
    }
    // Indexed by status: a label on a NORMAL button shows 0.8 of the button's alpha, HIGHLIGHT 1.0
    // and PRESSED 0.5.
    EXPECT_EQ(button->labelAlphas, (std::vector<double>{0.8, 1.0, 0.5}));
    EXPECT_EQ(button->statusAnimations, (std::vector<std::string>{"normal", "highlight", "pressed"}));
    EXPECT_EQ(button->mouseButtons, std::vector<int>{-1});
    EXPECT_TRUE(button->allowSwiping);
    // Infinity places no limit on pointer movement during a press; the limit test lowers it to 10.
    EXPECT_EQ(button->maxInputMovement, std::numeric_limits<double>::infinity());
    EXPECT_EQ(button->label, nullptr);
    EXPECT_EQ(button->input->ID, 0);
    EXPECT_FALSE(button->get_pressed());
    // Every event object exists from construction, and none carries a sound.
    for (const auto& e : {button->onUp, button->onDown, button->onOver, button->onOut}) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->sound, nullptr);
    }
    // The status animations show frames 0, 1, 2.
    for (const auto& [name, frame] : {std::pair{"normal", 0}, {"highlight", 1}, {"pressed", 2}}) {
        auto anim = button->animation->getByName(name);
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_EQ(*anim->frames, std::vector<int>{frame}) << name;
    }

    int clicks = 0;
    // The callback passed to make becomes onUp's callback.
    auto clicked = Button::make(0, 0, [&clicks] { ++clicks; });
    clicked->onUp->invoke();
    EXPECT_EQ(clicks, 1) << "the click callback is onUp's";
    clicked->destroy();
}

// The status machine runs only in update, so each pointer change is followed by a tick before its
// frame is checked.
TEST_F(TypedButton, FirstVisibleUpdatePlaysNormalAndEachStatusShowsItsFrame) {
    off();
    tick(button);
    EXPECT_EQ(playing(), "normal");
    EXPECT_EQ(button->lastStatus, Status::NORMAL);
    EXPECT_EQ(button->animation->frameIndex, 0);
    over();
    tick(button);
    EXPECT_EQ(playing(), "highlight");
    EXPECT_EQ(button->animation->frameIndex, 1);
    press();
    tick(button);
    EXPECT_EQ(playing(), "pressed");
    EXPECT_EQ(button->animation->frameIndex, 2);
    EXPECT_EQ(take(), (Log{"over", "down"}));

    // A status without an animation name stops the animation.
    button->statusAnimations.resize(2);
    off();
    tick(button);
    EXPECT_EQ(button->status, Status::NORMAL);
    // NORMAL still has its name, so "normal" plays again.
    EXPECT_EQ(playing(), "normal");
    over();
    press();
    release();
    tick(button);  // over, not just pressed: keeps HIGHLIGHT from the release
    press();
    tick(button);
    EXPECT_EQ(button->status, Status::PRESSED);
    EXPECT_EQ(playing(), "") << "no name for PRESSED";
}

// With numFrames at 1, all three status animations fall back to frame 0.
TEST_F(TypedButton, AOneFrameGraphicShowsThatFrameInEveryStatus) {
    button->makeGraphic(30, 10, 0xFF00FF00);
    EXPECT_EQ(button->width, 30);
    EXPECT_EQ(button->numFrames, 1);
    for (const char* name : {"normal", "highlight", "pressed"}) {
        auto anim = button->animation->getByName(name);
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_EQ(*anim->frames, std::vector<int>{0}) << name;
    }
}

TEST_F(TypedButton, LabelPositionFollowsTheOffsetOfTheStatusAtTheNextMove) {
    auto label = OrbSprite::make(5, 5);
    auto ownScroll = label->scrollFactor;
    // With pixelPerfectPosition set, the button's position is floored when the label is placed:
    // 10.7 and 20.2 give 10 and 20.
    button->pixelPerfectPosition = true;
    button->set_x(10.7);
    button->set_y(20.2);
    // set_label returns the label it was given, and the label's own scroll-factor point is
    // replaced by the button's.
    EXPECT_EQ(button->set_label(label), label);
    EXPECT_EQ(button->_spriteLabel, label);
    EXPECT_EQ(label->scrollFactor, button->scrollFactor) << "shares the button's scroll factor";
    EXPECT_NE(label->scrollFactor, ownScroll);
    EXPECT_DOUBLE_EQ(label->x, 10) << "the button's position is floored";
    EXPECT_DOUBLE_EQ(label->y, 20);

    // Offsets are read only when the button is moved. set_x(30) then gives 30 + 4 = 34, and y is
    // re-placed from the floored 20.2 as 20 + 3 = 23.
    button->labelOffsets[0]->set(4, 3);
    EXPECT_DOUBLE_EQ(label->x, 10) << "an offset alone does not move the label";
    EXPECT_DOUBLE_EQ(button->set_x(30), 30);
    EXPECT_DOUBLE_EQ(label->x, 34);
    EXPECT_DOUBLE_EQ(label->y, 23);

    // These moves still use NORMAL's offset (4, 3), giving 104 and 103.
    button->set_x(100);
    button->set_y(100);
    over();
    press();
    tick(button);
    ASSERT_EQ(button->status, Status::PRESSED);
    // The motion step assigned x and y before the press: NORMAL's offset.
    EXPECT_DOUBLE_EQ(label->x, 104);
    EXPECT_DOUBLE_EQ(label->y, 103) << "a status change alone does not move it";
    // Moving the button while PRESSED applies (0, 1): x 100 + 0 and y 100 + 1.
    button->set_y(100);
    EXPECT_DOUBLE_EQ(label->x, 100);
    EXPECT_DOUBLE_EQ(label->y, 101) << "PRESSED's offset (0, 1)";

    // Without pixelPerfectPosition, 50.5 passes through unfloored, plus PRESSED's x offset of 0.
    button->pixelPerfectPosition = false;
    button->set_x(50.5);
    EXPECT_DOUBLE_EQ(label->x, 50.5);

    // Setting the same label again keeps the shared point out of the pool.
    button->set_label(label);
    EXPECT_FALSE(button->scrollFactor->_inPool);

    // A replaced label gets a point of its own: destroying it later leaves
    // the button's scroll factor alone.
    auto next = OrbSprite::make();
    // The replaced label is left with a point of its own holding (0, 0). Destroying it therefore
    // returns its own point, not the button's.
    button->set_label(next);
    EXPECT_NE(label->scrollFactor, button->scrollFactor);
    EXPECT_DOUBLE_EQ(label->scrollFactor->x, 0);
    label->destroy();
    EXPECT_FALSE(button->scrollFactor->_inPool);
    // Destroying the button returns the shared point once, and the label's
    // own point is not the button's.
    auto shared = button->scrollFactor;
    // Destroying the button returns the shared point to the pool and destroys the current label,
    // next.
    button->destroy();
    EXPECT_TRUE(shared->_inPool);
    EXPECT_EQ(next->animation, nullptr) << "the current label was destroyed";
    button.reset();
}

// draw hands the button's cameras to a visible label.
TEST_F(TypedButton, TheLabelIsDrawnWithTheButtonsCameras) {
    auto label = OrbSprite::make();
    label->makeGraphic(4, 4);
    button->set_label(label);
    auto cameras = std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{OrbG::camera});
    button->set_cameras(cameras);
    button->draw();
    EXPECT_EQ(label->_cameras, cameras);
    // An invisible label is not drawn and keeps what it had.
    label->set_visible(false);
    // With the label invisible, clearing the button's cameras and drawing again leaves the label's
    // list as it was.
    button->set_cameras(nullptr);
    button->draw();
    EXPECT_EQ(label->_cameras, cameras);
}

// The label's alpha is labelAlphas[status] times the button's alpha: PRESSED at 0.5 gives 0.5 x
// 0.5 = 0.25.
TEST_F(TypedButton, LabelAlphaPerStatusTimesTheButtonsAlpha) {
    auto label = OrbSprite::make();
    button->set_label(label);
    EXPECT_DOUBLE_EQ(label->alpha, 1) << "setting a label leaves its alpha";
    struct Case {
        int status;
        double buttonAlpha, labelAlpha;
    };
    for (const Case& c : {Case{Status::NORMAL, 1, 0.8}, Case{Status::HIGHLIGHT, 1, 1.0},
                          Case{Status::PRESSED, 1, 0.5}, Case{Status::NORMAL, 0.5, 0.4},
                          Case{Status::HIGHLIGHT, 0.5, 0.5}, Case{Status::PRESSED, 0.5, 0.25}}) {
        SCOPED_TRACE(testing::Message() << c.status << " at " << c.buttonAlpha);
        button->set_alpha(c.buttonAlpha);
        // set_status returns the status it was given and sets the label's alpha at once.
        EXPECT_EQ(button->set_status(c.status), c.status);
        EXPECT_DOUBLE_EQ(label->alpha, c.labelAlpha);
    }
    // The button's alpha carries over at once.
    button->set_status(Status::PRESSED);
    // While PRESSED, a button alpha of 0.2 gives the label 0.5 x 0.2 = 0.1.
    EXPECT_DOUBLE_EQ(button->set_alpha(0.2), 0.2);
    EXPECT_DOUBLE_EQ(label->alpha, 0.1);
    // A status without an entry leaves the label alone.
    button->labelAlphas.resize(1);
    button->set_status(Status::HIGHLIGHT);
    EXPECT_DOUBLE_EQ(label->alpha, 0.1);

    // Through the status machine: a press shows 0.5 of the button's alpha.
    button->labelAlphas = {0.8, 1.0, 0.5};
    button->set_alpha(0.5);
    button->set_status(Status::NORMAL);
    over();
    press();
    tick(button);
    EXPECT_DOUBLE_EQ(label->alpha, 0.25);
}

// A left click: the press is taken in update, and the release comes straight from the stage's
// mouseUp.
TEST_F(TypedButton, AClickRunsDownThenUpFromTheStageAndNothingInTheNextUpdate) {
    over();
    press();
    tick(button);
    EXPECT_EQ(take(), Log{"down"});
    EXPECT_EQ(button->status, Status::PRESSED);
    // The input ages at the next update, which ends justPressed.
    EXPECT_TRUE(button->get_justPressed()) << "seen just pressed until the next update";
    EXPECT_NE(button->currentInput, nullptr);

    tick(button);
    EXPECT_FALSE(button->get_justPressed());
    EXPECT_TRUE(button->get_pressed());
    EXPECT_TRUE(take().empty()) << "a held press changes nothing";

    // The click runs inside the stage's event, before any update.
    ASSERT_EQ(button->status, Status::PRESSED);
    int statusInCallback = -1;
    bool inputClearedInCallback = false;
    // The callback shows that the release has already set HIGHLIGHT and cleared currentInput
    // before onUp runs.
    button->onUp->callback = [&] {
        log.push_back("up");
        statusInCallback = button->status;
        inputClearedInCallback = button->currentInput == nullptr;
    };
    release();
    EXPECT_EQ(take(), Log{"up"});
    EXPECT_EQ(statusInCallback, Status::HIGHLIGHT);
    EXPECT_TRUE(inputClearedInCallback);
    EXPECT_EQ(button->status, Status::HIGHLIGHT);

    // justReleased holds for one update after the click and is gone at the next.
    tick(button);
    EXPECT_TRUE(take().empty()) << "neither onUp nor onOut again";
    EXPECT_EQ(button->status, Status::HIGHLIGHT);
    EXPECT_TRUE(button->get_justReleased());
    tick(button);
    EXPECT_FALSE(button->get_justReleased());
    EXPECT_FALSE(button->get_pressed());
}

// An update that sees the pointer off a pressed button runs onOut, sets NORMAL and drops the
// press, so the later release clicks nothing.
TEST_F(TypedButton, LeavingWhilePressedRunsOutAndNoClick) {
    over();
    press();
    tick(button);
    off();
    tick(button);
    EXPECT_EQ(take(), (Log{"down", "out"}));
    EXPECT_EQ(button->status, Status::NORMAL);
    EXPECT_FALSE(button->get_pressed());
    release();
    tick(button);
    tick(button);
    EXPECT_TRUE(take().empty());

    // Released before an update saw the pointer leave: still a click.
    over();
    press();
    tick(button);
    off();
    // The stage's release reaches a button that is still PRESSED, even though the pointer has
    // left, so onUp runs.
    release();
    EXPECT_EQ(take(), (Log{"down", "up"}));
    tick(button);
    EXPECT_EQ(take(), Log{"out"}) << "then out in the update that sees the pointer off";
}

// The second tick over the button adds no second "over"; onOver fires only on the change to
// HIGHLIGHT.
TEST_F(TypedButton, HoverGivesOverAndLeavingGivesOut) {
    off();
    tick(button);
    over();
    tick(button);
    tick(button);
    EXPECT_EQ(take(), Log{"over"});
    EXPECT_EQ(button->status, Status::HIGHLIGHT);
    off();
    tick(button);
    EXPECT_EQ(take(), Log{"out"});
    EXPECT_EQ(button->status, Status::NORMAL);

    // The mouse switched off: hovering leaves the button NORMAL, no event.
    mouse->enabled = false;
    over();
    tick(button);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(button->status, Status::NORMAL);
    // Once the mouse is enabled again, the next update sees the pointer over the button.
    mouse->enabled = true;
    tick(button);
    EXPECT_EQ(take(), Log{"over"});
}

// The scroll of (300, 200) makes no difference, because a scroll factor of (0, 0) places the
// button at its screen position.
TEST_F(TypedButton, TheButtonStaysOnTheScreenWhenTheCameraScrolls) {
    OrbG::camera->scroll->set(300, 200);
    over();
    tick(button);
    EXPECT_EQ(take(), Log{"over"}) << "scroll factor (0, 0): tested at its screen position";
}

// The press starts off the button, and two ticks age it past justPressed before the pointer
// arrives.
TEST_F(TypedButton, SwipingOntoTheButton) {
    for (bool swiping : {true, false}) {
        SCOPED_TRACE(swiping);
        button->allowSwiping = swiping;
        off();
        press();
        tick(button);
        tick(button);
        over();
        tick(button);
        if (swiping) {
            EXPECT_EQ(take(), Log{"down"}) << "pressed without onOver";
            EXPECT_EQ(button->status, Status::PRESSED);
            EXPECT_EQ(button->currentInput, nullptr) << "the swipe does not take the input";
            release();
            EXPECT_EQ(take(), Log{"up"}) << "from the stage event";
        } else {
            EXPECT_EQ(take(), Log{"over"});
            EXPECT_EQ(button->status, Status::HIGHLIGHT);
            release();
            EXPECT_TRUE(take().empty());
        }
        // These steps reset the button and the log for the next iteration.
        tick(button);
        off();
        tick(button);
        take();
    }
}

// The limit is measured from the point of the press.
TEST_F(TypedButton, MovingFartherThanTheLimitAbandonsThePress) {
    for (bool swiping : {false, true}) {
        SCOPED_TRACE(swiping);
        button->allowSwiping = swiping;
        button->maxInputMovement = 10;
        moveMouse(110, 110);
        press();
        tick(button);
        EXPECT_EQ(take(), Log{"down"});
        // A distance of exactly 10 still holds the press, so the limit is inclusive.
        moveMouse(120, 110);  // exactly 10: still held
        tick(button);
        EXPECT_TRUE(take().empty());
        moveMouse(121, 110);  // 11 pixels from the press, still on the button
        tick(button);
        EXPECT_EQ(take(), Log{"out"});
        EXPECT_EQ(button->status, Status::NORMAL);
        EXPECT_EQ(button->currentInput, nullptr);
        // On the next update the held, abandoned press either makes the button only HIGHLIGHT or,
        // with swiping, presses it again without taking the input.
        tick(button);
        if (!swiping) {
            EXPECT_EQ(take(), Log{"over"}) << "the held button is only over it";
            EXPECT_EQ(button->status, Status::HIGHLIGHT);
            release();
            tick(button);
            EXPECT_TRUE(take().empty()) << "no click";
        } else {
            EXPECT_EQ(take(), Log{"down"}) << "pressed again by the swipe rule";
            EXPECT_EQ(button->currentInput, nullptr);
            release();
            EXPECT_EQ(take(), Log{"up"});
            tick(button);
            EXPECT_TRUE(take().empty());
        }
        // These steps reset the button and the log for the next iteration.
        off();
        tick(button);
        tick(button);
        take();
    }
}

// The status machine runs once per camera, so a pointer over the button in both cameras gives two
// downs but only one click from the stage.
TEST_F(TypedButton, TwoCamerasRunTheStatusTwice) {
    auto second = orb::OrbCamera::make(0, 0, 640, 360);
    button->set_cameras(std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{OrbG::camera, second}));
    over();
    press();
    tick(button);
    EXPECT_EQ(take(), (Log{"down", "down"}));
    EXPECT_FALSE(button->get_justPressed()) << "the second press made it pressed";
    EXPECT_TRUE(button->get_pressed());
    release();
    EXPECT_EQ(take(), Log{"up"});

    // A camera placed where the pointer is not over the button adds nothing.
    second->set_y(200);
    // These steps reset the button and the log before the single-camera press.
    off();
    tick(button);
    tick(button);
    take();
    over();
    press();
    tick(button);
    EXPECT_EQ(take(), Log{"down"});
    EXPECT_TRUE(button->get_justPressed());
}

// The stage's mouseUp listener handles only the left button. A release of another listed button is
// found in the next update, which then runs onUp.
TEST_F(TypedButton, ARightButtonClickRunsUpInTheUpdate) {
    button->mouseButtons = {-1, -3, 7};  // 7 is no button and is skipped
    over();
    press(2);
    tick(button);
    EXPECT_EQ(take(), (Log{"over", "down"})) << "the left button, listed first, is only over it";
    release(2);
    EXPECT_TRUE(take().empty()) << "the stage's mouseUp is the left button's only";
    // The button stays PRESSED until an update sees the release.
    EXPECT_EQ(button->status, Status::PRESSED);
    tick(button);
    EXPECT_EQ(take(), Log{"up"});
    EXPECT_EQ(button->status, Status::HIGHLIGHT);
    EXPECT_EQ(button->currentInput, nullptr);

    // The middle button is not listed.
    press(1);
    tick(button);
    EXPECT_TRUE(take().empty());
}

// Touch 5 begins inside the button, and currentInput becomes that touch's entry in the touch list.
TEST_F(TypedButton, ATouchPressesAndItsReleaseClicksInTheUpdate) {
    off();
    touchBegin(5, 130, 105);
    tick(button);
    EXPECT_EQ(take(), Log{"down"});
    EXPECT_EQ(button->currentInput, touches->list.at(0));
    touchEnd(5, 130, 105);
    EXPECT_TRUE(take().empty()) << "touches reach the button only in its update";
    tick(button);
    EXPECT_EQ(take(), Log{"up"});
    EXPECT_EQ(button->status, Status::HIGHLIGHT);
    tick(button);
    tick(button);
    EXPECT_EQ(take(), Log{"out"}) << "the lifted touch has left the list";

    // A touch lifted off the button is no click.
    touchBegin(6, 130, 105);
    tick(button);
    stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_MOVE, 6, 500, 300, false, 1);
    tick(button);
    touchEnd(6, 500, 300);
    tick(button);
    EXPECT_EQ(take(), (Log{"down", "out"}));
}

// While invisible, the button's status and events stay frozen, but its input still ages in update.
TEST_F(TypedButton, AnInvisibleButtonIsFrozenButAgesItsInput) {
    over();
    press();
    tick(button);
    take();
    button->set_visible(false);
    off();
    tick(button);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(button->status, Status::PRESSED);
    EXPECT_FALSE(button->get_justPressed()) << "its own input aged";
    release();
    EXPECT_TRUE(take().empty()) << "the stage listener ignores an invisible button";

    // Nor an inactive one.
    button->set_visible(true);
    button->set_active(false);
    release();
    EXPECT_TRUE(take().empty());
    button->set_active(true);
    release();
    EXPECT_EQ(take(), Log{"up"});
}

// Destroying clears the events' callbacks, returns the offset points to the pool, and destroys the
// label.
TEST_F(TypedButton, DestroyReleasesEverything) {
    auto label = OrbSprite::make();
    button->set_label(label);
    auto offset = button->labelOffsets[2];
    auto up = button->onUp;
    up->callback = [] {};
    button->destroy();
    EXPECT_EQ(button->label, nullptr);
    EXPECT_EQ(button->_spriteLabel, nullptr);
    EXPECT_EQ(label->animation, nullptr) << "the label was destroyed";
    EXPECT_EQ(button->onUp, nullptr);
    EXPECT_EQ(button->onOut, nullptr);
    EXPECT_FALSE(up->callback);
    EXPECT_TRUE(button->labelOffsets.empty());
    EXPECT_TRUE(offset->_inPool);
    EXPECT_TRUE(button->labelAlphas.empty());
    EXPECT_EQ(button->input, nullptr);
    EXPECT_FALSE(button->get_pressed());
    // Unlike the other lists, these two are left untouched by destroy.
    EXPECT_EQ(button->statusAnimations.size(), 3u) << "left as it is";
    EXPECT_EQ(button->mouseButtons, std::vector<int>{-1});

    // Nothing reaches it any more: an update does nothing, and the stage
    // listener is gone (even with its flags and input put back, a release
    // leaves the status as it is).
    over();
    press();
    tick(button);
    button->update(1.0 / 60);
    EXPECT_TRUE(take().empty());
    // The flags, status and input are put back so that only the removed listener can explain why
    // the release changes nothing.
    button->exists = true;
    button->status = Status::PRESSED;
    button->input = orb::input::OrbInput<int>::make(0);
    release();
    EXPECT_EQ(button->status, Status::PRESSED);
    button->input = nullptr;
    button->destroy();  // twice is harmless
    button.reset();
}

// Dropping the last reference must not leave a listener that calls into the freed button; only the
// earlier down is logged.
TEST_F(TypedButton, ThrowingTheButtonAwayWithoutDestroyStopsItsListener) {
    over();
    press();
    tick(button);
    button.reset();  // the last reference
    release();       // must not reach the freed button
    EXPECT_EQ(take(), Log{"down"});
}

// A callback that destroys its own button stops the update at once.
TEST_F(TypedButton, DestroyedByItsOwnCallbackInTheUpdate) {
    using Event = std::shared_ptr<orb::ui::OrbButtonEvent> Button::*;
    // The member pointer chooses which event gets the self-destroying callback, and mouseButtons
    // decides whether the click comes from the update or the stage.
    struct Case {
        const char* name;
        Event event;
        std::vector<int> mouseButtons;
        std::function<void()> gesture;
    };
    const Case cases[] = {
        {"right-button click",
         &Button::onUp,
         {-3},
         [this] {
             over();
             press(2);
             tick(button);
             release(2);
             tick(button);
         }},
        {"touch click",
         &Button::onUp,
         {-1},
         [this] {
             off();
             touchBegin(1, 120, 110);
             tick(button);
             touchEnd(1, 120, 110);
             tick(button);
         }},
        {"press",
         &Button::onDown,
         {-1},
         [this] {
             over();
             press();
             tick(button);
         }},
        {"hover",
         &Button::onOver,
         {-1},
         [this] {
             over();
             tick(button);
         }},
        {"leaving",
         &Button::onOut,
         {-1},
         [this] {
             over();
             tick(button);
             off();
             tick(button);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh button for each case, since the previous one was destroyed.
        button = Button::make(100, 100);
        button->mouseButtons = c.mouseButtons;
        // Two cameras: the tests would otherwise go on into the second.
        button->set_cameras(std::make_shared<orb::OrbCameraList>(
            orb::OrbCameraList{OrbG::camera, orb::OrbCamera::make(0, 0, 640, 360)}));
        ((*button).*(c.event))->callback = [this] {
            log.push_back("destroyed");
            button->destroy();
        };
        c.gesture();
        EXPECT_EQ(take(), Log{"destroyed"});
        EXPECT_TRUE(button->destroyed());
        // Once destroyed, the button answers no release, pointer move or update.
        release();
        release(2);
        off();
        tick(button);
        EXPECT_TRUE(take().empty());
    }
}

// The status animation's frame callback may destroy the button as well.
TEST_F(TypedButton, DestroyedByItsAnimationsFrameCallback) {
    // The frame callback fires when "normal" starts in the first visible update. Destroying there
    // stops the update before lastStatus is recorded.
    int calls = 0;
    button->animation->callback = [this, &calls](const std::optional<std::string>& name, int, int) {
        ++calls;
        EXPECT_EQ(name, "normal");
        button->destroy();
    };
    off();
    tick(button);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(button->destroyed());
    EXPECT_EQ(button->lastStatus, -1) << "stopped before recording the status";
}

// A click that destroys another pressed button: that button's listener is
// skipped, and nothing runs on its cleared fields.
TEST_F(TypedButton, AClickThatDestroysAnotherPressedButton) {
    // A second button at the same place. tick(button, other) updates both, so each takes the
    // press.
    auto other = Button::make(100, 100);
    listen(other, "other ");
    button->onUp->callback = [&] {
        log.push_back("up");
        other->destroy();
        other.reset();
    };
    over();
    press();
    tick(button, other);
    EXPECT_EQ(take(), (Log{"down", "other down"}));
    // The release runs button's onUp first, which destroys other, so other's listener is skipped
    // and logs nothing.
    release();
    EXPECT_EQ(take(), Log{"up"});
}

// In the game's own loop: the state updates the button once per step, and
// the release reaches it between frames through the stage.
TEST_F(TypedButton, InTheGameLoop) {
    // Each step advances the clock by 17 ms before a stage frame, and the state added below
    // updates the button once per frame.
    now += 17;
    stage->frame();
    auto state = OrbG::get_state();
    ASSERT_NE(state, nullptr);
    state->add(button);
    int statusAtClick = -1;
    button->onUp->callback = [&] {
        log.push_back("up");
        statusAtClick = button->status;
    };
    over();
    now += 17;
    stage->frame();
    press();
    now += 17;
    stage->frame();
    EXPECT_EQ(take(), (Log{"over", "down"}));
    // The release between frames clicks at once, with the status already HIGHLIGHT.
    release();
    EXPECT_EQ(take(), Log{"up"});
    EXPECT_EQ(statusAtClick, Status::HIGHLIGHT);
    for (int i = 0; i < 3; ++i) {
        now += 17;
        stage->frame();
    }
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(button->status, Status::HIGHLIGHT);
    // Frame 1 is the highlight face.
    EXPECT_EQ(button->animation->frameIndex, 1);
    state->remove(button);
}

}  // namespace

/*
 * Drives one touch pointer. The manager's event handlers move it with setXY and change its input
 * state. Once per step, update ages that state: on the just-pressed step it stamps the press
 * position and tick, and on the just-released step it pushes a swipe from that press to the
 * current screen position into OrbG::swipes. The get_ queries read the same state and are all
 * false once destroy has dropped the input.
 */
#include "orb/input/touch/OrbTouch.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/OrbSwipe.h"
#include "orb/util/OrbDestroyUtil.h"

namespace orb::input::touch {

void OrbTouch::construct(int x_, int y_, int pointID, double pressure_) {
    justPressedTimeInTicks = -1;
    justPressedPosition = math::OrbPoint::get();
    flashPoint = stagekit::geom::Point(0, 0);
    OrbPointer::construct();
    input = OrbInput<int>::make(pointID);
    setXY(x_, y_);
    pressure = pressure_;
}

void OrbTouch::setXY(int x_, int y_) {
    flashPoint = stagekit::geom::Point(x_, y_);
    // Without a game object, the stage coordinates pass through unchanged.
    if (OrbG::game) flashPoint = OrbG::game->globalToLocal(flashPoint);
    setGlobalScreenPosition(flashPoint.x, flashPoint.y);
}

void OrbTouch::recycle(int x_, int y_, int pointID, double pressure_) {
    setXY(x_, y_);
    if (input) {
        input->ID = pointID;
        // Clears the previous contact's state, so the begin handler's press starts from a reset
        // input.
        input->reset();
    }
    pressure = pressure_;
}

void OrbTouch::update() {
    if (!input) return;
    input->update();
    if (input->current == OrbInputStatus::JUST_PRESSED) {
        // The start of the swipe that the release step will record.
        if (justPressedPosition) justPressedPosition->set(screenX, screenY);
        // Falls back to tick 0 when there is no game.
        justPressedTimeInTicks = OrbG::game ? OrbG::game->ticks : 0;
    } else if (input->current == OrbInputStatus::JUST_RELEASED) {
        // JUST_RELEASED lasts one update, so each lift gives one swipe; a touch that is reset
        // without passing through that status gives none.
        OrbG::swipes.push_back(
            OrbSwipe::make(input->ID, justPressedPosition, getScreenPosition(), justPressedTimeInTicks));
    }
}

void OrbTouch::destroy() {
    input = nullptr;
    justPressedPosition = util::OrbDestroyUtil::put(justPressedPosition);
}

bool OrbTouch::get_justReleased() const { return input && input->current == OrbInputStatus::JUST_RELEASED; }

bool OrbTouch::get_pressed() const {
    // The just-pressed step counts as pressed too.
    return input &&
           (input->current == OrbInputStatus::PRESSED || input->current == OrbInputStatus::JUST_PRESSED);
}

bool OrbTouch::get_justPressed() const { return input && input->current == OrbInputStatus::JUST_PRESSED; }

}  // namespace orb::input::touch

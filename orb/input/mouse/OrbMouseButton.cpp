/*
 * Tracks one mouse button's state from the stage's button events and records where and when it was
 * pressed, so its release can be turned into a swipe. update must run once per step: it first lets
 * the base advance the status, then reads that status to stamp the press or emit the swipe.
 */
#include "orb/input/mouse/OrbMouseButton.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/OrbSwipe.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/util/OrbDestroyUtil.h"

namespace orb::input::mouse {

void OrbMouseButton::construct(int ID_) {
    justPressedTimeInTicks = -1;
    justPressedPosition = math::OrbPoint::get();
    super::construct(ID_);
}

void OrbMouseButton::onDown(stagekit::events::Event&) {
    // Events are dropped while no mouse is registered or the mouse is disabled.
    if (OrbG::mouse && OrbG::mouse->enabled) press();
}

void OrbMouseButton::onUp(stagekit::events::Event&) { onUp(); }

void OrbMouseButton::onUp() {
    if (OrbG::mouse && OrbG::mouse->enabled) releaseFromEvent();
}

void OrbMouseButton::update() {
    super::update();
    if (!OrbG::mouse) return;
    if (current == OrbInputStatus::JUST_PRESSED) {
        if (justPressedPosition) justPressedPosition->set(OrbG::mouse->screenX, OrbG::mouse->screenY);
        // 0 when no game is registered.
        justPressedTimeInTicks = OrbG::game ? OrbG::game->ticks : 0;
    } else if (current == OrbInputStatus::JUST_RELEASED) {
        // The swipe runs from the press position to the current screen position and carries the
        // press time.
        OrbG::swipes.push_back(OrbSwipe::make(ID, justPressedPosition, OrbG::mouse->getScreenPosition(),
                                              justPressedTimeInTicks));
    }
}

void OrbMouseButton::destroy() { justPressedPosition = util::OrbDestroyUtil::put(justPressedPosition); }

std::shared_ptr<OrbMouseButton> OrbMouseButton::getByID(int id) {
    const auto& m = OrbG::mouse;
    if (!m) return nullptr;
    switch (id) {
        case LEFT:
            return m->_leftButton;
        case MIDDLE:
            return m->_middleButton;
        case RIGHT:
            return m->_rightButton;
        default:
            return nullptr;
    }
}

}  // namespace orb::input::mouse

/*
 * Checks the trigger against every touch that the engine's touch manager lists. state reads a
 * touch's current input status, and down decides whether that touch counts as held.
 */
#include "game/input/ActionInputDigitalTouch.h"

#include "orb/OrbG.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/touch/OrbTouchManager.h"

namespace game::input {

using orb::input::OrbInputStatus;
using orb::input::actions::OrbInputDevice;
using orb::input::touch::OrbTouch;
using TouchRef = std::shared_ptr<OrbTouch>;

void ActionInputDigitalTouch::construct(int trigger_) {
    OrbActionInputDigital::construct(OrbInputDevice::OTHER, -1, trigger_);
}

namespace {
int state(const TouchRef& touch) {
    // A null touch, or one without input, reads as released.
    return touch && touch->input ? touch->input->current : OrbInputStatus::RELEASED;
}
bool down(const TouchRef& touch) {
    const int s = state(touch);
    return s == OrbInputStatus::PRESSED || s == OrbInputStatus::JUST_PRESSED;
}
}  // namespace

bool ActionInputDigitalTouch::check(orb::input::actions::OrbAction&) {
    static const std::vector<TouchRef> none;
    // With no touch manager the empty list none is searched, so pressed and the two just states
    // are false and released is true.
    const auto& touches = orb::OrbG::touches ? orb::OrbG::touches->list : none;
    switch (trigger) {
        case OrbInputStatus::JUST_RELEASED:
            return containsMatch(touches,
                                 [](const TouchRef& t) { return state(t) == OrbInputStatus::JUST_RELEASED; });
        case OrbInputStatus::PRESSED:
            return containsMatch(touches, down);
        case OrbInputStatus::JUST_PRESSED:
            return containsMatch(touches,
                                 [](const TouchRef& t) { return state(t) == OrbInputStatus::JUST_PRESSED; });
        case OrbInputStatus::RELEASED:
            return !containsMatch(touches, down);
        // Any other trigger never fires.
        default:
            return false;
    }
}

}  // namespace game::input

#pragma once
// A digital action binding fed by the touch screen: it looks at every current
// touch of the engine's touch manager. With the trigger pressed it fires while
// any finger is down, with just pressed or just released while any finger is
// in that state, and with released while no finger is down (no touch at all
// included).
#include <memory>

#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInputDigital.h"

namespace game::input {

class ActionInputDigitalTouch : public orb::input::actions::OrbActionInputDigital {
    ORB_CLASS(ActionInputDigitalTouch, orb::input::actions::OrbActionInputDigital)

    void construct(int trigger);

    // The action is not looked at.
    bool check(orb::input::actions::OrbAction& action) override;

    // Whether the predicate holds for any element, stopping at the first.
    template <class List, class Predicate>
    static bool containsMatch(const List& list, Predicate predicate) {
        for (const auto& element : list)
            if (predicate(element)) return true;
        return false;
    }
};

}  // namespace game::input

/*
 * Groups one value list and two state lists for a gamepad. All three hold the same raw gamepad
 * pointer and compute their answers on demand.
 */
#pragma once
// gamepad.analog: the axis values and the two stick state lists.
#include <memory>

#include "orb/input/OrbInputStatus.h"
#include "orb/input/gamepad/lists/OrbGamepadAnalogStateList.h"
#include "orb/input/gamepad/lists/OrbGamepadAnalogValueList.h"

namespace orb::input::gamepad::lists {

class OrbGamepadAnalogList {
public:
    explicit OrbGamepadAnalogList(OrbGamepad* gamepad)
        : value(std::make_shared<OrbGamepadAnalogValueList>(gamepad)),
          justMoved(std::make_shared<OrbGamepadAnalogStateList>(OrbInputStatus::JUST_PRESSED, gamepad)),
          justReleased(std::make_shared<OrbGamepadAnalogStateList>(OrbInputStatus::JUST_RELEASED, gamepad)) {}

    std::shared_ptr<OrbGamepadAnalogValueList> value;
    std::shared_ptr<OrbGamepadAnalogStateList> justMoved;
    std::shared_ptr<OrbGamepadAnalogStateList> justReleased;
};

}  // namespace orb::input::gamepad::lists

#pragma once
// Raw ids of the Wii remote through a Mayflash adapter: its stick descriptors. The
// model's other raw ids are the constants of its mapping.
// The right stick's four direction ids (30 to 33) are ids of its own: no
// other raw id of this model uses them.
#include <memory>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"

namespace orb::input::gamepad::id {

class MayflashWiiRemoteID {
public:
    static const std::shared_ptr<const OrbGamepadAnalogStick> REMOTE_DPAD;
    static const std::shared_ptr<const OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static const std::shared_ptr<const OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};

}  // namespace orb::input::gamepad::id

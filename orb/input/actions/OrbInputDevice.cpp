/*
 * Names OrbInputType and OrbInputDevice values as text.
 */
#include "orb/input/actions/OrbInputDevice.h"

#include "orb/input/actions/OrbInputType.h"

namespace orb::input::actions {

std::string toString(OrbInputType type) {
    // Every value other than DIGITAL is named ANALOG.
    return type == OrbInputType::DIGITAL ? "OrbInputType.DIGITAL" : "OrbInputType.ANALOG";
}

std::string toString(OrbInputDevice device) {
    static const char* const names[] = {
        "UNKNOWN",          "MOUSE", "MOUSE_WHEEL", "KEYBOARD", "GAMEPAD", "STEAM_CONTROLLER",
        "IORBINPUT_OBJECT", "OTHER", "ANDROID",     "ALL",      "NONE"};
    // The table follows the enum's declaration order, so an index past its end is named UNKNOWN.
    const auto i = static_cast<unsigned>(device);
    return std::string("OrbInputDevice.") + (i < sizeof(names) / sizeof(names[0]) ? names[i] : "UNKNOWN");
}

}  // namespace orb::input::actions

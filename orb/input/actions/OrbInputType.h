#pragma once
// Whether an action or a binding is on/off (digital) or carries x and y
// values (analog).
#include <string>

namespace orb::input::actions {

enum class OrbInputType {
    DIGITAL,
    ANALOG,
};

// "OrbInputType." followed by the value's name.
std::string toString(OrbInputType type);

}  // namespace orb::input::actions

#pragma once
// What the action manager removes on a state switch.
#include <string>

namespace orb::input::actions {

enum class ResetPolicy {
    // Nothing.
    NONE,
    // Every set, each destroyed.
    ALL_SETS,
    // The default set, destroyed.
    DEFAULT_SET_ONLY,
};

// "ResetPolicy." followed by the value's name.
std::string toString(ResetPolicy policy);

}  // namespace orb::input::actions

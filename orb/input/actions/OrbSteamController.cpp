/*
 * Defines the steam controller's static state and names the reset policies as text.
 */
#include "orb/input/actions/OrbSteamController.h"

#include "orb/input/actions/ResetPolicy.h"

namespace orb::input::actions {

std::shared_ptr<std::vector<int>> OrbSteamController::controllers;
OrbSteamController::Hook OrbSteamController::onControllerConnect;
OrbSteamController::Hook OrbSteamController::onOriginUpdate;

// This replaces the list object, so a controllers pointer taken earlier still refers to the old
// list.
void OrbSteamController::init() { controllers = std::make_shared<std::vector<int>>(); }

std::string toString(ResetPolicy policy) {
    switch (policy) {
        case ResetPolicy::NONE:
            return "ResetPolicy.NONE";
        case ResetPolicy::ALL_SETS:
            return "ResetPolicy.ALL_SETS";
        case ResetPolicy::DEFAULT_SET_ONLY:
            return "ResetPolicy.DEFAULT_SET_ONLY";
    }
    // A value outside the three named policies is named NONE.
    return "ResetPolicy.NONE";
}

}  // namespace orb::input::actions

#pragma once
// Steam controllers are not supported: this keeps the hooks the action
// manager installs, an always empty controller list and no active handle.
#include <memory>
#include <vector>

#include "runtime/Func.h"

namespace orb::input::actions {

// A steam controller's description; nothing makes one.
class OrbSteamControllerMetadata {};

class OrbSteamController {
public:
    OrbSteamController() = delete;

    using Hook = runtime::Func<void()>;

    // Makes the controller list a new empty list.
    static void init();
    // -1: no steam controller has an input held.
    static int getFirstActiveHandle() { return -1; }

    // The connected controllers' handles; always empty.
    static std::shared_ptr<std::vector<int>> controllers;
    // Nothing calls these hooks here.
    static Hook onControllerConnect;
    static Hook onOriginUpdate;
};

}  // namespace orb::input::actions

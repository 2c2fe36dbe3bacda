#pragma once
// Groups actions into named sets and keeps, per kind of device, which set is
// active; registered with the input front end, it updates the actions of the
// active sets once per step, after the device managers. The first action
// added creates the set "default", active for the mouse, the keyboard and
// every gamepad. It passes gamepad connections and disconnections on as its
// own signals (a disconnection only when a set active for that gamepad is
// selected), and on a state switch removes sets by its reset policy.
//
// destroy() destroys the sets and the register and lets go of every
// subscription made at construction; a destroyed manager ignores signals.
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/IOrbInputManager.h"
#include "orb/input/actions/ActionSetRegister.h"
#include "orb/input/actions/OrbAction.h"
#include "orb/input/actions/OrbActionSet.h"
#include "orb/input/actions/OrbInputDevice.h"
#include "orb/input/actions/ResetPolicy.h"
#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignal1.h"
#include "orb/util/OrbSignal3.h"

namespace orb::input::gamepad {
class OrbGamepad;
}

namespace orb::input::actions {

class OrbActionManager : public IOrbInputManager {
    ORB_CLASS(OrbActionManager, void)

    using Sets = std::vector<std::shared_ptr<OrbActionSet>>;
    using DeviceSignal = util::OrbSignal3<OrbInputDevice, int, std::string>;
    // Carries the set whose actions changed; nothing dispatches it here.
    using ChangeSignal = util::OrbSignal1<std::shared_ptr<OrbActionSet>>;
    using Actions = std::vector<std::shared_ptr<OrbAction>>;

    // Subscribes to the gamepads' connection signals and the pre-state-switch signal.
    void construct();
    ~OrbActionManager() override;

    bool addAction(const std::shared_ptr<OrbAction>& action, int setIndex = 0);
    bool addActions(const Actions& actions, int setIndex = 0);
    // The new index, or -1 when the set is already listed (or null).
    int addSet(const std::shared_ptr<OrbActionSet>& set);
    // The register keeps its numbers: sets behind the removed one move down.
    bool removeSet(const std::shared_ptr<OrbActionSet>& set, bool destroy = true);
    std::shared_ptr<OrbActionSet> getSet(int index) const;
    void activateSet(int setIndex, OrbInputDevice device, int deviceID);
    std::shared_ptr<OrbActionSet> getSetActivatedForDevice(OrbInputDevice device,
                                                           int deviceID = DEVICE_ID_ALL) const;
    void onChange();

    void update() override;
    void reset() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override;

    void onStateSwitched();
    void onDeviceConnected(std::shared_ptr<gamepad::OrbGamepad> gamepad);
    void onDeviceDisconnected(std::shared_ptr<gamepad::OrbGamepad> gamepad);
    void updateSteamControllers() {}
    void updateSteamOrigins() {}

    // A set's position is its index; null after destroy().
    std::shared_ptr<Sets> sets;
    // Activation per device ("register" in the engine's terms); null after destroy().
    std::shared_ptr<ActionSetRegister> register_;
    std::shared_ptr<OrbActionSet> defaultSet;
    std::shared_ptr<DeviceSignal> deviceDisconnected;
    std::shared_ptr<DeviceSignal> deviceConnected;
    std::shared_ptr<ChangeSignal> inputsChanged;
    ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

private:
    void unsubscribe();
    int indexOfSet(const std::shared_ptr<OrbActionSet>& set) const;

    bool _destroyed = false;
    // The signals subscribed to at construction.
    std::weak_ptr<util::OrbSignal1<std::shared_ptr<gamepad::OrbGamepad>>> _connectedSignal;
    std::weak_ptr<util::OrbSignal1<std::shared_ptr<gamepad::OrbGamepad>>> _disconnectedSignal;
    std::weak_ptr<util::OrbSignal0> _preStateSwitch;
};

}  // namespace orb::input::actions

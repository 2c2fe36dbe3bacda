/*
 * Implements the action manager. construct subscribes to the gamepad connection signals, the steam
 * hooks and the pre-state-switch signal, and unsubscribe undoes each of these. Sets live in a
 * shared vector whose positions are the indexes the register stores, and changes to that vector
 * are followed by markActiveSets so each set's active flag follows the register. update hands the
 * sets to the register each step. destroy tears down the sets and the register and marks the
 * manager so that it refuses new sets and actions and ignores signals.
 */
#include "orb/input/actions/OrbActionManager.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/input/actions/OrbSteamController.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"

namespace orb::input::actions {

using gamepad::OrbGamepad;
using gamepad::OrbGamepadModel;
using GamepadListener = gamepad::OrbGamepadManager::GamepadSignal::Listener;
using SwitchListener = util::OrbSignal0::Listener;
using util::OrbDestroyUtil;

namespace {
// A model's name in lower case, as the connection signals carry it.
std::string modelName(OrbGamepadModel model) {
    switch (model) {
        case OrbGamepadModel::LOGITECH:
            return "logitech";
        case OrbGamepadModel::OUYA:
            return "ouya";
        case OrbGamepadModel::PS4:
            return "ps4";
        case OrbGamepadModel::PSVITA:
            return "psvita";
        case OrbGamepadModel::XINPUT:
            return "xinput";
        case OrbGamepadModel::MAYFLASH_WII_REMOTE:
            return "mayflash_wii_remote";
        case OrbGamepadModel::WII_REMOTE:
            return "wii_remote";
        case OrbGamepadModel::MFI:
            return "mfi";
        case OrbGamepadModel::SWITCH_PRO:
            return "switch_pro";
        case OrbGamepadModel::SWITCH_JOYCON_LEFT:
            return "switch_joycon_left";
        case OrbGamepadModel::SWITCH_JOYCON_RIGHT:
            return "switch_joycon_right";
        case OrbGamepadModel::UNKNOWN:
            return "unknown";
    }
    // A value outside the listed models is named with an empty string.
    return "";
}
}  // namespace

void OrbActionManager::construct() {
    resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;
    defaultSet = nullptr;
    sets = std::make_shared<Sets>();
    // The register exists before any set is added, because addSet and addAction call it without a
    // null check.
    register_ = ActionSetRegister::make();
    deviceConnected = DeviceSignal::make();
    deviceDisconnected = DeviceSignal::make();
    inputsChanged = ChangeSignal::make();
    if (OrbG::gamepads) {
        // The signals are held weakly, so unsubscribe removes its listeners only from signals that
        // still exist.
        _connectedSignal = OrbG::gamepads->deviceConnected;
        _disconnectedSignal = OrbG::gamepads->deviceDisconnected;
        if (auto s = _connectedSignal.lock())
            s->add(GamepadListener(this, &OrbActionManager::onDeviceConnected));
        if (auto s = _disconnectedSignal.lock())
            s->add(GamepadListener(this, &OrbActionManager::onDeviceDisconnected));
    }
    // These hooks are static, so a later manager's construct overwrites them; unsubscribe clears
    // them only while they still point at this manager.
    OrbSteamController::onControllerConnect =
        OrbSteamController::Hook(this, &OrbActionManager::updateSteamControllers);
    OrbSteamController::onOriginUpdate =
        OrbSteamController::Hook(this, &OrbActionManager::updateSteamOrigins);
    if (OrbG::signals) {
        _preStateSwitch = OrbG::signals->preStateSwitch;
        if (auto s = _preStateSwitch.lock()) s->add(SwitchListener(this, &OrbActionManager::onStateSwitched));
    }
}

// The destructor drops the same subscriptions as destroy(); running unsubscribe a second time
// finds the weak pointers already reset.
OrbActionManager::~OrbActionManager() { unsubscribe(); }

void OrbActionManager::unsubscribe() {
    if (auto s = _connectedSignal.lock())
        s->remove(GamepadListener(this, &OrbActionManager::onDeviceConnected));
    if (auto s = _disconnectedSignal.lock())
        s->remove(GamepadListener(this, &OrbActionManager::onDeviceDisconnected));
    if (auto s = _preStateSwitch.lock()) s->remove(SwitchListener(this, &OrbActionManager::onStateSwitched));
    _connectedSignal.reset();
    _disconnectedSignal.reset();
    _preStateSwitch.reset();
    // The steam hooks go only while they are still this manager's.
    if (OrbSteamController::onControllerConnect ==
        OrbSteamController::Hook(this, &OrbActionManager::updateSteamControllers))
        OrbSteamController::onControllerConnect = nullptr;
    if (OrbSteamController::onOriginUpdate ==
        OrbSteamController::Hook(this, &OrbActionManager::updateSteamOrigins))
        OrbSteamController::onOriginUpdate = nullptr;
}

// Sets are compared by pointer. The result is -1 for a null set, a missing list or a set that is
// not listed.
int OrbActionManager::indexOfSet(const std::shared_ptr<OrbActionSet>& set) const {
    if (!sets || !set) return -1;
    const auto it = std::find(sets->begin(), sets->end(), set);
    return it == sets->end() ? -1 : static_cast<int>(it - sets->begin());
}

bool OrbActionManager::addAction(const std::shared_ptr<OrbAction>& action, int setIndex) {
    if (_destroyed) return false;
    if (!sets) sets = std::make_shared<Sets>();
    // Whenever the list is empty, the default set is created at index 0 and activated for every
    // device (ALL with DEVICE_ID_ALL) before the action is placed. As a result, addAction(a) with
    // the default index 0 lands in "default".
    if (sets->empty()) {
        defaultSet = OrbActionSet::make("default");
        const int index = addSet(defaultSet);
        register_->activate(index, OrbInputDevice::ALL, DEVICE_ID_ALL);
        register_->markActiveSets(sets.get());
    }
    bool result = false;
    // An out-of-range setIndex adds nothing and returns false. For example, with one set, setIndex
    // 1 fails.
    if (setIndex >= 0 && setIndex < static_cast<int>(sets->size()))
        result = (*sets)[static_cast<std::size_t>(setIndex)]->add(action);
    register_->markActiveSets(sets.get());
    return result;
}

// Every action is tried, even after a failure. The result is true only when each add succeeds, so
// an empty list gives true.
bool OrbActionManager::addActions(const Actions& actions, int setIndex) {
    bool all = true;
    for (const auto& a : actions)
        if (!addAction(a, setIndex)) all = false;
    return all;
}

int OrbActionManager::addSet(const std::shared_ptr<OrbActionSet>& set) {
    if (_destroyed || !set) return -1;
    if (!sets) sets = std::make_shared<Sets>();
    // A set that is already listed is refused rather than listed twice; a new set takes the last
    // position.
    if (indexOfSet(set) >= 0) return -1;
    sets->push_back(set);
    register_->markActiveSets(sets.get());
    return static_cast<int>(sets->size()) - 1;
}

bool OrbActionManager::removeSet(const std::shared_ptr<OrbActionSet>& set, bool destroy) {
    const int i = indexOfSet(set);
    if (i < 0) return false;
    // For example, removing a from [a, b, c] leaves b at 0 and c at 1, and a register entry of 1
    // now selects c.
    sets->erase(sets->begin() + i);
    // The set is destroyed only after it is out of the list.
    if (destroy) OrbDestroyUtil::destroy(set);
    if (register_) register_->markActiveSets(sets.get());
    return true;
}

std::shared_ptr<OrbActionSet> OrbActionManager::getSet(int index) const {
    if (!sets || index < 0 || index >= static_cast<int>(sets->size())) return nullptr;
    return (*sets)[static_cast<std::size_t>(index)];
}

void OrbActionManager::activateSet(int setIndex, OrbInputDevice device, int deviceID) {
    if (!register_) return;
    register_->activate(setIndex, device, deviceID);
    register_->markActiveSets(sets.get());
}

std::shared_ptr<OrbActionSet> OrbActionManager::getSetActivatedForDevice(OrbInputDevice device,
                                                                         int deviceID) const {
    if (!register_) return nullptr;
    const auto& r = *register_;
    // Reads a register entry by slot. A missing list, or a slot outside it, gives -1, which getSet
    // turns into null.
    auto entry = [](const std::shared_ptr<ActionSetRegister::Entries>& entries, int i) {
        if (!entries || i < 0 || i >= static_cast<int>(entries->size())) return -1;
        return (*entries)[static_cast<std::size_t>(i)];
    };
    int index = -1;
    switch (device) {
        case OrbInputDevice::MOUSE:
            index = r.mouseSet;
            break;
        case OrbInputDevice::KEYBOARD:
            index = r.keyboardSet;
            break;
        case OrbInputDevice::GAMEPAD:
            if (deviceID == DEVICE_ID_NONE) {
                index = -1;
            } else if (deviceID == DEVICE_ID_FIRST_ACTIVE) {
                // This looks up the entry of the gamepad that currently has a held control. With
                // no gamepad manager, or no such gamepad, the slot is -1 and no set is found.
                index = entry(r.gamepadSets, OrbG::gamepads ? OrbG::gamepads->getFirstActiveGamepadID() : -1);
            } else if (deviceID == DEVICE_ID_ALL) {
                index = r.gamepadAllSet;
            } else {
                // A set activated for all gamepads wins over the gamepad's own entry. For example,
                // with gamepadAllSet -1, gamepadSets [2, 0] and deviceID 1, set 0 is chosen.
                index = r.gamepadAllSet != -1 ? r.gamepadAllSet : entry(r.gamepadSets, deviceID);
            }
            break;
        case OrbInputDevice::STEAM_CONTROLLER:
            if (deviceID == DEVICE_ID_NONE) {
                index = -1;
            } else if (deviceID == DEVICE_ID_ALL) {
                index = r.steamControllerAllSet;
            } else {
                // DEVICE_ID_FIRST_ACTIVE gets no special case for steam controllers. It reaches
                // this lookup, where slot -2 gives -1 unless a set is active for all controllers.
                index = r.steamControllerAllSet != -1 ? r.steamControllerAllSet
                                                      : entry(r.steamControllerSets, deviceID);
            }
            break;
        case OrbInputDevice::ALL:
            // Only DEVICE_ID_ALL answers for ALL, and it answers with the all-gamepads entry; the
            // mouse and keyboard entries are not consulted.
            index = deviceID == DEVICE_ID_ALL ? r.gamepadAllSet : -1;
            break;
        default:
            break;
    }
    return getSet(index);
}

void OrbActionManager::onChange() {
    if (register_) register_->markActiveSets(sets.get());
}

void OrbActionManager::update() {
    // Held here: an action's callback may destroy the manager.
    auto r = register_;
    auto s = sets;
    // After destroy() the register is null, so update does nothing.
    if (r) r->update(s.get());
}

void OrbActionManager::destroy() {
    // The flag is set before the teardown, so a signal or an add that arrives while the sets are
    // being destroyed is refused.
    _destroyed = true;
    unsubscribe();
    if (sets) OrbDestroyUtil::destroyArray(*sets);
    sets = nullptr;
    register_ = OrbDestroyUtil::destroy(register_);
    defaultSet = nullptr;
}

void OrbActionManager::onStateSwitched() {
    if (_destroyed || !sets || !register_) return;
    switch (resetOnStateSwitch) {
        // NONE also keeps defaultSet, because it returns before the clearing below.
        case ResetPolicy::NONE:
            return;
        case ResetPolicy::ALL_SETS:
            // The list is re-read every round instead of being iterated, since it may change while
            // a set is destroyed; the register is re-marked after each removal.
            while (sets && !sets->empty()) {
                auto first = sets->front();
                sets->erase(sets->begin());
                OrbDestroyUtil::destroy(first);
                if (register_) register_->markActiveSets(sets.get());
            }
            break;
        case ResetPolicy::DEFAULT_SET_ONLY:
            // If the default set is already gone, this does nothing. Afterwards a default set is
            // created again only when an addAction finds the list empty.
            if (defaultSet) removeSet(defaultSet, true);
            break;
    }
    defaultSet = nullptr;
}

void OrbActionManager::onDeviceConnected(std::shared_ptr<OrbGamepad> gamepad) {
    if (_destroyed || !gamepad) return;
    // Every gamepad connection is passed on, whatever set is active, with the model as a
    // lower-case name.
    deviceConnected->dispatch(OrbInputDevice::GAMEPAD, gamepad->id, modelName(gamepad->model));
}

void OrbActionManager::onDeviceDisconnected(std::shared_ptr<OrbGamepad> gamepad) {
    if (_destroyed || !gamepad || !register_) return;
    // A disconnection is passed on only when a set is selected for that gamepad (an all-gamepads
    // set counts) and that set is active. With no set activated for gamepads, nothing is
    // dispatched.
    auto set = getSetActivatedForDevice(OrbInputDevice::GAMEPAD, gamepad->id);
    if (set && set->active)
        deviceDisconnected->dispatch(OrbInputDevice::GAMEPAD, gamepad->id, modelName(gamepad->model));
}

}  // namespace orb::input::actions

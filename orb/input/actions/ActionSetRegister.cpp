/*
 * Keeps, per device, which action set is selected, and turns those selections into each set's
 * active flag. setActivate writes the selections: one index each for mouse and keyboard, and for
 * gamepads and steam controllers either an all-devices index or per-device arrays indexed by id or
 * handle. markActiveSets clears every set's flag and lets syncDevice mark the selected ones, and
 * update runs each set. The arrays are made in construct and dropped in destroy, and every helper
 * here does nothing when given a null array.
 */
#include "orb/input/actions/ActionSetRegister.h"

#include "orb/OrbG.h"
#include "orb/input/actions/OrbActionSet.h"
#include "orb/input/actions/OrbSteamController.h"
#include "orb/input/gamepad/OrbGamepadManager.h"

namespace orb::input::actions {

namespace {
// -1 without a gamepad manager; setEntry then writes nothing, since the index is negative.
int firstActiveGamepadID() { return OrbG::gamepads ? OrbG::gamepads->getFirstActiveGamepadID() : -1; }

// A set index of -1 matches every entry, so the whole array reads no set.
void clearAll(ActionSetRegister::Entries* array) { ActionSetRegister::clearSetFromArray(-1, array); }

// The set at index, marked active, when the index is in range.
void markAt(ActionSetRegister::Sets* sets, int index) {
    // Out-of-range and -1 indexes are skipped, so a device that selects nothing marks nothing.
    if (!sets || index < 0 || index >= static_cast<int>(sets->size())) return;
    if (auto s = (*sets)[static_cast<std::size_t>(index)]) s->active = true;
}
}  // namespace

// Starts with no device selecting any set and with empty per-device arrays.
void ActionSetRegister::construct() {
    mouseSet = -1;
    keyboardSet = -1;
    gamepadAllSet = -1;
    steamControllerAllSet = -1;
    OrbSteamController::init();
    gamepadSets = std::make_shared<Entries>();
    steamControllerSets = std::make_shared<Entries>();
}

void ActionSetRegister::setEntry(Entries* array, int index, int value) {
    if (!array || index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    // The gap reads "no set", not set 0.
    if (i >= array->size()) array->resize(i + 1, -1);
    (*array)[i] = value;
}

void ActionSetRegister::clearSetFromArray(int setIndex, Entries* array) {
    if (!array) return;
    for (auto& e : *array)
        if (setIndex == -1 || e == setIndex) e = -1;
}

void ActionSetRegister::activate(int setIndex, OrbInputDevice device, int deviceID) {
    setActivate(setIndex, device, deviceID, true);
}

void ActionSetRegister::setActivate(int setIndex, OrbInputDevice device, int deviceID, bool activation) {
    // Deactivating writes -1 instead of the set index, so a mouse or keyboard slot is cleared even
    // when it held another set.
    const int value = activation ? setIndex : -1;
    switch (device) {
        case OrbInputDevice::MOUSE:
            mouseSet = value;
            break;
        case OrbInputDevice::KEYBOARD:
            keyboardSet = value;
            break;
        case OrbInputDevice::GAMEPAD:
            // DEVICE_ID_NONE clears only the entries equal to setIndex, whatever activation is,
            // and leaves gamepadAllSet as it is.
            if (deviceID == DEVICE_ID_NONE) {
                clearSetFromArray(setIndex, gamepadSets.get());
            } else if (deviceID == DEVICE_ID_FIRST_ACTIVE) {
                // Example: with first active gamepad 2 and set 4, the array [-1] grows to [-1, -1,
                // 4]; with no gamepad the id is -1 and nothing is written.
                setEntry(gamepadSets.get(), firstActiveGamepadID(), value);
            } else if (deviceID == DEVICE_ID_ALL) {
                // The per-gamepad entries are wiped, so once the all-gamepads index is cleared, no
                // old entry is marked again.
                clearAll(gamepadSets.get());
                gamepadAllSet = value;
            } else {
                setEntry(gamepadSets.get(), deviceID, value);
            }
            break;
        case OrbInputDevice::STEAM_CONTROLLER:
            if (deviceID == DEVICE_ID_NONE) {
                clearSetFromArray(setIndex, steamControllerSets.get());
            } else if (deviceID == DEVICE_ID_FIRST_ACTIVE) {
                setEntry(steamControllerSets.get(), OrbSteamController::getFirstActiveHandle(), value);
            } else if (deviceID == DEVICE_ID_ALL) {
                steamControllerAllSet = value;
                clearAll(steamControllerSets.get());
            } else {
                setEntry(steamControllerSets.get(), deviceID, value);
            }
            break;
        // ALL covers mouse, keyboard and gamepads; steam-controller selections are left untouched.
        case OrbInputDevice::ALL:
            setActivate(setIndex, OrbInputDevice::MOUSE, deviceID, activation);
            setActivate(setIndex, OrbInputDevice::KEYBOARD, deviceID, activation);
            setActivate(setIndex, OrbInputDevice::GAMEPAD, deviceID, activation);
            break;
        case OrbInputDevice::NONE:
            // NONE goes through ALL with activation false, writing -1 for mouse, keyboard and
            // gamepads.
            setActivate(setIndex, OrbInputDevice::ALL, deviceID, false);
            break;
        default:
            break;
    }
}

// Flags are cleared first, so a set that no device still selects ends inactive.
void ActionSetRegister::markActiveSets(Sets* sets) {
    if (!sets) return;
    for (auto& s : *sets)
        if (s) s->active = false;
    syncDevice(OrbInputDevice::MOUSE, sets);
    syncDevice(OrbInputDevice::KEYBOARD, sets);
    syncDevice(OrbInputDevice::GAMEPAD, sets);
    syncDevice(OrbInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::syncDevice(OrbInputDevice device, Sets* sets) {
    if (!sets) return;
    const int count = static_cast<int>(sets->size());
    auto inRange = [count](int i) { return i >= 0 && i < count; };
    auto perDevice = [&](int allSet, const std::shared_ptr<Entries>& entries) {
        // An all-devices index in range overrides the per-device entries; when it is out of range,
        // each entry is marked instead.
        if (inRange(allSet)) {
            markAt(sets, allSet);
        } else if (entries) {
            for (int e : *entries) markAt(sets, e);
        }
    };
    switch (device) {
        case OrbInputDevice::MOUSE:
            markAt(sets, mouseSet);
            break;
        case OrbInputDevice::KEYBOARD:
            markAt(sets, keyboardSet);
            break;
        case OrbInputDevice::GAMEPAD:
            perDevice(gamepadAllSet, gamepadSets);
            break;
        case OrbInputDevice::STEAM_CONTROLLER:
            perDevice(steamControllerAllSet, steamControllerSets);
            break;
        default:
            break;
    }
}

void ActionSetRegister::update(Sets* sets) {
    if (!sets) return;
    // A set's actions may change the list: walk by index, holding each set.
    for (std::size_t i = 0; i < sets->size(); ++i)
        if (auto s = (*sets)[i]) s->update();
}

// The four index fields keep their values.
void ActionSetRegister::destroy() {
    gamepadSets = nullptr;
    steamControllerSets = nullptr;
}

}  // namespace orb::input::actions

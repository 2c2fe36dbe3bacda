#pragma once
// Which action set is active for which device, as indexes into the action
// manager's sets (-1: none). The indexes are never renumbered when a set is
// removed. When the all-gamepads entry names a set, the per-gamepad entries
// are ignored. Entries written past the end of a per-device array lengthen
// it, and the gap reads -1 (no set); a negative index writes nothing.
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/actions/OrbInputDevice.h"
#include "orb/util/IOrbDestroyable.h"

namespace orb::input::actions {

class OrbActionSet;

class ActionSetRegister : public util::IOrbDestroyable {
    ORB_CLASS(ActionSetRegister, void)

    using Sets = std::vector<std::shared_ptr<OrbActionSet>>;
    using Entries = std::vector<int>;

    void construct();

    void activate(int setIndex, OrbInputDevice device, int deviceID = DEVICE_ID_FIRST_ACTIVE);
    void setActivate(int setIndex, OrbInputDevice device, int deviceID = DEVICE_ID_FIRST_ACTIVE,
                     bool activation = true);
    // Every entry equal to setIndex becomes -1; with -1, every entry does.
    static void clearSetFromArray(int setIndex, Entries* array);
    // All sets inactive, then active again where a device selects them.
    void markActiveSets(Sets* sets);
    void syncDevice(OrbInputDevice device, Sets* sets);
    void update(Sets* sets);
    void updateSteamInputs(Sets*) {}
    // Drops both per-device arrays.
    void destroy() override;

    int mouseSet = -1;
    int keyboardSet = -1;
    int gamepadAllSet = -1;
    int steamControllerAllSet = -1;
    // Indexed by gamepad id; null after destroy().
    std::shared_ptr<Entries> gamepadSets;
    // Indexed by steam-controller handle; null after destroy().
    std::shared_ptr<Entries> steamControllerSets;

    // Writes one entry, lengthening the array with -1 as needed.
    static void setEntry(Entries* array, int index, int value);
};

}  // namespace orb::input::actions

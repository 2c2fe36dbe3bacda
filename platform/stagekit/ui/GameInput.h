#pragma once
// The game-input device list and its "deviceAdded" / "deviceRemoved" events.
//
// Devices keep their slot for as long as they are connected: when one goes
// away its slot reads null (numDevices still counts it) until a new device
// takes the first free slot. "deviceRemoved" carries the same device object
// that "deviceAdded" gave, and the slot is freed after that event.
#include <memory>
#include <string>
#include <vector>

#include "stagekit/events/EventDispatcher.h"
#include "stagekit/ui/GameInputDevice.h"

namespace stagekit::ui {

class GameInput : public events::EventDispatcher {
public:
    static std::shared_ptr<GameInput> create();
    ~GameInput() override;

    static int get_numDevices();
    // The device in a slot; null for an empty slot or an index out of range.
    static std::shared_ptr<GameInputDevice> getDeviceAt(int index);
    static bool get_isSupported() { return true; }

    // Back-end side: a device joined a slot, left it, or moved a control.
    static void deviceAdded(int slot, const std::string& name, const std::string& id);
    static void deviceRemoved(int slot);
    static void controlChanged(int slot, int raw, double value);
    // Forgets every device (tests, shutdown).
    static void reset();
};

}  // namespace stagekit::ui

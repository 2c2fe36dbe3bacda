/*
 * Keeps two process-wide lists: the device in each slot, and weak references to every GameInput
 * object. The back end reports devices joining, leaving and moving controls through the static
 * entry points. Each join or leave is announced as an event to every GameInput still alive.
 * Control changes are only written into the device's controls, to be read when polled.
 */
#include "stagekit/ui/GameInput.h"

#include <algorithm>

#include "stagekit/events/GameInputEvent.h"

namespace stagekit::ui {

namespace {
// Allocated once and never freed, so the list outlives other static objects' destructors. Indexed
// by slot, so it may hold nulls.
std::vector<std::shared_ptr<GameInputDevice>>& slots() {
    static auto* s = new std::vector<std::shared_ptr<GameInputDevice>>();
    return *s;
}
// Every live GameInput object, to which device events are sent.
std::vector<std::weak_ptr<GameInput>>& inputs() {
    static auto* i = new std::vector<std::weak_ptr<GameInput>>();
    return *i;
}

// Copies the live objects into strong references before dispatching. This keeps each one alive
// during its event and lets a listener create or destroy GameInput objects without changing the
// list being walked.
void announce(const char* type, const std::shared_ptr<GameInputDevice>& device) {
    std::vector<std::shared_ptr<GameInput>> live;
    for (auto& w : inputs())
        if (auto g = w.lock()) live.push_back(g);
    for (auto& g : live) {
        events::GameInputEvent e(type, device);
        g->dispatchEvent(e);
    }
}
}  // namespace

GameInputDevice::GameInputDevice(std::string deviceName, std::string deviceId)
    : name(std::move(deviceName)), id(std::move(deviceId)) {
    // Control i gets ids[i]. The first four (sticks) range from -1 to 1, the rest from 0 to 1.
    static const char* ids[STANDARD_CONTROLS] = {
        "AXIS_0",    "AXIS_1",    "AXIS_2",    "AXIS_3",    "AXIS_4",    "AXIS_5",    "BUTTON_6",
        "BUTTON_7",  "BUTTON_8",  "BUTTON_9",  "BUTTON_10", "BUTTON_11", "BUTTON_12", "BUTTON_13",
        "BUTTON_14", "BUTTON_15", "BUTTON_16", "BUTTON_17", "BUTTON_18", "BUTTON_19", "BUTTON_20"};
    for (int i = 0; i < STANDARD_CONTROLS; ++i) {
        double min = i < 4 ? -1 : 0;
        controls_.push_back(std::make_shared<GameInputControl>(this, ids[i], min, 1));
    }
}

std::shared_ptr<GameInputControl> GameInputDevice::getControlAt(int i) const {
    if (i < 0 || i >= static_cast<int>(controls_.size())) return nullptr;
    return controls_[static_cast<std::size_t>(i)];
}

// Raw numbers from 21 up map through extraRaw_: the k-th entry there is controls_[21 + k]. For
// example, raw 25 pressed first becomes control 21, "BUTTON_25". A raw 26 pressed next becomes
// control 22.
void GameInputDevice::setRawControl(int raw, double value) {
    if (raw < 0) return;
    if (raw < STANDARD_CONTROLS) {
        controls_[static_cast<std::size_t>(raw)]->value = value;
        return;
    }
    auto it = std::find(extraRaw_.begin(), extraRaw_.end(), raw);
    if (it == extraRaw_.end()) {
        // An unknown extra button reporting 0 (a release) gets no control.
        if (value == 0) return;  // appended on the first press only
        extraRaw_.push_back(raw);
        controls_.push_back(std::make_shared<GameInputControl>(this, "BUTTON_" + std::to_string(raw), 0, 1));
        controls_.back()->value = value;
        return;
    }
    controls_[STANDARD_CONTROLS + static_cast<std::size_t>(it - extraRaw_.begin())]->value = value;
}

std::shared_ptr<GameInput> GameInput::create() {
    auto g = std::make_shared<GameInput>();
    inputs().push_back(g);
    return g;
}

// During destruction this object's own weak reference has already expired, so this also drops it
// along with any other dead entries.
GameInput::~GameInput() {
    auto& list = inputs();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::weak_ptr<GameInput>& w) { return w.expired(); }),
               list.end());
}

int GameInput::get_numDevices() { return static_cast<int>(slots().size()); }

std::shared_ptr<GameInputDevice> GameInput::getDeviceAt(int index) {
    auto& s = slots();
    if (index < 0 || index >= static_cast<int>(s.size())) return nullptr;
    return s[static_cast<std::size_t>(index)];
}

void GameInput::deviceAdded(int slot, const std::string& name, const std::string& id) {
    if (slot < 0) return;
    auto& s = slots();
    // Growing the list fills the skipped slots with null.
    if (slot >= static_cast<int>(s.size())) s.resize(static_cast<std::size_t>(slot) + 1);
    auto device = std::make_shared<GameInputDevice>(name, id);
    // A device already in the slot is replaced without a "deviceRemoved" event.
    s[static_cast<std::size_t>(slot)] = device;
    announce(events::GameInputEvent::DEVICE_ADDED, device);
}

void GameInput::deviceRemoved(int slot) {
    auto device = getDeviceAt(slot);
    if (!device) return;
    // Announced before the slot is cleared, so listeners can still find the device through
    // getDeviceAt.
    announce(events::GameInputEvent::DEVICE_REMOVED, device);
    auto& s = slots();
    s[static_cast<std::size_t>(slot)] = nullptr;
}

void GameInput::controlChanged(int slot, int raw, double value) {
    if (auto device = getDeviceAt(slot)) device->setRawControl(raw, value);
}

// Listeners get no "deviceRemoved" event for the forgotten devices.
void GameInput::reset() { slots().clear(); }

}  // namespace stagekit::ui

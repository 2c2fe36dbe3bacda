/*
 * Keeps one gamepad per platform game-input device, using the device's position in the platform's
 * list as the gamepad id. construct registers the add and remove listeners and then adds every
 * listed device. Each add makes or reuses the gamepad at that id, puts a new one in the first free
 * connection slot, and dispatches deviceConnected. Removal clears the id's entry and its slot,
 * dispatches deviceDisconnected, destroys the gamepad and drops it from firstActive and
 * lastActive. update and reset pass through to each present gamepad, and the queries scan
 * _gamepads in id order, skipping the nulls that removals leave.
 */
#include "orb/input/gamepad/OrbGamepadManager.h"

#include <algorithm>

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/util/OrbDestroyUtil.h"
#include "stagekit/events/EventDispatcher.h"
#include "stagekit/events/GameInputEvent.h"
#include "stagekit/ui/GameInput.h"

namespace orb::input::gamepad {

using stagekit::events::Event;
using stagekit::events::GameInputEvent;
using stagekit::ui::GameInput;

// The pointer is never deleted, so unlisten, which the destructor calls, can still reach the
// object late in shutdown.
std::shared_ptr<GameInput> OrbGamepadManager::gameInput() {
    // Lives to the end of the process, like the platform's device list.
    static auto* input = new std::shared_ptr<GameInput>(GameInput::create());
    return *input;
}

void OrbGamepadManager::construct() {
    // Both lists are emptied first, so a repeated construct starts from no gamepads.
    _activeGamepads.clear();
    _gamepads.clear();
    deviceConnected = GamepadSignal::make();
    deviceDisconnected = GamepadSignal::make();
    // Listeners go in before the listed devices are enumerated. A device that is both listed and
    // announced reaches createByID twice: the gamepad at its id is reused, but deviceConnected is
    // dispatched again.
    gameInput()->addEventListener(GameInputEvent::DEVICE_ADDED, stagekit::events::EventDispatcher::Listener(
                                                                    this, &OrbGamepadManager::onDeviceAdded));
    gameInput()->addEventListener(
        GameInputEvent::DEVICE_REMOVED,
        stagekit::events::EventDispatcher::Listener(this, &OrbGamepadManager::onDeviceRemoved));
    // Marks the listeners as registered, so unlisten removes them exactly once, whether destroy or
    // the destructor calls it first.
    listening_ = true;
    const int count = GameInput::get_numDevices();
    for (int i = 0; i < count; ++i) addGamepad(GameInput::getDeviceAt(i));
}

OrbGamepadManager::~OrbGamepadManager() { unlisten(); }

void OrbGamepadManager::unlisten() {
    if (!listening_) return;
    listening_ = false;
    gameInput()->removeEventListener(
        GameInputEvent::DEVICE_ADDED,
        stagekit::events::EventDispatcher::Listener(this, &OrbGamepadManager::onDeviceAdded));
    gameInput()->removeEventListener(
        GameInputEvent::DEVICE_REMOVED,
        stagekit::events::EventDispatcher::Listener(this, &OrbGamepadManager::onDeviceRemoved));
}

// Only _gamepads is destroyed here; the connection slots in _activeGamepads keep their entries.
void OrbGamepadManager::destroy() {
    util::OrbDestroyUtil::destroyArray(_gamepads);
    firstActive = nullptr;
    lastActive = nullptr;
    unlisten();
}

void OrbGamepadManager::reset() {
    // Indexes rather than iterators are used, and null holes left by removeByID are skipped.
    for (std::size_t i = 0; i < _gamepads.size(); ++i)
        if (auto g = _gamepads[i]) g->reset();
}

void OrbGamepadManager::update() {
    for (std::size_t i = 0; i < _gamepads.size(); ++i)
        if (auto g = _gamepads[i]) g->update();
}

void OrbGamepadManager::onDeviceAdded(Event& event) {
    addGamepad(static_cast<GameInputEvent&>(event).device);
}

void OrbGamepadManager::onDeviceRemoved(Event& event) {
    removeGamepad(static_cast<GameInputEvent&>(event).device);
}

void OrbGamepadManager::addGamepad(const Device& device) {
    // The device is enabled before its index is looked up, so a device missing from the platform
    // list stays enabled but gets no gamepad.
    if (!device) return;
    device->enabled = true;
    const int id = findGamepadIndex(device);
    if (id < 0) return;
    // createByID passes the guessed model only when it makes a new gamepad; a reused one keeps its
    // model but is given the new device.
    auto gamepad = createByID(id, getModelFromDeviceName(device->name));
    gamepad->_device = device;
    deviceConnected->dispatch(gamepad);
}

int OrbGamepadManager::findGamepadIndex(const Device& device) const {
    if (!device) return -1;
    const int count = GameInput::get_numDevices();
    for (int i = 0; i < count; ++i)
        if (GameInput::getDeviceAt(i) == device) return i;
    return -1;
}

// A new gamepad grows _gamepads to fit its id and takes the first null connection slot, or a new
// slot at the end. With slots [g0, null, g2], it takes slot 1, so slot numbers can differ from
// ids. Whether new or reused, it becomes lastActive, and it becomes firstActive when none is set.
std::shared_ptr<OrbGamepad> OrbGamepadManager::createByID(int GamepadID,
                                                          std::optional<OrbGamepadModel> Model) {
    std::shared_ptr<OrbGamepad> gamepad;
    if (GamepadID >= 0 && GamepadID < static_cast<int>(_gamepads.size()))
        gamepad = _gamepads[static_cast<std::size_t>(GamepadID)];
    if (!gamepad) {
        gamepad = OrbGamepad::make(GamepadID, this, Model);
        // A negative id finds no existing gamepad and is stored at index 0, replacing that entry.
        const auto index = static_cast<std::size_t>(std::max(GamepadID, 0));
        if (index >= _gamepads.size()) _gamepads.resize(index + 1);
        _gamepads[index] = gamepad;
        auto slot = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
        if (slot != _activeGamepads.end())
            *slot = gamepad;
        else
            _activeGamepads.push_back(gamepad);
    }
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

// The disconnection is announced only when a connection slot held the gamepad, and it is
// dispatched before the gamepad is destroyed, so listeners still see it intact.
void OrbGamepadManager::removeByID(int GamepadID) {
    std::shared_ptr<OrbGamepad> gamepad;
    if (GamepadID >= 0 && GamepadID < static_cast<int>(_gamepads.size()))
        gamepad = _gamepads[static_cast<std::size_t>(GamepadID)];
    if (gamepad) {
        _gamepads[static_cast<std::size_t>(GamepadID)] = nullptr;
        auto slot = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad);
        if (slot != _activeGamepads.end()) {
            *slot = nullptr;
            deviceDisconnected->dispatch(gamepad);
        }
        util::OrbDestroyUtil::destroy(gamepad);
    }
    // For an id with no gamepad, the comparison is against null, so nothing changes unless the
    // field is already null.
    if (lastActive == gamepad) lastActive = nullptr;
    if (firstActive == gamepad) firstActive = nullptr;
}

void OrbGamepadManager::removeGamepad(const Device& device) {
    if (!device) return;
    const std::size_t count = _gamepads.size();
    // The size is rechecked on every pass; removeByID only nulls entries, so every gamepad holding
    // this device is removed.
    for (std::size_t i = 0; i < count && i < _gamepads.size(); ++i) {
        auto g = _gamepads[i];
        if (g && g->_device == device) removeByID(static_cast<int>(i));
    }
}

// Hyphens and underscores are dropped and ASCII letters lowercased before the substring tests. For
// example, "Joy-Con (L)" becomes "joycon (l)" and "Xbox-360" becomes "xbox360". The first matching
// test wins, so the order of the tests decides overlapping names.
OrbGamepadModel OrbGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
    if (!name) return OrbGamepadModel::UNKNOWN;
    std::string n;
    n.reserve(name->size());
    for (char c : *name) {
        if (c == '-' || c == '_') continue;
        n += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
    if (has("ouya")) return OrbGamepadModel::OUYA;
    if (has("wireless controller")) return OrbGamepadModel::PS4;
    if (has("ps4")) return OrbGamepadModel::PS4;
    if (has("logitech")) return OrbGamepadModel::LOGITECH;
    if (has("xbox") && has("360")) return OrbGamepadModel::XINPUT;
    if (has("xinput")) return OrbGamepadModel::XINPUT;
    if (has("nintendo rvlcnt01tr")) return OrbGamepadModel::WII_REMOTE;
    if (has("nintendo rvlcnt01")) return OrbGamepadModel::WII_REMOTE;
    if (has("mayflash wiimote pc adapter")) return OrbGamepadModel::MAYFLASH_WII_REMOTE;
    if (has("pro controller")) return OrbGamepadModel::SWITCH_PRO;
    if (has("joycon l+r")) return OrbGamepadModel::SWITCH_PRO;
    if (has("joycon (l)")) return OrbGamepadModel::SWITCH_JOYCON_LEFT;
    if (has("joycon (r)")) return OrbGamepadModel::SWITCH_JOYCON_RIGHT;
    if (has("mfi")) return OrbGamepadModel::MFI;
    return OrbGamepadModel::UNKNOWN;
}

// The scan runs in id order, not connection-slot order, and returns the first gamepad whose
// anyInput is true.
std::shared_ptr<OrbGamepad> OrbGamepadManager::getFirstActiveGamepad() const {
    for (const auto& g : _gamepads)
        if (g && g->anyInput()) return g;
    return nullptr;
}

int OrbGamepadManager::getFirstActiveGamepadID() const {
    auto g = getFirstActiveGamepad();
    return g ? g->id : -1;
}

int OrbGamepadManager::get_numActiveGamepads() const {
    // Counts non-null entries of _gamepads, that is, gamepads still present, whether or not they
    // have input.
    return static_cast<int>(
        std::count_if(_gamepads.begin(), _gamepads.end(), [](const auto& g) { return g != nullptr; }));
}

bool OrbGamepadManager::anyHasState(int ID, int status) const {
    // ANY and NONE are resolved inside each gamepad's checkStatus, so here ANY means any button on
    // any gamepad.
    for (const auto& g : _gamepads)
        if (g && g->checkStatus(ID, status)) return true;
    return false;
}

// GamepadID indexes the connection slots, not _gamepads, so it can name a different gamepad than
// createByID with the same number; an empty slot gives null.
std::shared_ptr<OrbGamepad> OrbGamepadManager::getActiveGamepad(int GamepadID) const {
    if (GamepadID < 0 || GamepadID >= static_cast<int>(_activeGamepads.size())) return nullptr;
    return _activeGamepads[static_cast<std::size_t>(GamepadID)];
}

}  // namespace orb::input::gamepad

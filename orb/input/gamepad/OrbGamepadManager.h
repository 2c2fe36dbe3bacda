#pragma once
// The connected gamepads. It follows the platform's game-input devices as
// they come and go, makes a gamepad for each with the model guessed from the
// device name, announces connections and disconnections, updates every
// gamepad once per step, and answers the action system's questions across
// gamepads.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/IOrbInputManager.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadModel.h"
#include "orb/util/OrbSignal1.h"

namespace stagekit::events {
class Event;
}
namespace stagekit::ui {
class GameInput;
class GameInputDevice;
}  // namespace stagekit::ui

namespace orb::input::gamepad {

class OrbGamepadManager : public IOrbInputManager, public std::enable_shared_from_this<OrbGamepadManager> {
    ORB_CLASS(OrbGamepadManager, void)

    using Device = std::shared_ptr<stagekit::ui::GameInputDevice>;
    using GamepadSignal = util::OrbSignal1<std::shared_ptr<OrbGamepad>>;

    // Listens to the platform's device events and adds every listed device.
    void construct();
    ~OrbGamepadManager() override;

    // Final: destroys every gamepad and stops listening.
    void destroy() override;
    void reset() override;
    void update() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }

    void onDeviceAdded(stagekit::events::Event& event);
    void onDeviceRemoved(stagekit::events::Event& event);
    void addGamepad(const Device& device);
    // The device's index in the platform's list; -1 when absent or not listed.
    int findGamepadIndex(const Device& device) const;
    std::shared_ptr<OrbGamepad> createByID(int GamepadID,
                                           std::optional<OrbGamepadModel> Model = std::nullopt);
    void removeByID(int GamepadID);
    void removeGamepad(const Device& device);
    static OrbGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

    // The first gamepad, in id order, with a button held now.
    std::shared_ptr<OrbGamepad> getFirstActiveGamepad() const;
    int getFirstActiveGamepadID() const;
    int get_numActiveGamepads() const;
    bool anyHasState(int ID, int status) const;
    // The gamepad in a connection slot, or null.
    std::shared_ptr<OrbGamepad> getActiveGamepad(int GamepadID) const;

    // The platform's game-input object, on which the listeners are registered.
    static std::shared_ptr<stagekit::ui::GameInput> gameInput();

    std::shared_ptr<OrbGamepad> firstActive;
    std::shared_ptr<OrbGamepad> lastActive;
    std::optional<double> globalDeadZone;
    std::shared_ptr<GamepadSignal> deviceConnected;
    std::shared_ptr<GamepadSignal> deviceDisconnected;
    // Indexed by gamepad id; a removed gamepad leaves null.
    std::vector<std::shared_ptr<OrbGamepad>> _gamepads;
    // Connection slots; a new gamepad takes the first empty one.
    std::vector<std::shared_ptr<OrbGamepad>> _activeGamepads;

private:
    void unlisten();
    bool listening_ = false;
};

}  // namespace orb::input::gamepad

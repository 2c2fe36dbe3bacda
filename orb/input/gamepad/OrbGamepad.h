#pragma once
// One game controller. Once per step it polls every control of its platform
// device into one button per raw control id (an input state plus the value),
// turns values into pressed and released through a dead zone, and emulates
// direction buttons from its sticks. It answers in engine control ids, which
// its model's mapping turns into raw ids.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "orb/input/gamepad/OrbGamepadAttachment.h"
#include "orb/input/gamepad/OrbGamepadButton.h"
#include "orb/input/gamepad/OrbGamepadDeadZoneMode.h"
#include "orb/input/gamepad/OrbGamepadModel.h"
#include "orb/input/gamepad/lists/OrbGamepadAnalogList.h"
#include "orb/input/gamepad/lists/OrbGamepadButtonList.h"
#include "orb/input/gamepad/lists/OrbGamepadMotionValueList.h"
#include "orb/input/gamepad/lists/OrbGamepadPointerValueList.h"
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"
#include "orb/util/IOrbDestroyable.h"

namespace stagekit::ui {
class GameInputDevice;
}

namespace orb::input::gamepad {

class OrbGamepadManager;

class OrbGamepad : public util::IOrbDestroyable {
    ORB_CLASS(OrbGamepad, void)

    using Stick = std::shared_ptr<const OrbGamepadAnalogStick>;

    // The attachment is stored before the model, whose mapping is made with it.
    void construct(int id, OrbGamepadManager* manager, std::optional<OrbGamepadModel> model = std::nullopt,
                   std::optional<OrbGamepadAttachment> attachment = std::nullopt);

    // Polls the device and ages every button; without a device, nothing.
    void update();
    // Resets every button and the axis values; button values stay.
    void reset();
    // Final: not connected, no buttons, no manager.
    void destroy() override;

    // Keeps the buttons; later queries go through the new model's mapping.
    OrbGamepadModel set_model(OrbGamepadModel value);
    std::shared_ptr<mappings::OrbGamepadMapping> createMappingForModel(OrbGamepadModel model) const;
    // The manager's global dead zone when it has one, else this gamepad's own.
    double get_deadZone() const;

    // The button of a raw id, made on first use; null for -1.
    std::shared_ptr<OrbGamepadButton> getButton(int rawID);
    bool anyButton(int state = OrbInputStatus::PRESSED) const;
    bool anyInput() const;
    // True as soon as one engine id of the list has the status.
    bool checkButtonArrayState(const std::vector<int>* IDs, int status) const;
    // Whether one engine id has the status: ANY and NONE over all buttons,
    // any other id through its raw id (false for a control never polled).
    bool checkStatus(int ID, int status) const;

    // The mapped axis of an engine id, 0 inside the dead zone.
    double getAxis(int AxisID);
    // One raw control's value, negated for flipped stick axes; 0 without a
    // usable device or for an id outside its controls.
    double getAxisValue(int AxisID);
    double getAnalogXAxisValue(const Stick& stick);
    double getAnalogYAxisValue(const Stick& stick);
    double getYAxisRaw(const Stick& stick) { return getAnalogYAxisValue(stick); }
    double getAnalogAxisValueIndependent(int AxisID);
    double getAnalogAxisValueCircular(const Stick& stick, int AxisID);
    bool isAxisForAnalogStick(int AxisID) const;
    // Presses and releases the emulated direction buttons of a stick axis.
    void handleAxisMove(int axis, double value, double oldValue);
    void handleAxisMoveSub(const Stick& stick, int axis, double value, double oldValue, double sign = 1);

    int id = 0;
    OrbGamepadModel model = OrbGamepadModel::XINPUT;
    OrbGamepadModel detectedModel = OrbGamepadModel::XINPUT;
    std::shared_ptr<mappings::OrbGamepadMapping> mapping;
    bool connected = true;
    OrbGamepadAttachment attachment = OrbGamepadAttachment::NONE;
    OrbGamepadDeadZoneMode deadZoneMode = OrbGamepadDeadZoneMode::INDEPENDENT_AXES;
    std::shared_ptr<lists::OrbGamepadButtonList> pressed;
    std::shared_ptr<lists::OrbGamepadButtonList> released;
    std::shared_ptr<lists::OrbGamepadButtonList> justPressed;
    std::shared_ptr<lists::OrbGamepadButtonList> justReleased;
    std::shared_ptr<lists::OrbGamepadAnalogList> analog;
    std::shared_ptr<lists::OrbGamepadMotionValueList> motion;
    std::shared_ptr<lists::OrbGamepadPointerValueList> pointer;
    // Raw axis values for anyInput; nothing but construction and reset writes them.
    std::array<double, 6> axis{};
    // Not owned: the manager owns its gamepads.
    OrbGamepadManager* manager = nullptr;
    double _deadZone = 0.15;
    std::shared_ptr<stagekit::ui::GameInputDevice> _device;
    // One button per raw id, at the index equal to the id; gaps are null.
    // Emptied by destroy.
    std::vector<std::shared_ptr<OrbGamepadButton>> buttons;
};

}  // namespace orb::input::gamepad

/*
 * Reads a device's controls into buttons indexed by raw control id, pressing or releasing them by
 * the dead zone. Stick axes that cross a threshold also press the stick's direction buttons. The
 * model chooses a mapping, which translates control ids to raw ids, describes the sticks and marks
 * the flipped axes; set_model replaces it. checkStatus queries go through the mapping to the
 * buttons, while axis readers read the device directly. Both use the manager's global dead zone
 * when one is present, and the gamepad's own otherwise.
 */
#include "orb/input/gamepad/OrbGamepad.h"

#include <cmath>

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/gamepad/mappings/LogitechMapping.h"
#include "orb/input/gamepad/mappings/MFiMapping.h"
#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/OUYAMapping.h"
#include "orb/input/gamepad/mappings/PS4Mapping.h"
#include "orb/input/gamepad/mappings/PSVitaMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "orb/input/gamepad/mappings/SwitchProMapping.h"
#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/XInputMapping.h"
#include "orb/math/OrbPoint.h"
#include "stagekit/ui/GameInputDevice.h"

namespace orb::input::gamepad {

using namespace mappings;
using C = OrbGamepadControlId;

void OrbGamepad::construct(int id_, OrbGamepadManager* manager_, std::optional<OrbGamepadModel> model_,
                           std::optional<OrbGamepadAttachment> attachment_) {
    id = id_;
    manager = manager_;
    // The attachment is set before set_model, because the mapping is built with it; without a
    // model the gamepad starts as XINPUT.
    attachment = attachment_.value_or(OrbGamepadAttachment::NONE);
    set_model(model_.value_or(OrbGamepadModel::XINPUT));
    // detectedModel keeps the constructed model; later set_model calls change only model.
    detectedModel = model;
    pressed = std::make_shared<lists::OrbGamepadButtonList>(OrbInputStatus::PRESSED, this);
    released = std::make_shared<lists::OrbGamepadButtonList>(OrbInputStatus::RELEASED, this);
    justPressed = std::make_shared<lists::OrbGamepadButtonList>(OrbInputStatus::JUST_PRESSED, this);
    justReleased = std::make_shared<lists::OrbGamepadButtonList>(OrbInputStatus::JUST_RELEASED, this);
    analog = std::make_shared<lists::OrbGamepadAnalogList>(this);
    motion = std::make_shared<lists::OrbGamepadMotionValueList>(this);
    pointer = std::make_shared<lists::OrbGamepadPointerValueList>(this);
}

void OrbGamepad::update() {
    // Without a device, no control is read and no button is updated.
    if (!_device) return;
    const int count = _device->get_numControls();
    for (int i = 0; i < count; ++i) {
        auto control = _device->getControlAt(i);
        auto button = getButton(i);
        if (!control || !button) continue;
        // The stick check runs before button->value is overwritten, so handleAxisMove receives the
        // previous value as oldValue.
        if (isAxisForAnalogStick(i)) handleAxisMove(i, control->value, button->value);
        button->value = control->value;
        const double v = std::abs(control->value);
        const double zone = get_deadZone();
        // A value exactly at the dead zone neither presses nor releases, so the button keeps its
        // state. For example, with zone 0.2, a value of 0.2 changes nothing.
        if (v < zone)
            button->release();
        else if (v > zone)
            button->press();
    }
    // The stored buttons, including the stick-direction buttons, are updated only after every
    // control has been read.
    for (const auto& button : buttons)
        if (button) button->update();
}

void OrbGamepad::reset() {
    for (const auto& button : buttons)
        if (button) button->reset();
    axis.fill(0);
}

void OrbGamepad::destroy() {
    // The buttons are dropped while the mapping and device stay. A single control then answers
    // false, and NONE answers true.
    connected = false;
    buttons.clear();
    axis.fill(0);
    manager = nullptr;
}

// Every model change builds a new mapping with the current attachment.
OrbGamepadModel OrbGamepad::set_model(OrbGamepadModel value) {
    model = value;
    mapping = createMappingForModel(value);
    return model;
}

std::shared_ptr<OrbGamepadMapping> OrbGamepad::createMappingForModel(OrbGamepadModel m) const {
    switch (m) {
        case OrbGamepadModel::LOGITECH:
            return LogitechMapping::make(attachment);
        case OrbGamepadModel::OUYA:
            return OUYAMapping::make(attachment);
        case OrbGamepadModel::PS4:
            return PS4Mapping::make(attachment);
        case OrbGamepadModel::PSVITA:
            return PSVitaMapping::make(attachment);
        case OrbGamepadModel::MAYFLASH_WII_REMOTE:
            return MayflashWiiRemoteMapping::make(attachment);
        case OrbGamepadModel::WII_REMOTE:
            return WiiRemoteMapping::make(attachment);
        case OrbGamepadModel::MFI:
            return MFiMapping::make(attachment);
        case OrbGamepadModel::SWITCH_PRO:
            return SwitchProMapping::make(attachment);
        case OrbGamepadModel::SWITCH_JOYCON_LEFT:
            return SwitchJoyconLeftMapping::make(attachment);
        case OrbGamepadModel::SWITCH_JOYCON_RIGHT:
            return SwitchJoyconRightMapping::make(attachment);
        case OrbGamepadModel::XINPUT:
        case OrbGamepadModel::UNKNOWN:
            break;
    }
    // XINPUT, UNKNOWN and any unlisted value use the XInput mapping.
    return XInputMapping::make(attachment);
}

double OrbGamepad::get_deadZone() const {
    if (manager && manager->globalDeadZone) return *manager->globalDeadZone;
    return _deadZone;
}

std::shared_ptr<OrbGamepadButton> OrbGamepad::getButton(int rawID) {
    // An id of -1 gives null, so the stick emulation skips any direction whose raw button is -1.
    if (rawID == -1) return nullptr;
    if (rawID < 0) return OrbGamepadButton::make(rawID);  // never stored, never seen again
    const auto index = static_cast<std::size_t>(rawID);
    if (index < buttons.size() && buttons[index]) return buttons[index];
    // The list grows to reach the id and leaves null holes, which the loops skip. For example, a
    // first call for id 5 on an empty list gives six slots with only the last one filled.
    if (index >= buttons.size()) buttons.resize(index + 1);
    buttons[index] = OrbGamepadButton::make(rawID);
    return buttons[index];
}

bool OrbGamepad::anyButton(int state) const {
    for (const auto& button : buttons)
        if (button && button->hasState(state)) return true;
    return false;
}

bool OrbGamepad::anyInput() const {
    // Any axis value other than zero counts as input, with no dead zone applied.
    if (anyButton(OrbInputStatus::PRESSED)) return true;
    for (double a : axis)
        if (a != 0) return true;
    return false;
}

bool OrbGamepad::checkStatus(int ID, int status) const {
    // ANY and NONE ask every stored button directly, without the mapping. For example, NONE with
    // PRESSED is true when no button is held.
    if (ID == C::ANY) return anyButton(status);
    if (ID == C::NONE) return !anyButton(status);
    // Other ids go through the mapping; a negative raw id or a slot that was never stored answers
    // false.
    const int raw = mapping->getRawID(ID);
    if (raw < 0 || raw >= static_cast<int>(buttons.size())) return false;
    const auto& button = buttons[static_cast<std::size_t>(raw)];
    return button && button->hasState(status);
}

bool OrbGamepad::checkButtonArrayState(const std::vector<int>* IDs, int status) const {
    // The result is true as soon as one listed id has the status; a null or empty list gives
    // false.
    if (!IDs) return false;
    for (int ID : *IDs)
        if (checkStatus(ID, status)) return true;
    return false;
}

double OrbGamepad::getAxis(int AxisID) {
    // The id is translated by the mapping first, whereas getAxisValue takes a raw id.
    const double v = getAxisValue(mapping->getRawID(AxisID));
    return std::abs(v) > get_deadZone() ? v : 0;
}

double OrbGamepad::getAxisValue(int AxisID) {
    if (AxisID == -1) return 0;
    double v = 0;
    // A missing or disabled device, or an id outside its control count, reads 0.
    if (_device && _device->enabled && AxisID >= 0 && AxisID <= _device->get_numControls() - 1) {
        if (auto control = _device->getControlAt(AxisID)) v = control->value;
    }
    // Only stick axes are flipped, even if the mapping marks another axis as flipped.
    if (isAxisForAnalogStick(AxisID) && mapping->isAxisFlipped(AxisID)) v = -v;
    return v;
}

double OrbGamepad::getAnalogXAxisValue(const Stick& stick) {
    if (!stick) return 0;
    // CIRCULAR gates on the stick's whole deflection, while the other mode gates each axis alone.
    // For example, with zone 0.25 and x = y = 0.2, independent mode gives x as 0, but circular
    // mode measures a length of 0.283 and returns x as 0.2.
    return deadZoneMode == OrbGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                            : getAnalogAxisValueIndependent(stick->x);
}

double OrbGamepad::getAnalogYAxisValue(const Stick& stick) {
    if (!stick) return 0;
    return deadZoneMode == OrbGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                            : getAnalogAxisValueIndependent(stick->y);
}

double OrbGamepad::getAnalogAxisValueIndependent(int AxisID) {
    const double v = getAxisValue(AxisID);
    return std::abs(v) > get_deadZone() ? v : 0;
}

double OrbGamepad::getAnalogAxisValueCircular(const Stick& stick, int AxisID) {
    if (!stick) return 0;
    const double x = getAxisValue(stick->x);
    const double y = getAxisValue(stick->y);
    auto p = math::OrbPoint::get(x, y);
    // The length uses both axes after their flips, so either axis may carry the stick past the
    // dead zone.
    const double length = std::sqrt(p->x * p->x + p->y * p->y);
    p->put();
    return length > get_deadZone() ? getAxisValue(AxisID) : 0;
}

bool OrbGamepad::isAxisForAnalogStick(int AxisID) const {
    const auto& l = mapping->leftStick;
    const auto& r = mapping->rightStick;
    return (l && (AxisID == l->x || AxisID == l->y)) || (r && (AxisID == r->x || AxisID == r->y));
}

void OrbGamepad::handleAxisMove(int axisID, double value, double oldValue) {
    // Both values are flipped, so the direction buttons follow the same sign that getAxisValue
    // reports.
    if (mapping->isAxisFlipped(axisID)) {
        value = -value;
        oldValue = -oldValue;
    }
    Stick stick;
    const auto& l = mapping->leftStick;
    const auto& r = mapping->rightStick;
    if (l && (l->x == axisID || l->y == axisID))
        stick = l;
    else if (r && (r->x == axisID || r->y == axisID))
        stick = r;
    if (!stick) return;
    // ONLY_ANALOG, or any other mode, ends here, so no direction button changes.
    if (stick->mode != OrbAnalogToDigitalMode::ONLY_DIGITAL && stick->mode != OrbAnalogToDigitalMode::BOTH)
        return;
    // Each call handles one direction of the axis: +1 is right or down, and -1 is left or up.
    handleAxisMoveSub(stick, axisID, value, oldValue, 1);
    handleAxisMoveSub(stick, axisID, value, oldValue, -1);
}

void OrbGamepad::handleAxisMoveSub(const Stick& stick, int axisID, double value, double oldValue,
                                   double sign) {
    int target = -1;
    if (axisID == stick->x)
        target = sign < 0 ? stick->rawLeft : stick->rawRight;
    else if (axisID == stick->y)
        target = sign < 0 ? stick->rawUp : stick->rawDown;
    const double t = stick->digitalThreshold;
    const double a = value * sign;
    const double b = oldValue * sign;
    // A button changes only when the signed value crosses the threshold. For example, with
    // threshold 0.5 on the x axis, old 0.3 and new 0.6 press rawRight, and for -1 neither value
    // crosses; a value exactly at the threshold counts as not past it.
    if (a > t && b <= t) {
        if (auto button = getButton(target)) button->press();
    } else if (a <= t && b > t) {
        if (auto button = getButton(target)) button->release();
    }
}

}  // namespace orb::input::gamepad

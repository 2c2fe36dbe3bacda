// The query objects of a gamepad; each answer is read from the gamepad.
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"

namespace orb::input::gamepad::lists {

using C = OrbGamepadControlId;

namespace {
// Bounds-checks raw ids, so -1 from a missing mapping, other negatives and ids past the end all
// give null. A slot inside the range may itself be null.
std::shared_ptr<OrbGamepadButton> buttonAt(const OrbGamepad& gamepad, int raw) {
    if (raw < 0 || raw >= static_cast<int>(gamepad.buttons.size())) return nullptr;
    return gamepad.buttons[static_cast<std::size_t>(raw)];
}
}  // namespace

// Walks every slot, skipping null ones, and looks each button up again by its own ID. A button
// whose ID falls outside the vector never counts.
bool OrbBaseGamepadList::get_ANY() const {
    for (const auto& button : gamepad->buttons) {
        if (!button) continue;
        auto same = buttonAt(*gamepad, button->ID);
        if (same && same->hasState(status)) return true;
    }
    return false;
}

// The status is passed in rather than taken from the field, so checkXY can also ask for the
// released states.
bool OrbGamepadAnalogStateList::checkRaw(int RawID, int Status) const {
    auto button = buttonAt(*gamepad, RawID);
    return button && button->hasState(Status);
}

bool OrbGamepadAnalogStateList::checkX(int ID) const {
    // A model without the asked stick makes getAnalogStick return null, and the answer is false.
    auto stick = gamepad->mapping->getAnalogStick(ID);
    return stick && checkRaw(stick->x, status);
}

bool OrbGamepadAnalogStateList::checkY(int ID) const {
    auto stick = gamepad->mapping->getAnalogStick(ID);
    return stick && checkRaw(stick->y, status);
}

// Example with status JUST_PRESSED: x JUST_PRESSED and y RELEASED gives true, since no diagonal is
// needed. x JUST_PRESSED with y still PRESSED gives false, as does x PRESSED with y released.
bool OrbGamepadAnalogStateList::checkXY(int ID) const {
    auto stick = gamepad->mapping->getAnalogStick(ID);
    if (!stick) return false;
    const bool xPass = checkRaw(stick->x, status);
    const bool yPass = checkRaw(stick->y, status);
    if (xPass && yPass) return true;
    // An axis counts as up when it is released now or was just released.
    auto up = [&](int raw) {
        return checkRaw(raw, OrbInputStatus::RELEASED) || checkRaw(raw, OrbInputStatus::JUST_RELEASED);
    };
    if (xPass && up(stick->y)) return true;
    if (yPass && up(stick->x)) return true;
    return false;
}

// Whole-stick state uses checkXY; the X and Y getters each test one axis.
bool OrbGamepadAnalogStateList::get_LEFT_STICK() const { return checkXY(C::LEFT_ANALOG_STICK); }
bool OrbGamepadAnalogStateList::get_LEFT_STICK_X() const { return checkX(C::LEFT_ANALOG_STICK); }
bool OrbGamepadAnalogStateList::get_LEFT_STICK_Y() const { return checkY(C::LEFT_ANALOG_STICK); }
bool OrbGamepadAnalogStateList::get_RIGHT_STICK() const { return checkXY(C::RIGHT_ANALOG_STICK); }
bool OrbGamepadAnalogStateList::get_RIGHT_STICK_X() const { return checkX(C::RIGHT_ANALOG_STICK); }
bool OrbGamepadAnalogStateList::get_RIGHT_STICK_Y() const { return checkY(C::RIGHT_ANALOG_STICK); }

double OrbGamepadAnalogValueList::getAxis(int ID) const { return gamepad->getAxis(ID); }
double OrbGamepadAnalogValueList::getXAxis(int ID) const {
    // The stick may be null when the model lacks it; it is handed on to the gamepad as is.
    return gamepad->getAnalogXAxisValue(gamepad->mapping->getAnalogStick(ID));
}
double OrbGamepadAnalogValueList::getYAxis(int ID) const {
    return gamepad->getAnalogYAxisValue(gamepad->mapping->getAnalogStick(ID));
}
double OrbGamepadAnalogValueList::get_LEFT_STICK_X() const { return getXAxis(C::LEFT_ANALOG_STICK); }
double OrbGamepadAnalogValueList::get_LEFT_STICK_Y() const { return getYAxis(C::LEFT_ANALOG_STICK); }
double OrbGamepadAnalogValueList::get_RIGHT_STICK_X() const { return getXAxis(C::RIGHT_ANALOG_STICK); }
double OrbGamepadAnalogValueList::get_RIGHT_STICK_Y() const { return getYAxis(C::RIGHT_ANALOG_STICK); }
double OrbGamepadAnalogValueList::get_LEFT_TRIGGER() const { return getAxis(C::LEFT_TRIGGER); }
double OrbGamepadAnalogValueList::get_RIGHT_TRIGGER() const { return getAxis(C::RIGHT_TRIGGER); }
double OrbGamepadAnalogValueList::get_POINTER_X() const { return getAxis(C::POINTER_X); }
double OrbGamepadAnalogValueList::get_POINTER_Y() const { return getAxis(C::POINTER_Y); }

bool OrbGamepadPointerValueList::get_isSupported() const { return gamepad->mapping->supportsPointer; }
// Unsupported models give 0 without reading the gamepad, whatever the raw axis holds.
double OrbGamepadPointerValueList::getAxis(int ID) const {
    return get_isSupported() ? gamepad->getAxis(ID) : 0;
}
double OrbGamepadPointerValueList::get_X() const { return getAxis(C::POINTER_X); }
double OrbGamepadPointerValueList::get_Y() const { return getAxis(C::POINTER_Y); }

bool OrbGamepadMotionValueList::get_isSupported() const { return gamepad->mapping->supportsMotion; }
// Same guard for tilt: a model whose mapping leaves supportsMotion false reads 0.
double OrbGamepadMotionValueList::getAxis(int ID) const {
    return get_isSupported() ? gamepad->getAxis(ID) : 0;
}
double OrbGamepadMotionValueList::get_TILT_PITCH() const { return getAxis(C::TILT_PITCH); }
double OrbGamepadMotionValueList::get_TILT_ROLL() const { return getAxis(C::TILT_ROLL); }

}  // namespace orb::input::gamepad::lists

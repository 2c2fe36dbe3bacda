#pragma once
// How the controls of one controller model correspond to the engine's
// control ids: the raw id of each engine id, the model's stick descriptors,
// its reversed axes, whether it has motion axes or a pointer, and for the Wii
// remote models what is plugged into the remote. The base maps nothing; the
// eleven model classes are thin views over their rows of one table
// (OrbGamepadMappings.cpp), as the raw-id classes' sticks are rows of one
// table (id/OrbGamepadSticks.cpp).
#include <memory>
#include <optional>
#include <span>

#include "orb/OrbClass.h"
#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "orb/input/gamepad/OrbGamepadAttachment.h"

namespace orb::input::gamepad::mappings {

class OrbGamepadMapping {
    ORB_CLASS(OrbGamepadMapping, void)

    virtual ~OrbGamepadMapping() = default;

    // The attachment, when given, is set through set_attachment; initValues
    // runs after it. Both reach the model's overrides.
    void construct(std::optional<OrbGamepadAttachment> attachment = std::nullopt);

    // Fills in the model's sticks and support flags.
    virtual void initValues() {}
    // The raw id that carries the engine control id; -1 for none.
    virtual int getRawID(int) { return -1; }
    // Whether the gamepad negates this raw axis's value.
    virtual bool isAxisFlipped(int) { return false; }
    virtual OrbGamepadAttachment set_attachment(OrbGamepadAttachment value) { return attachment = value; }
    // leftStick for LEFT_ANALOG_STICK, rightStick for RIGHT_ANALOG_STICK, else null.
    std::shared_ptr<const OrbGamepadAnalogStick> getAnalogStick(int ID) const;

    // One row of a model's table: an engine id and the raw id that carries it.
    struct RawEntry {
        int id;
        int raw;
    };
    // The raw id of an engine id in a table, or -1 when the table lacks it.
    static int lookup(std::span<const RawEntry> table, int ID);
    // The emulated direction buttons of the engine ids LEFT_STICK_UP to
    // RIGHT_STICK_LEFT, read from the stick descriptors at the time of the
    // call; -1 for any other id or a missing stick.
    static int stickDirection(int ID, const std::shared_ptr<const OrbGamepadAnalogStick>& left,
                              const std::shared_ptr<const OrbGamepadAnalogStick>& right);

    bool supportsMotion = false;
    bool supportsPointer = false;
    // Shared descriptors of the model's raw-id class; not owned.
    std::shared_ptr<const OrbGamepadAnalogStick> leftStick;
    std::shared_ptr<const OrbGamepadAnalogStick> rightStick;
    OrbGamepadAttachment attachment = OrbGamepadAttachment::NONE;

protected:
    // The Wii remote models' sticks for an attachment: the bare remote's
    // d-pad as its only stick, a nunchuk's stick, or a classic controller's two.
    void setWiiSticks(OrbGamepadAttachment value,
                      const std::shared_ptr<const OrbGamepadAnalogStick>& remoteDpad,
                      const std::shared_ptr<const OrbGamepadAnalogStick>& left,
                      const std::shared_ptr<const OrbGamepadAnalogStick>& right);
};

}  // namespace orb::input::gamepad::mappings

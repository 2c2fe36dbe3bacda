#pragma once
// The mapping of the Wii remote through a Mayflash adapter: one table per attachment, chosen
// afresh on every query, and sticks that follow the attachment.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class MayflashWiiRemoteMapping : public OrbGamepadMapping {
    ORB_CLASS(MayflashWiiRemoteMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
    OrbGamepadAttachment set_attachment(OrbGamepadAttachment value) override;

    // The table of each attachment, whatever the current one.
    int getRawDefault(int ID);
    int getRawNunchuk(int ID);
    int getRawClassicController(int ID);
};

}  // namespace orb::input::gamepad::mappings

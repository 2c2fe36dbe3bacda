#pragma once
// The mapping of the Wii remote: one table per attachment, chosen
// afresh on every query, and sticks that follow the attachment.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class WiiRemoteMapping : public OrbGamepadMapping {
    ORB_CLASS(WiiRemoteMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
    // Raw axis 4 is reversed; no stick axis is.
    bool isAxisFlipped(int axisID) override;
    OrbGamepadAttachment set_attachment(OrbGamepadAttachment value) override;

    // The table of each attachment, whatever the current one.
    int getRawDefault(int ID);
    int getRawNunchuk(int ID);
    int getRawClassicController(int ID);
};

}  // namespace orb::input::gamepad::mappings

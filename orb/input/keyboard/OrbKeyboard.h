#pragma once
// The engine's keyboard: one input state for each named key of OrbKey (99
// keys; ANY has none). The platform's native key events do not always carry
// the codes of the key table, so a small table keyed by the event's
// "charCode_keyCode" replaces the key code of the events it knows (-1 drops
// the event).
#include <string>
#include <unordered_map>

#include "orb/input/OrbKeyManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyList.h"

namespace orb::input::keyboard {

class OrbKeyboard : public OrbKeyManager<OrbKey, OrbKeyList> {
    ORB_CLASS(OrbKeyboard, OrbKeyManager<OrbKey, OrbKeyList>)

    void construct();

    void onKeyUp(stagekit::events::KeyboardEvent& event) override;
    void onKeyDown(stagekit::events::KeyboardEvent& event) override;
    int resolveKeyCode(stagekit::events::KeyboardEvent& event) override;

    // "charCode_keyCode" (decimal) to the key code to use instead.
    std::unordered_map<std::string, int> _nativeCorrection;
};

}  // namespace orb::input::keyboard

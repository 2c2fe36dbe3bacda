#pragma once
// The engine's keyboard: one input state for each named key of OrbKey (99
// keys; ANY has none). The platform's native key events do not always carry
// the codes of the key table, so a small table keyed by the event's
// "charCode_keyCode" replaces the key code of the events it knows (-1 drops
// the event). Every key event is looked up there, so the lookup writes the
// key's text into a buffer on the stack and finds it as a view: a key event
// takes nothing from the heap.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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

    // Hashes the table's texts and the views a lookup makes alike, so a view
    // finds its text without becoming a string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // "charCode_keyCode" (decimal) to the key code to use instead.
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> _nativeCorrection;
};

}  // namespace orb::input::keyboard

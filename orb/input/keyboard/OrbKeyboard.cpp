/*
 * Builds the keyboard's key states and a correction table, then maps each native key event to a
 * key code. construct gives every named key except ANY its own KeyInput, kept both in the list
 * array and in the map by code, and then fills _nativeCorrection. resolveKeyCode runs for each key
 * event: it formats the event's charCode and keyCode as "charCode_keyCode" and uses the table's
 * code in place of the keyCode when that text is found.
 */
#include "orb/input/keyboard/OrbKeyboard.h"

#include <charconv>

namespace orb::input::keyboard {

void OrbKeyboard::construct() {
    super::construct([](int status, OrbKeyManager* manager) { return OrbKeyList::make(status, manager); });
    // The map is unordered, so the order of keys in _keyListArray is unspecified.
    for (const auto& [name, code] : OrbKey::fromStringMap()) {
        if (code == OrbKey::ANY || code == OrbKey::NONE) continue;
        auto key = KeyInput::make(OrbKey(code));
        _keyListArray->push_back(key);
        (*_keyListMap)[code] = key;
    }
    const std::pair<const char*, int> corrections[] = {
        {"0_64", OrbKey::INSERT},      {"0_65", OrbKey::END},         {"0_67", OrbKey::PAGEDOWN},
        {"0_69", OrbKey::NONE},        {"0_73", OrbKey::PAGEUP},      {"0_266", OrbKey::DELETE},
        {"123_222", OrbKey::LBRACKET}, {"125_187", OrbKey::RBRACKET}, {"126_233", OrbKey::GRAVEACCENT},
    };
    for (const auto& [event, code] : corrections) _nativeCorrection[event] = code;
    // "0_80" ... "0_90" are F1 ... F11.
    for (int n = 1; n <= 11; ++n) _nativeCorrection["0_" + std::to_string(79 + n)] = OrbKey::F1 + n - 1;
    const std::pair<const char*, int> digits[] = {
        {"48_224", OrbKey::ZERO}, {"49_38", OrbKey::ONE},    {"50_233", OrbKey::TWO},
        {"51_34", OrbKey::THREE}, {"52_222", OrbKey::FOUR},  {"53_40", OrbKey::FIVE},
        {"54_189", OrbKey::SIX},  {"55_232", OrbKey::SEVEN}, {"56_95", OrbKey::EIGHT},
        {"57_231", OrbKey::NINE},
    };
    for (const auto& [event, code] : digits) _nativeCorrection[event] = code;
    // Character 48 + d with key code 64 + d is the numeric pad's digit d.
    for (int d = 0; d <= 9; ++d)
        _nativeCorrection[std::to_string(48 + d) + "_" + std::to_string(64 + d)] = OrbKey::NUMPADZERO + d;
    _nativeCorrection["43_75"] = OrbKey::NUMPADPLUS;
    _nativeCorrection["45_77"] = OrbKey::NUMPADMINUS;
    _nativeCorrection["47_79"] = OrbKey::SLASH;
    _nativeCorrection["46_78"] = OrbKey::NUMPADPERIOD;
    _nativeCorrection["42_74"] = OrbKey::NUMPADMULTIPLY;
}

void OrbKeyboard::onKeyUp(stagekit::events::KeyboardEvent& event) { super::onKeyUp(event); }

void OrbKeyboard::onKeyDown(stagekit::events::KeyboardEvent& event) { super::onKeyDown(event); }

int OrbKeyboard::resolveKeyCode(stagekit::events::KeyboardEvent& event) {
    // A decimal int takes 11 characters at most ("-2147483648").
    constexpr int kInt = 11;
    // Room for two ints and the underscore: 11 + 1 + 11 = 23 characters. For charCode 43 and
    // keyCode 75 the text is "43_75", which gives NUMPADPLUS (107).
    char text[2 * kInt + 1];
    char* end = std::to_chars(text, text + kInt, event.charCode).ptr;
    *end++ = '_';
    end = std::to_chars(end, end + kInt, event.keyCode).ptr;
    auto it = _nativeCorrection.find(std::string_view(text, static_cast<std::size_t>(end - text)));
    // An event the table does not know keeps its own keyCode.
    return it == _nativeCorrection.end() ? event.keyCode : it->second;
}

}  // namespace orb::input::keyboard

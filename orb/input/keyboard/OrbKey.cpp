/*
 * Turns a key name into its OrbKey code. A static name-to-code map is built once on first use from
 * a list of named keys, then extended with the single letters A to Z and the function keys F1 to
 * F12. fromString looks a name up in that map and returns NONE when the name is not found.
 */
#include "orb/input/keyboard/OrbKey.h"

namespace orb::input::keyboard {

// The initializer of a function-local static runs only once, and C++11 makes that step
// thread-safe. The map is allocated with new and never deleted, so it is never destroyed at
// program exit.
const std::unordered_map<std::string, int>& OrbKey::fromStringMap() {
    static const auto* map = [] {
        auto* m = new std::unordered_map<std::string, int>{
            {"ANY", ANY},
            {"ZERO", ZERO},
            {"ONE", ONE},
            {"TWO", TWO},
            {"THREE", THREE},
            {"FOUR", FOUR},
            {"FIVE", FIVE},
            {"SIX", SIX},
            {"SEVEN", SEVEN},
            {"EIGHT", EIGHT},
            {"NINE", NINE},
            {"PAGEUP", PAGEUP},
            {"PAGEDOWN", PAGEDOWN},
            {"HOME", HOME},
            {"END", END},
            {"INSERT", INSERT},
            {"ESCAPE", ESCAPE},
            {"MINUS", MINUS},
            {"PLUS", PLUS},
            {"DELETE", DELETE},
            {"BACKSPACE", BACKSPACE},
            {"LBRACKET", LBRACKET},
            {"RBRACKET", RBRACKET},
            {"BACKSLASH", BACKSLASH},
            {"CAPSLOCK", CAPSLOCK},
            {"SCROLL_LOCK", SCROLL_LOCK},
            {"NUMLOCK", NUMLOCK},
            {"SEMICOLON", SEMICOLON},
            {"QUOTE", QUOTE},
            {"ENTER", ENTER},
            {"SHIFT", SHIFT},
            {"COMMA", COMMA},
            {"PERIOD", PERIOD},
            {"SLASH", SLASH},
            {"GRAVEACCENT", GRAVEACCENT},
            {"CONTROL", CONTROL},
            {"ALT", ALT},
            {"SPACE", SPACE},
            {"UP", UP},
            {"DOWN", DOWN},
            {"LEFT", LEFT},
            {"RIGHT", RIGHT},
            {"TAB", TAB},
            {"WINDOWS", WINDOWS},
            {"MENU", MENU},
            {"PRINTSCREEN", PRINTSCREEN},
            {"BREAK", BREAK},
            {"NUMPADZERO", NUMPADZERO},
            {"NUMPADONE", NUMPADONE},
            {"NUMPADTWO", NUMPADTWO},
            {"NUMPADTHREE", NUMPADTHREE},
            {"NUMPADFOUR", NUMPADFOUR},
            {"NUMPADFIVE", NUMPADFIVE},
            {"NUMPADSIX", NUMPADSIX},
            {"NUMPADSEVEN", NUMPADSEVEN},
            {"NUMPADEIGHT", NUMPADEIGHT},
            {"NUMPADNINE", NUMPADNINE},
            {"NUMPADMINUS", NUMPADMINUS},
            {"NUMPADPLUS", NUMPADPLUS},
            {"NUMPADPERIOD", NUMPADPERIOD},
            {"NUMPADMULTIPLY", NUMPADMULTIPLY},
            {"NUMPADSLASH", NUMPADSLASH},
        };
        // A to Z are the codes of their upper-case letters; Fn is 111 + n
        // (its name appended, not "F" + ...: gcc 12 reports a false overflow
        // for that at -O3).
        for (char c = 'A'; c <= 'Z'; ++c) (*m)[std::string(1, c)] = c;
        // F1 gives 112 and F12 gives 123. None of these names, and none of the single letters,
        // clash with the listed names, so operator[] only adds entries.
        for (int n = 1; n <= 12; ++n) (*m)[std::string(1, 'F').append(std::to_string(n))] = 111 + n;
        return m;
    }();
    return *map;
}

// The match is exact and case-sensitive: "ESCAPE" finds its code, but "escape" or "f1" give NONE.
int OrbKey::fromString(const std::string& name) {
    const auto& m = fromStringMap();
    auto it = m.find(name);
    return it == m.end() ? NONE : it->second;
}

}  // namespace orb::input::keyboard

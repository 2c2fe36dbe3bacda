/*
 * Names the key codes and key locations carried by keyboard events, as plain integer constants.
 * Only the ends of some consecutive runs are named (digits, letters, keypad digits, function
 * keys). A key inside a run is found by offset from its first code.
 */
#pragma once
// Key codes of the display layer's keyboard events (KeyboardEvent.keyCode);
// the engine's key codes are the same numbers.
namespace stagekit::ui {

struct Keyboard {
    static constexpr int BACKSPACE = 8;
    static constexpr int TAB = 9;
    static constexpr int ENTER = 13;
    static constexpr int SHIFT = 16;
    static constexpr int CONTROL = 17;
    static constexpr int ALTERNATE = 18;
    static constexpr int PAUSE = 19;
    static constexpr int CAPS_LOCK = 20;
    static constexpr int ESCAPE = 27;
    static constexpr int SPACE = 32;
    static constexpr int PAGE_UP = 33;
    static constexpr int PAGE_DOWN = 34;
    static constexpr int END = 35;
    static constexpr int HOME = 36;
    static constexpr int LEFT = 37;
    static constexpr int UP = 38;
    static constexpr int RIGHT = 39;
    static constexpr int DOWN = 40;
    static constexpr int INSERT = 45;
    static constexpr int DELETE = 46;
    // Digits 48-57 and letters 65-90 are their ASCII codes.
    static constexpr int NUMBER_0 = 48;
    static constexpr int NUMBER_9 = 57;
    static constexpr int A = 65;
    static constexpr int Z = 90;
    // Keypad digit n is NUMPAD_0 + n. For example, keypad 7 is 103.
    static constexpr int NUMPAD_0 = 96;
    static constexpr int NUMPAD_9 = 105;
    // The keypad operators follow the keypad digits directly, 106 through 111.
    static constexpr int NUMPAD_MULTIPLY = 106;
    static constexpr int NUMPAD_ADD = 107;
    static constexpr int NUMPAD_ENTER = 108;
    static constexpr int NUMPAD_SUBTRACT = 109;
    static constexpr int NUMPAD_DECIMAL = 110;
    static constexpr int NUMPAD_DIVIDE = 111;
    // Function key Fn is F1 + n - 1. For example, F5 is 116 and F12 is 123.
    static constexpr int F1 = 112;
    static constexpr int F12 = 123;
    // Punctuation keys use two runs of codes, 186-192 and 219-222.
    static constexpr int SEMICOLON = 186;
    static constexpr int EQUAL = 187;
    static constexpr int COMMA = 188;
    static constexpr int MINUS = 189;
    static constexpr int PERIOD = 190;
    static constexpr int SLASH = 191;
    static constexpr int BACKQUOTE = 192;
    static constexpr int LEFTBRACKET = 219;
    static constexpr int BACKSLASH = 220;
    static constexpr int RIGHTBRACKET = 221;
    static constexpr int QUOTE = 222;

    // KeyboardEvent.keyLocation values.
    static constexpr int LOCATION_STANDARD = 0;
    // LOCATION_LEFT and LOCATION_RIGHT tell apart keys that appear twice, such as the two Shift
    // keys.
    static constexpr int LOCATION_LEFT = 1;
    static constexpr int LOCATION_RIGHT = 2;
    static constexpr int LOCATION_NUM_PAD = 3;
};

}  // namespace stagekit::ui

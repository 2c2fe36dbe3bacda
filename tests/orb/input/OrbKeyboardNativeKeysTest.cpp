// The keyboard's reading of the keys the native layer produces: every key it
// sends resolves to the named key it stands for (on a US layout no correction
// applies; on other layouts a key's place and character can make one apply),
// the lookup answers as the correction table's text rule does for any pair of
// codes, and resolving a key takes nothing from the heap.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/sdl/Input.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/KeyboardEvent.h"
#include "support/CountingAllocator.h"

namespace {

using orb::input::keyboard::OrbKey;
using orb::input::keyboard::OrbKeyboard;
using stagekit::events::KeyboardEvent;

// An SDL key as the native layer reads it, and the key it must resolve to.
struct NativeKey {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    int expected;
};

// The native layer's event for a key, as the stage dispatches it.
KeyboardEvent eventOf(const NativeKey& k) {
    return KeyboardEvent(KeyboardEvent::KEY_DOWN, true, false,
                         native::sdl::Input::charCodeFor(k.sym, k.scancode, k.mod),
                         native::sdl::Input::keyCodeFor(k.sym, k.scancode));
}

std::string describe(const KeyboardEvent& e) {
    return std::to_string(e.charCode) + "_" + std::to_string(e.keyCode);
}

// Every key the native layer gives a key code: the letters (plain, shifted
// and with caps lock), the keys it knows by place and those it knows by
// what the layout makes of them; then keys of other layouts.
std::vector<NativeKey> nativeKeys() {
    std::vector<NativeKey> keys;
    for (int i = 0; i < 26; ++i)
        for (Uint16 mod : {Uint16(KMOD_NONE), Uint16(KMOD_LSHIFT), Uint16(KMOD_CAPS)})
            keys.push_back({SDLK_a + i, SDL_Scancode(SDL_SCANCODE_A + i), mod, OrbKey::A + i});
    for (int d = 1; d <= 9; ++d)
        for (Uint16 mod : {Uint16(KMOD_NONE), Uint16(KMOD_LSHIFT)})
            keys.push_back({'0' + d, SDL_Scancode(SDL_SCANCODE_1 + d - 1), mod, OrbKey::ZERO + d});
    keys.push_back({SDLK_0, SDL_SCANCODE_0, KMOD_NONE, OrbKey::ZERO});
    keys.push_back({SDLK_0, SDL_SCANCODE_0, KMOD_LSHIFT, OrbKey::ZERO});
    for (int d = 1; d <= 9; ++d)
        keys.push_back(
            {SDLK_KP_1 + d - 1, SDL_Scancode(SDL_SCANCODE_KP_1 + d - 1), KMOD_NUM, OrbKey::NUMPADZERO + d});
    for (int n = 0; n < 12; ++n)
        keys.push_back({SDLK_F1 + n, SDL_Scancode(SDL_SCANCODE_F1 + n), KMOD_NONE, OrbKey::F1 + n});
    const NativeKey named[] = {
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, OrbKey::NUMPADZERO},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, OrbKey::NUMPADMULTIPLY},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, OrbKey::NUMPADPLUS},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NONE, OrbKey::NUMPADMINUS},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, OrbKey::NUMPADPERIOD},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, OrbKey::NUMPADSLASH},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, OrbKey::ENTER},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, OrbKey::SEMICOLON},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT, OrbKey::SEMICOLON},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE, OrbKey::PLUS},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT, OrbKey::PLUS},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_NONE, OrbKey::COMMA},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LSHIFT, OrbKey::MINUS},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_NONE, OrbKey::PERIOD},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LSHIFT, OrbKey::SLASH},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_LSHIFT, OrbKey::GRAVEACCENT},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT, OrbKey::LBRACKET},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KMOD_NONE, OrbKey::BACKSLASH},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_LSHIFT, OrbKey::RBRACKET},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, OrbKey::QUOTE},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, OrbKey::BACKSPACE},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, OrbKey::TAB},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, OrbKey::ENTER},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, OrbKey::SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, OrbKey::SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, OrbKey::CONTROL},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, OrbKey::CONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, OrbKey::ALT},
        {SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, OrbKey::ALT},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, OrbKey::BREAK},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, OrbKey::CAPSLOCK},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, OrbKey::ESCAPE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LSHIFT, OrbKey::SPACE},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, OrbKey::PAGEUP},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, OrbKey::PAGEDOWN},
        {SDLK_END, SDL_SCANCODE_END, KMOD_NONE, OrbKey::END},
        {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, OrbKey::HOME},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, OrbKey::LEFT},
        {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, OrbKey::UP},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, OrbKey::RIGHT},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_LSHIFT, OrbKey::DOWN},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, OrbKey::INSERT},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, OrbKey::DELETE},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_LGUI, OrbKey::WINDOWS},
        {SDLK_RGUI, SDL_SCANCODE_RGUI, KMOD_RGUI, OrbKey::WINDOWS},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, OrbKey::NUMLOCK},
        {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, KMOD_NONE, OrbKey::SCROLL_LOCK},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, OrbKey::PRINTSCREEN},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KMOD_NONE, OrbKey::MENU},
        {SDLK_MENU, SDL_SCANCODE_MENU, KMOD_NONE, OrbKey::MENU},
        // Other layouts: a key keeps its place's code whatever it types...
        {0xE9, SDL_SCANCODE_2, KMOD_NONE, OrbKey::TWO},                // é on the 2 key
        {'&', SDL_SCANCODE_1, KMOD_NONE, OrbKey::ONE},                 // & on the 1 key
        {0xF6, SDL_SCANCODE_SEMICOLON, KMOD_NONE, OrbKey::SEMICOLON},  // ö
        // ...except where its place and character name a correction.
        {'[', SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, OrbKey::LBRACKET},  // "123_222"
        {']', SDL_SCANCODE_EQUALS, KMOD_LSHIFT, OrbKey::RBRACKET},      // "125_187"
        {'4', SDL_SCANCODE_APOSTROPHE, KMOD_NONE, OrbKey::FOUR},        // "52_222"
        {'6', SDL_SCANCODE_MINUS, KMOD_NONE, OrbKey::SIX},              // "54_189"
    };
    keys.insert(keys.end(), std::begin(named), std::end(named));
    return keys;
}

class NativeKeys : public ::testing::Test {
protected:
    void SetUp() override {
        stage = stagekit::display::Stage::create(nullptr, 320, 200);
        keys = OrbKeyboard::make();
    }
    void TearDown() override { keys->destroy(); }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<OrbKeyboard> keys;
};

TEST_F(NativeKeys, EveryNativeKeyResolvesToTheKeyItStandsFor) {
    for (const NativeKey& k : nativeKeys()) {
        KeyboardEvent e = eventOf(k);
        EXPECT_EQ(keys->resolveKeyCode(e), k.expected)
            << SDL_GetKeyName(k.sym) << " at scancode " << k.scancode << " (" << describe(e) << ")";
    }
}

// The lookup answers as the table's rule: the text of the character code,
// "_" and the key code, both in decimal, names the replacement, if any.
TEST_F(NativeKeys, ResolvingFollowsTheTextRuleForAnyCodes) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN);
    int corrected = 0;
    for (int charCode : {-2147483647 - 1, -1, 2147483647})
        for (int keyCode : {-2147483647 - 1, -1, 0, 65, 2147483647}) {
            e.charCode = charCode;
            e.keyCode = keyCode;
            EXPECT_EQ(keys->resolveKeyCode(e), keyCode) << describe(e);
        }
    for (int charCode = -1; charCode <= 300; ++charCode)
        for (int keyCode = -1; keyCode <= 310; ++keyCode) {
            e.charCode = charCode;
            e.keyCode = keyCode;
            auto it = keys->_nativeCorrection.find(describe(e));
            const int expected = it == keys->_nativeCorrection.end() ? keyCode : it->second;
            corrected += it != keys->_nativeCorrection.end();
            ASSERT_EQ(keys->resolveKeyCode(e), expected) << describe(e);
        }
    EXPECT_EQ(corrected, 45) << "every correction lies in the codes tried";
}

TEST_F(NativeKeys, ResolvingTakesNothingFromTheHeap) {
    std::vector<KeyboardEvent> events;
    for (const NativeKey& k : nativeKeys()) events.push_back(eventOf(k));
    // Pairs the table corrects, and the widest codes (their text is longer
    // than a string holds without the heap).
    constexpr int kLowest = -2147483647 - 1;
    for (auto [charCode, keyCode] : {std::pair{0, 65}, std::pair{126, 233}, std::pair{kLowest, kLowest}})
        events.emplace_back(KeyboardEvent::KEY_DOWN, true, false, charCode, keyCode);
    int sum = 0;
    const std::uint64_t before = benchsupport::allocationsHere();
    for (KeyboardEvent& e : events) sum += keys->resolveKeyCode(e);
    EXPECT_EQ(benchsupport::allocationsHere() - before, 0u);
    EXPECT_NE(sum, 0);
}

}  // namespace

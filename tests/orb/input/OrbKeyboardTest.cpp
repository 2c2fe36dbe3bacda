// The key manager and the keyboard: stage key events to key states, the
// pseudo-keys ANY and NONE, key lists, the native key-code corrections,
// reset and focus loss, and the keyboard the engine's initialisation makes.
#include "orb/input/keyboard/OrbKeyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/KeyboardEvent.h"

namespace {

using orb::input::keyboard::OrbKey;
using orb::input::keyboard::OrbKeyboard;
using S = orb::input::OrbInputStatus;

// The stage is made first so that the keyboard made after it can listen to it; each test
// dispatches its key events through that stage.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = stagekit::display::Stage::create(nullptr, 320, 200);
        keys = OrbKeyboard::make();
    }

    void down(int keyCode, int charCode = -1) {
        stage->dispatchKey(true, keyCode, charFor(keyCode, charCode));
    }
    void up(int keyCode, int charCode = -1) {
        stage->dispatchKey(false, keyCode, charFor(keyCode, charCode));
    }
    // Letters carry their lower-case character, as the platform sends them.
    static int charFor(int keyCode, int charCode) {
        // An explicit character code of 0 or more wins; otherwise a letter gets its lower-case
        // code, e.g. 'W' 87 gives 119, and any other key gets 0.
        if (charCode >= 0) return charCode;
        return keyCode >= 'A' && keyCode <= 'Z' ? keyCode + 32 : 0;
    }
    // find returns null for a code without an input, so call this only with keys that have one.
    int state(int key) { return keys->find(key)->current; }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<OrbKeyboard> keys;
};

TEST_F(KeyboardTest, KeyTableHoldsEveryNamedKey) {
    const auto& map = OrbKey::fromStringMap();
    // The name table holds 100 names and the keyboard 99 inputs, because ANY, code -2, is named
    // but has no input.
    EXPECT_EQ(map.size(), 100u);
    EXPECT_EQ(keys->_keyListArray->size(), 99u);
    EXPECT_EQ(keys->_keyListMap->size(), 99u);
    EXPECT_EQ(keys->find(OrbKey::ANY), nullptr);
    EXPECT_EQ(keys->find(OrbKey::NONE), nullptr);
    const std::pair<const char*, int> named[] = {
        {"A", 65},
        {"Z", 90},
        {"ZERO", 48},
        {"NINE", 57},
        {"F1", 112},
        {"F12", 123},
        {"WINDOWS", 15},
        {"MENU", 302},
        {"PRINTSCREEN", 301},
        {"BREAK", 19},
        {"NUMPADSLASH", 111},
        {"NUMPADPERIOD", 110},
        {"SCROLL_LOCK", 145},
        {"GRAVEACCENT", 192},
        {"ANY", -2},
        {"PLUS", 187},
        {"QUOTE", 222},
        {"CAPSLOCK", 20},
        {"SPACE", 32},
        {"ENTER", 13},
    };
    for (const auto& [name, code] : named) EXPECT_EQ(OrbKey::fromString(name), code) << name;
    std::vector<int> codes;
    for (const auto& [name, code] : map) codes.push_back(code);
    // Sorting first lets adjacent_find spot any code that two names share.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << "codes are distinct";
    // Every input must be found again by its own ID.
    for (const auto& key : *keys->_keyListArray) EXPECT_EQ(keys->find(key->ID), key);
}

TEST_F(KeyboardTest, PressShowsJustPressedForOneStep) {
    down(OrbKey::W);
    keys->update();
    EXPECT_TRUE(keys->checkStatus(OrbKey::W, S::JUST_PRESSED));
    EXPECT_TRUE(keys->checkStatus(OrbKey::W, S::PRESSED));
    keys->update();
    EXPECT_FALSE(keys->checkStatus(OrbKey::W, S::JUST_PRESSED));
    EXPECT_TRUE(keys->pressed->check(OrbKey::W));
    up(OrbKey::W);
    keys->update();
    EXPECT_TRUE(keys->justReleased->check(OrbKey::W));
    EXPECT_TRUE(keys->released->check(OrbKey::W));
    keys->update();
    EXPECT_FALSE(keys->justReleased->check(OrbKey::W));
    EXPECT_EQ(state(OrbKey::W), S::RELEASED);
}

TEST_F(KeyboardTest, PressAndReleaseBetweenTwoStepsAndTwoPresses) {
    // A quick tap: the step sees the press, the next one the release.
    down(OrbKey::A);
    up(OrbKey::A);
    keys->update();
    EXPECT_TRUE(keys->checkStatus(OrbKey::A, S::JUST_PRESSED));
    EXPECT_TRUE(keys->justPressed->get_ANY());
    EXPECT_FALSE(keys->checkStatus(OrbKey::A, S::JUST_RELEASED));
    keys->update();
    EXPECT_TRUE(keys->checkStatus(OrbKey::A, S::JUST_RELEASED));
    EXPECT_FALSE(keys->checkStatus(OrbKey::A, S::PRESSED));
    keys->update();
    EXPECT_EQ(state(OrbKey::A), S::RELEASED);

    down(OrbKey::S);
    // A second press before any step counts as held, so the step sees pressed rather than just
    // pressed.
    down(OrbKey::S);  // a key repeat before the step
    keys->update();
    EXPECT_FALSE(keys->checkStatus(OrbKey::S, S::JUST_PRESSED));
    EXPECT_TRUE(keys->checkStatus(OrbKey::S, S::PRESSED));
}

TEST_F(KeyboardTest, AnyAndNonePseudoKeys) {
    // With no key down, NONE reads pressed and ANY does not; for released the question flips,
    // since every key is up.
    EXPECT_TRUE(keys->checkStatus(OrbKey::NONE, S::PRESSED));
    EXPECT_FALSE(keys->checkStatus(OrbKey::ANY, S::PRESSED));
    EXPECT_FALSE(keys->released->get_NONE()) << "every key is up";
    EXPECT_TRUE(keys->released->get_ANY());
    down(OrbKey::SPACE);
    keys->update();
    EXPECT_TRUE(keys->checkStatus(OrbKey::ANY, S::JUST_PRESSED));
    EXPECT_TRUE(keys->checkStatus(OrbKey::ANY, S::PRESSED));
    EXPECT_FALSE(keys->checkStatus(OrbKey::NONE, S::PRESSED));
    // Once a key goes down, NONE is asked for just released and answers true.
    EXPECT_TRUE(keys->checkStatus(OrbKey::NONE, S::JUST_RELEASED));
    EXPECT_TRUE(keys->released->get_ANY()) << "the other keys are up";
    EXPECT_FALSE(keys->released->get_NONE());
    // 7, -3 and 3 lie outside the four states, so every kind of key answers false.
    for (int bad : {7, -2 - 1, 3}) {
        EXPECT_FALSE(keys->checkStatus(OrbKey::ANY, bad)) << bad;
        EXPECT_FALSE(keys->checkStatus(OrbKey::NONE, bad)) << bad;
        EXPECT_FALSE(keys->checkStatus(OrbKey::SPACE, bad)) << bad;
    }
    EXPECT_FALSE(keys->checkStatus(300, S::RELEASED)) << "a code without an input";
}

TEST_F(KeyboardTest, KeyArrays) {
    // A null list and an empty list both answer false.
    EXPECT_FALSE(keys->checkKeyArrayState(static_cast<const std::vector<int>*>(nullptr), S::RELEASED));
    EXPECT_FALSE(keys->checkKeyArrayState(std::vector<OrbKey>{}, S::RELEASED));
    down(OrbKey::NUMPADPLUS);
    keys->update();
    up(OrbKey::NUMPADPLUS);
    keys->update();
    const std::vector<OrbKey> volumeUp = {OrbKey::PLUS, OrbKey::NUMPADPLUS};
    EXPECT_TRUE(keys->checkKeyArrayState(volumeUp, S::JUST_RELEASED));
    // Neither MINUS nor code 300, which has no input, was just released; ANY in the list makes the
    // next check true.
    EXPECT_FALSE(keys->checkKeyArrayState(std::vector<OrbKey>{OrbKey::MINUS, 300}, S::JUST_RELEASED));
    EXPECT_TRUE(keys->checkKeyArrayState(std::vector<OrbKey>{300, OrbKey::ANY}, S::JUST_RELEASED));
}

TEST_F(KeyboardTest, ResetAndFocusLossReleaseHeldKeys) {
    // Runs the same script once with reset and once with onFocusLost, called through a member
    // pointer.
    for (auto release : {&OrbKeyboard::reset, &OrbKeyboard::onFocusLost}) {
        down(OrbKey::D);
        keys->update();
        keys->update();
        ((*keys).*release)();
        keys->update();
        EXPECT_TRUE(keys->checkStatus(OrbKey::D, S::JUST_RELEASED));
        keys->update();
        EXPECT_EQ(state(OrbKey::D), S::RELEASED) << "still down, but reads released";
        // The key was never lifted, but a repeat after the release now reads as a new press.
        down(OrbKey::D);  // a key repeat presses it again
        keys->update();
        EXPECT_TRUE(keys->checkStatus(OrbKey::D, S::JUST_PRESSED));
        up(OrbKey::D);
        keys->update();
        keys->update();
        EXPECT_EQ(state(OrbKey::D), S::RELEASED);
    }
    down(OrbKey::D);
    keys->update();
    keys->onFocus();
    EXPECT_EQ(state(OrbKey::D), S::JUST_PRESSED) << "focus gained changes nothing";
}

// While disabled, events are ignored but states still age: Z goes from just pressed to pressed,
// its release is lost, and X never goes down.
TEST_F(KeyboardTest, DisabledIgnoresEventsButAges) {
    down(OrbKey::Z);
    keys->enabled = false;
    keys->update();
    EXPECT_EQ(state(OrbKey::Z), S::JUST_PRESSED);
    up(OrbKey::Z);
    keys->update();
    EXPECT_EQ(state(OrbKey::Z), S::PRESSED) << "a release while disabled is lost";
    down(OrbKey::X);
    keys->update();
    EXPECT_EQ(state(OrbKey::X), S::RELEASED);
    keys->enabled = true;
    up(OrbKey::Z);
    keys->update();
    EXPECT_TRUE(keys->checkStatus(OrbKey::Z, S::JUST_RELEASED));
}

TEST_F(KeyboardTest, NativeCorrections) {
    struct Case {
        // A pressed value of -1 means the event must change no key.
        int charCode, keyCode, pressed;  // pressed -1: no key changes
    };
    const Case cases[] = {
        {0, 64, OrbKey::INSERT},
        {0, 65, OrbKey::END},
        {0, 67, OrbKey::PAGEDOWN},
        {0, 69, -1},
        {0, 73, OrbKey::PAGEUP},
        {0, 266, OrbKey::DELETE},
        {123, 222, OrbKey::LBRACKET},
        {125, 187, OrbKey::RBRACKET},
        {126, 233, OrbKey::GRAVEACCENT},
        {0, 80, OrbKey::F1},
        {0, 86, OrbKey::F7},
        {0, 90, OrbKey::F11},
        {48, 224, OrbKey::ZERO},
        {49, 38, OrbKey::ONE},
        {50, 233, OrbKey::TWO},
        {51, 34, OrbKey::THREE},
        {52, 222, OrbKey::FOUR},
        {53, 40, OrbKey::FIVE},
        {54, 189, OrbKey::SIX},
        {55, 232, OrbKey::SEVEN},
        {56, 95, OrbKey::EIGHT},
        {57, 231, OrbKey::NINE},
        {48, 64, OrbKey::NUMPADZERO},
        {53, 69, OrbKey::NUMPADFIVE},
        {57, 73, OrbKey::NUMPADNINE},
        {43, 75, OrbKey::NUMPADPLUS},
        {45, 77, OrbKey::NUMPADMINUS},
        {47, 79, OrbKey::SLASH},
        {46, 78, OrbKey::NUMPADPERIOD},
        {42, 74, OrbKey::NUMPADMULTIPLY},
        {97, 65, OrbKey::A},
        {119, 87, OrbKey::W},
        {0, 111, OrbKey::NUMPADSLASH},
        {0, 300, -1},
    };
    EXPECT_EQ(keys->_nativeCorrection.size(), 45u);
    for (const Case& c : cases) {
        // A fresh keyboard for each case keeps earlier presses from leaking in; it hears the same
        // stage dispatch as the fixture's keyboard and is destroyed after each case.
        auto fresh = OrbKeyboard::make();
        std::vector<int> before;
        stage->dispatchKey(true, c.keyCode, c.charCode);
        fresh->update();
        std::vector<int> down;
        // Gathers every input that is not released, so exactly one key, the corrected one, must be
        // down.
        for (const auto& key : *fresh->_keyListArray)
            if (key->current != S::RELEASED) down.push_back(key->ID);
        const std::string what = std::to_string(c.charCode) + "_" + std::to_string(c.keyCode);
        // 0_69 is dropped by the corrections, and 0_300 matches no correction and has no input.
        if (c.pressed < 0) {
            EXPECT_TRUE(down.empty()) << what;
        } else {
            EXPECT_EQ(down, std::vector<int>{c.pressed}) << what;
        }
        fresh->destroy();
    }
}

TEST_F(KeyboardTest, PreventDefaultKeysStopLaterListeners) {
    int later = 0;
    stage->addEventListener("keyDown", [&later](stagekit::events::Event&) { ++later; });
    // SPACE in preventDefaultKeys stops the listener added earlier, even while the keyboard is
    // disabled.
    keys->preventDefaultKeys->push_back(OrbKey::SPACE);
    keys->enabled = false;
    down(OrbKey::SPACE);
    EXPECT_EQ(later, 0) << "stopped while disabled too";
    stage->dispatchKey(true, 69, 0);  // dropped by the corrections: no input, never stopped
    EXPECT_EQ(later, 1);
    // ENTER is not in the list, so the later listener still hears it.
    down(OrbKey::ENTER);
    EXPECT_EQ(later, 2);
}

TEST_F(KeyboardTest, DestroyStopsListening) {
    // Destroying drops the key list, and the later events, update and reset must not touch it.
    keys->destroy();
    EXPECT_EQ(keys->_keyListArray, nullptr);
    down(OrbKey::A);  // must not reach the dropped maps
    keys->update();
    keys->reset();
    EXPECT_FALSE(keys->checkStatus(OrbKey::A, S::PRESSED));
    EXPECT_FALSE(stage->hasEventListener("keyDown"));
    // A keyboard freed by dropping its last shared pointer must also take its stage listeners
    // away.
    auto other = OrbKeyboard::make();
    other.reset();
    EXPECT_FALSE(stage->hasEventListener("keyUp")) << "a freed keyboard leaves nothing behind";
}

struct KeyProbe : orb::OrbState {
    ORB_CLASS(KeyProbe, orb::OrbState)
    void update(double elapsed) override {
        // Logs UP's state each time the state updates, one entry per game step.
        if (log) log->push_back(orb::OrbG::keys->find(OrbKey::UP)->current);
        orb::OrbState::update(elapsed);
    }
    std::vector<int>* log = nullptr;
};

// The engine's initialisation makes the keyboard the first input manager, and
// a stage key event reads as just pressed during the next step.
TEST(KeyboardInGame, InitRegistersTheKeyboardFirst) {
    // Clears the global input list so that index 0 can only be this game's keyboard.
    orb::OrbG::inputs->list.clear();
    auto stage = stagekit::display::Stage::create(nullptr, 640, 360);
    int now = 0;
    std::vector<int> seen;
    auto game = orb::OrbGame::make(
        640, 360,
        [&seen] {
            auto s = KeyProbe::make();
            s->log = &seen;
            return std::static_pointer_cast<orb::OrbState>(s);
        },
        60, 60, true);
    game->getTimer = [&now] { return now; };
    stage->addChild(game);
    ASSERT_NE(orb::OrbG::keys, nullptr);
    ASSERT_FALSE(orb::OrbG::inputs->list.empty());
    EXPECT_EQ(orb::OrbG::inputs->list[0], orb::OrbG::keys);
    stage->dispatchKey(true, OrbKey::UP, 0);
    // The timer moves by 17 per frame, just over 1000/60; the three logged entries show that each
    // frame ran one step.
    now += 17;
    stage->frame();
    stage->dispatchKey(false, OrbKey::UP, 0);
    now += 17;
    stage->frame();
    now += 17;
    stage->frame();
    // The press and release each fall between two frames, so successive steps read just pressed,
    // just released, then released.
    EXPECT_EQ(seen, (std::vector<int>{S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}));
    // Clears the global input list and game so later tests start without them.
    orb::OrbG::inputs->list.clear();
    orb::OrbG::game = nullptr;
}

}  // namespace

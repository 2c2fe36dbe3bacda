#pragma once
// Turns the stage's key events into per-key input states and answers
// questions about them: is this key pressed, was any key just released, is
// none pressed. Generic over the key code type (a 32-bit integer code) and the
// class of its four key lists; a subclass creates the key inputs. Once per step
// the game (OrbGame::updateInput, over every registered input manager) ages
// every key through update().
//
// reset() and a lost window focus release every key (held keys then read just
// released once); they do not clear them.
#include <memory>
#include <unordered_map>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/input/IOrbKeyStates.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/OrbInput.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/OrbStageListeners.h"
#include "runtime/Func.h"
#include "stagekit/events/KeyboardEvent.h"

namespace orb::input {

template <class Key, class KeyList>
class OrbKeyManager : public IOrbKeyStates {
    ORB_CLASS(OrbKeyManager, void)

    using KeyInput = OrbInput<Key>;
    using KeyListFactory = runtime::Func<std::shared_ptr<KeyList>(int status, OrbKeyManager* manager)>;

    // Listens to the stage's "keyDown" and "keyUp" and makes the four lists;
    // the subclass adds the key inputs afterwards.
    void construct(KeyListFactory createKeyList) {
        _keyListMap = std::make_shared<std::unordered_map<int, std::shared_ptr<KeyInput>>>();
        _keyListArray = std::make_shared<std::vector<std::shared_ptr<KeyInput>>>();
        preventDefaultKeys = std::make_shared<std::vector<Key>>();
        enabled = true;
        _listeners.attach();
        _listeners.add(stagekit::events::KeyboardEvent::KEY_DOWN,
                       Listener(this, &OrbKeyManager::handleKeyDown));
        _listeners.add(stagekit::events::KeyboardEvent::KEY_UP, Listener(this, &OrbKeyManager::handleKeyUp));
        if (createKeyList) {
            pressed = createKeyList(OrbInputStatus::PRESSED, this);
            released = createKeyList(OrbInputStatus::RELEASED, this);
            justPressed = createKeyList(OrbInputStatus::JUST_PRESSED, this);
            justReleased = createKeyList(OrbInputStatus::JUST_RELEASED, this);
        }
    }

    void update() override {
        if (!_keyListArray) return;
        for (const auto& key : *_keyListArray)
            if (key) key->update();
    }

    // Releases every key: held keys read just released in the next step.
    void reset() override {
        if (!_keyListArray) return;
        for (const auto& key : *_keyListArray)
            if (key) key->release();
    }

    void onFocus() override {}
    void onFocusLost() override { reset(); }

    // Drops the keys and stops listening to the stage.
    void destroy() override {
        _listeners.removeAll();
        _keyListArray = nullptr;
        _keyListMap = nullptr;
    }

    virtual void onKeyUp(stagekit::events::KeyboardEvent& event) { onKeyEvent(event, false); }
    virtual void onKeyDown(stagekit::events::KeyboardEvent& event) { onKeyEvent(event, true); }
    // The key code of a stage key event.
    virtual int resolveKeyCode(stagekit::events::KeyboardEvent& event) { return event.keyCode; }

    // A key listed in preventDefaultKeys stops the event from reaching later
    // listeners (also while the manager is disabled).
    void handlePreventDefaultKeys(int keyCode, stagekit::events::Event& event) {
        auto key = find(keyCode);
        if (!key || !preventDefaultKeys) return;
        for (const auto& k : *preventDefaultKeys) {
            if (static_cast<int>(k) == static_cast<int>(key->ID)) {
                event.stopImmediatePropagation();
                event.stopPropagation();
                return;
            }
        }
    }

    // -2 (any key) and -1 (no key) answer through the lists' ANY and NONE;
    // a code without an input, or a status that is none of the four, is false.
    bool checkStatus(int keyCode, int status) const {
        const bool known = status >= OrbInputStatus::JUST_RELEASED && status <= OrbInputStatus::JUST_PRESSED;
        if (keyCode == -2 && known) return listOf(status) && listOf(status)->get_ANY();
        if (keyCode == -1 && known) return listOf(status) && listOf(status)->get_NONE();
        if (find(keyCode)) return checkStatusUnsafe(keyCode, status);
        return false;
    }

    bool checkStatusUnsafe(int keyCode, int status) const override {
        auto key = find(keyCode);
        return key && key->hasState(status);
    }

    bool anyKeyHasState(int status) const override {
        if (!_keyListArray) return false;
        for (const auto& key : *_keyListArray)
            if (key && key->hasState(status)) return true;
        return false;
    }

    // True at the first key of the array in the state; a null array is false.
    template <class Keys>
    bool checkKeyArrayState(const Keys* keys, int state) const {
        if (!keys) return false;
        for (const auto& key : *keys)
            if (checkStatus(static_cast<int>(key), state)) return true;
        return false;
    }
    template <class Keys>
    bool checkKeyArrayState(const std::shared_ptr<Keys>& keys, int state) const {
        return checkKeyArrayState(keys.get(), state);
    }
    bool checkKeyArrayState(const std::vector<Key>& keys, int state) const {
        return checkKeyArrayState(&keys, state);
    }

    // The input of a key code, or null.
    std::shared_ptr<KeyInput> find(int keyCode) const {
        if (!_keyListMap) return nullptr;
        auto it = _keyListMap->find(keyCode);
        return it == _keyListMap->end() ? nullptr : it->second;
    }

    // While false, key events change no key state.
    bool enabled = true;
    // Keys whose events are stopped from reaching later listeners.
    std::shared_ptr<std::vector<Key>> preventDefaultKeys;
    std::shared_ptr<KeyList> pressed;
    std::shared_ptr<KeyList> justPressed;
    std::shared_ptr<KeyList> released;
    std::shared_ptr<KeyList> justReleased;
    // Every key's input in the subclass's order (entries may be null), and the
    // same inputs by key code.
    std::shared_ptr<std::vector<std::shared_ptr<KeyInput>>> _keyListArray;
    std::shared_ptr<std::unordered_map<int, std::shared_ptr<KeyInput>>> _keyListMap;

private:
    using Listener = OrbStageListeners::Listener;

    void handleKeyDown(stagekit::events::Event& e) {
        if (auto* k = dynamic_cast<stagekit::events::KeyboardEvent*>(&e)) onKeyDown(*k);
    }
    void handleKeyUp(stagekit::events::Event& e) {
        if (auto* k = dynamic_cast<stagekit::events::KeyboardEvent*>(&e)) onKeyUp(*k);
    }

    void onKeyEvent(stagekit::events::KeyboardEvent& event, bool down) {
        const int code = resolveKeyCode(event);
        handlePreventDefaultKeys(code, event);
        if (!enabled) return;
        auto key = find(code);
        if (!key) return;
        if (down) {
            key->press();
        } else {
            key->releaseFromEvent();
        }
    }

    const KeyList* listOf(int status) const {
        switch (status) {
            case OrbInputStatus::JUST_RELEASED:
                return justReleased.get();
            case OrbInputStatus::RELEASED:
                return released.get();
            case OrbInputStatus::PRESSED:
                return pressed.get();
            default:
                return justPressed.get();
        }
    }

    OrbStageListeners _listeners;
};

}  // namespace orb::input

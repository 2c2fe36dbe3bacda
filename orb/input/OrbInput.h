#pragma once
// The state machine of one input (a key, a mouse button, a touch, a gamepad
// control). Platform events move it with press() and release(); once per game
// step its owner ages it with update(), so that just pressed and just released
// are each seen during exactly one step: the first step after the event.
//
//   before            last 0  current 0   released
//   press()           last 0  current 2
//   step: update()    last 2  current 2   just pressed (and pressed)
//   step: update()    last 1  current 1   pressed
//   release()         last 1  current -1
//   step: update()    last -1 current -1  just released (and released)
//   step: update()    last 0  current 0   released
//
// Event-driven owners (keys, mouse buttons, touches) release through
// releaseFromEvent(): a press and a release that both arrive between the same
// two steps then still count as a press, seen just pressed in the next step,
// and the release follows in the step after that:
//
//   press()             last 0  current 2
//   releaseFromEvent()  last 0  current 2   (release held back)
//   step: update()      last 2  current 2   just pressed
//   step: update()      last -1 current -1  just released
//   step: update()      last 0  current 0   released
#include "orb/OrbClass.h"
#include "orb/input/IOrbInput.h"
#include "orb/input/OrbInputStatus.h"

namespace orb::input {

template <class T>
class OrbInput : public IOrbInput {
    ORB_CLASS(OrbInput, void)

    void construct(T id = T()) { ID = id; }

    void press() {
        if (_releaseHeld) {
            // The held-back release never reached a step: the input simply
            // stays down, and a press no step has seen yet stays just pressed.
            _releaseHeld = false;
            if (!pressSeen()) return;
        }
        last = current;
        current = current > OrbInputStatus::RELEASED ? OrbInputStatus::PRESSED : OrbInputStatus::JUST_PRESSED;
    }

    void release() {
        _releaseHeld = false;
        last = current;
        current =
            current > OrbInputStatus::RELEASED ? OrbInputStatus::JUST_RELEASED : OrbInputStatus::RELEASED;
    }

    // A release reported by a platform event. When no step has seen the press
    // it ends yet, the release waits for the step after the one that sees it.
    void releaseFromEvent() {
        if (pressSeen() || current != OrbInputStatus::JUST_PRESSED) {
            release();
        } else {
            _releaseHeld = true;
        }
    }

    virtual void update() {
        if (_releaseHeld && pressSeen()) {
            _releaseHeld = false;
            last = current = OrbInputStatus::JUST_RELEASED;
            return;
        }
        if (last == OrbInputStatus::JUST_RELEASED && current == OrbInputStatus::JUST_RELEASED) {
            last = current = OrbInputStatus::RELEASED;
        } else if (last == OrbInputStatus::JUST_PRESSED && current == OrbInputStatus::JUST_PRESSED) {
            last = current = OrbInputStatus::PRESSED;
        } else {
            last = current;
        }
    }

    void reset() {
        current = last = OrbInputStatus::RELEASED;
        _releaseHeld = false;
    }

    // RELEASED counts a just-released input as released; any other value
    // than the four states is false.
    bool hasState(int state) const {
        switch (state) {
            case OrbInputStatus::JUST_RELEASED:
                return current == OrbInputStatus::JUST_RELEASED;
            case OrbInputStatus::RELEASED:
                return current == OrbInputStatus::RELEASED || current == OrbInputStatus::JUST_RELEASED;
            case OrbInputStatus::PRESSED:
                return current == OrbInputStatus::PRESSED || current == OrbInputStatus::JUST_PRESSED;
            case OrbInputStatus::JUST_PRESSED:
                return current == OrbInputStatus::JUST_PRESSED;
            default:
                return false;
        }
    }

    bool get_justReleased() const override { return current == OrbInputStatus::JUST_RELEASED; }
    bool get_pressed() const override {
        return current == OrbInputStatus::PRESSED || current == OrbInputStatus::JUST_PRESSED;
    }
    bool get_justPressed() const override { return current == OrbInputStatus::JUST_PRESSED; }

    // What the input stands for: a key code, a mouse button id, a touch
    // point id or a raw gamepad control id.
    T ID = T();
    // The state seen during the current step.
    int current = OrbInputStatus::RELEASED;
    // The state at the previous update() or event.
    int last = OrbInputStatus::RELEASED;

private:
    // A just-pressed input that a step has already seen as just pressed.
    bool pressSeen() const {
        return current == OrbInputStatus::JUST_PRESSED && last == OrbInputStatus::JUST_PRESSED;
    }

    // A release from releaseFromEvent() waits for the step after the press.
    bool _releaseHeld = false;
};

}  // namespace orb::input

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
#include "orb/OrbClass.h"
#include "orb/input/IOrbInput.h"
#include "orb/input/OrbInputStatus.h"

namespace orb::input {

template <class T>
class OrbInput : public IOrbInput {
    ORB_CLASS(OrbInput, void)

    void construct(T id = T()) { ID = id; }

    void press() {
        last = current;
        current = current > OrbInputStatus::RELEASED ? OrbInputStatus::PRESSED : OrbInputStatus::JUST_PRESSED;
    }

    void release() {
        last = current;
        current =
            current > OrbInputStatus::RELEASED ? OrbInputStatus::JUST_RELEASED : OrbInputStatus::RELEASED;
    }

    virtual void update() {
        if (last == OrbInputStatus::JUST_RELEASED && current == OrbInputStatus::JUST_RELEASED) {
            last = current = OrbInputStatus::RELEASED;
        } else if (last == OrbInputStatus::JUST_PRESSED && current == OrbInputStatus::JUST_PRESSED) {
            last = current = OrbInputStatus::PRESSED;
        } else {
            last = current;
        }
    }

    void reset() { current = last = OrbInputStatus::RELEASED; }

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
};

}  // namespace orb::input

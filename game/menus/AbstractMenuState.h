#pragma once
// The base of the game's menu screens: a substate drawn over the play state
// (transparent background) that reads a confirm button (SPACE, Z or a face
// button of the first active gamepad) and a pointer (the left mouse button or
// a touch) through its own actions, which it updates itself once per step.
//
// For the first half second of step time nothing counts. After that each of
// the two inputs stays blocked until the first step in which it is not held,
// so a button held when the screen opened has to be let go first; from then
// on every release of a confirm input calls navigateConfirm() and every
// release of the pointer over a sprite is a click (checkClicked).
#include <memory>

#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"
#include "orb/OrbSubState.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"

namespace game::menu {

class AbstractMenuState : public orb::OrbSubState {
    ORB_CLASS(AbstractMenuState, orb::OrbSubState)

    using Digital = std::shared_ptr<orb::input::actions::OrbActionDigital>;
    using Analog = std::shared_ptr<orb::input::actions::OrbActionAnalog>;

    void construct();

    // The members' update, then the actions, the pointer's position, the
    // opening delay and the confirm test.
    void update(double elapsed) override;
    void destroy() override;

    // The screen's answer to the confirm button.
    virtual void navigateConfirm() = 0;

    // Whether the pointer was let go over the sprite in this step while the
    // pointer is free: pixel-perfect on a non-transparent pixel under the
    // rounded pointer position, or else anywhere inside the sprite's box.
    // The sprite must exist.
    bool checkClicked(const std::shared_ptr<orb::OrbSprite>& sprite, bool pixelPerfect = true);

    Digital buttonPressed;
    Digital buttonReleased;
    bool buttonBlocked = true;
    Analog analogPosition;
    Digital pointerPressed;
    Digital pointerReleased;
    bool pointerBlocked = true;
    double pointerX = 0;
    double pointerY = 0;
    // Step time left before any input counts, in seconds.
    double delay = 0.5;
};

}  // namespace game::menu

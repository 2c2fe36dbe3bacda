#include "game/menus/AbstractMenuState.h"

#include <cmath>

#include "game/input/ActionInputAnalogTouchPosition.h"
#include "game/input/ActionInputDigitalTouch.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/OrbCollision.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::menu {

using orb::input::OrbInputStatus;
using orb::input::actions::OrbActionAnalog;
using orb::input::actions::OrbActionDigital;
using orb::input::keyboard::OrbKey;

namespace {

// The confirm inputs: SPACE, Z and the four face buttons A, B, X, Y of the
// first active gamepad, all with one trigger.
std::shared_ptr<OrbActionDigital> confirmInputs(int trigger) {
    auto action = OrbActionDigital::make();
    action->addKey(OrbKey::SPACE, trigger)->addKey(OrbKey::Z, trigger);
    for (int faceButton = 0; faceButton < 4; ++faceButton) action->addGamepad(faceButton, trigger);
    return action;
}

// The pointer buttons: the left mouse button, then any touch.
std::shared_ptr<OrbActionDigital> pointerInputs(int trigger) {
    auto action = OrbActionDigital::make();
    action->addMouse(-1, trigger);
    action->add(input::ActionInputDigitalTouch::make(trigger));
    return action;
}

// Half up: floor(v + 0.5), as a 32-bit integer.
int roundHalfUp(double v) { return runtime::toInt(std::floor(v + 0.5)); }

}  // namespace

void AbstractMenuState::construct() {
    buttonBlocked = true;
    pointerBlocked = true;
    delay = 0.5;
    pointerX = 0;
    pointerY = 0;
    super::construct();

    buttonPressed = confirmInputs(OrbInputStatus::PRESSED);
    buttonReleased = confirmInputs(OrbInputStatus::JUST_RELEASED);
    analogPosition = OrbActionAnalog::make();
    analogPosition->addMousePosition(OrbInputStatus::PRESSED,
                                     orb::input::actions::OrbActionInputAnalog::EITHER);
    analogPosition->add(input::ActionInputAnalogTouchPosition::make(
        OrbInputStatus::PRESSED, orb::input::actions::OrbActionInputAnalog::EITHER));
    pointerPressed = pointerInputs(OrbInputStatus::PRESSED);
    pointerReleased = pointerInputs(OrbInputStatus::JUST_RELEASED);
}

void AbstractMenuState::update(double elapsed) {
    super::update(elapsed);

    // Not registered anywhere: the menu evaluates its actions itself.
    for (const auto& action : {buttonPressed, buttonReleased})
        if (action) action->update();
    if (analogPosition) analogPosition->update();
    for (const auto& action : {pointerPressed, pointerReleased})
        if (action) action->update();

    // The position is only taken in steps in which it moved.
    if (analogPosition && analogPosition->triggered) {
        pointerX = analogPosition->get_x();
        pointerY = analogPosition->get_y();
    }

    if (delay > 0) {
        delay -= elapsed;
        return;
    }
    // Unblocking comes first, so a key held since the screen opened confirms
    // in the very step it is let go.
    if (buttonPressed && !buttonPressed->triggered) buttonBlocked = false;
    if (pointerPressed && !pointerPressed->triggered) pointerBlocked = false;
    if (buttonReleased && buttonReleased->triggered && !buttonBlocked) navigateConfirm();
}

bool AbstractMenuState::checkClicked(const std::shared_ptr<orb::OrbSprite>& sprite, bool pixelPerfect) {
    if (!pointerReleased || !pointerReleased->triggered || pointerBlocked) return false;
    if (!sprite) return false;
    if (pixelPerfect)
        return orb::util::OrbCollision::pixelPerfectPointCheck(roundHalfUp(pointerX), roundHalfUp(pointerY),
                                                               sprite);
    auto point = orb::math::OrbPoint::weak(pointerX, pointerY);
    const bool inside = sprite->overlapsPoint(point);
    point->putWeak();  // back to the pool whether or not the test did it
    return inside;
}

// The actions hold nothing of the screen and go with it.
void AbstractMenuState::destroy() { super::destroy(); }

RUNTIME_REGISTRATION(game_menus_AbstractMenuState) {
    runtime::Type::define<AbstractMenuState>("menu.AbstractMenuState");
}

}  // namespace game::menu

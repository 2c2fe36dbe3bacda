/*
 * Sets up the player's character and runs it each frame. construct loads the spin animation,
 * shrinks the hit box, picks the single fire mode and registers an action manager with six actions
 * bound to keys, pad controls and touch. update reads those actions to move the sprite, clamps it
 * inside the field, then hands the position and the shoot state to the current fire mode. hurt and
 * update share hitTimer: a hit sets it, update counts it down, and hurt ignores blows while it is
 * above zero. set_power swaps the fire mode, and destroy stops the flicker and unregisters the
 * actions.
 */
#include "game/play/Velora.h"

#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "game/input/ActionInputAnalogTouchMotion.h"
#include "game/input/ActionInputDigitalTouch.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"
#include "orb/input/actions/OrbActionInputAnalog.h"
#include "orb/input/actions/OrbActionManager.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/math/OrbPoint.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game {

using orb::OrbG;
using orb::input::OrbInputStatus;
using orb::input::actions::OrbActionAnalog;
using orb::input::actions::OrbActionDigital;
using orb::input::actions::OrbActionInputAnalog;
using orb::input::actions::OrbActionManager;
using orb::input::keyboard::OrbKey;
using Pad = orb::input::gamepad::OrbGamepadControlId;

namespace {

// Pixels of finger motion per unit of movement.
constexpr int TOUCH_PIXELS_PER_UNIT = 5;

// Maps a power level to a new fire mode that feeds the given halo group. A negative level falls to
// the default case and gets the quad mode, as does any level above 2.
std::shared_ptr<AbstractFireMode> fireModeFor(int power, const AbstractFireMode::HaloGroupRef& halos) {
    switch (power) {
        case 0:
            return SingleFireMode::make(halos);
        case 1:
            return DoubleFireMode::make(halos);
        case 2:
            return TripleFireMode::make(halos);
        default:
            return QuadFireMode::make(halos);
    }
}

}  // namespace

// Power and hitTimer go back to zero before anything else, so the character starts at level 0,
// matching the single fire mode set below, and can be hurt at once.
void Velora::construct(HaloGroupRef haloGroup_) {
    power = 0;
    hitTimer = 0;
    OrbSprite::construct(0, 0);
    haloGroup = std::move(haloGroup_);

    loadGraphic(IMAGE, true, 519, 458);
    // 29 entries over a sheet of 28 frames: the last one is dropped.
    auto spin = std::make_shared<std::vector<int>>(29);
    std::iota(spin->begin(), spin->end(), 0);
    animation->add("spin", spin, 24, true, false, false);
    animation->play("spin");

    // The hit box is a small square inside the picture.
    setSize(60, 60);
    // The offset moves the 60 × 60 box 426 px right and 270 px down into the picture. The origin
    // at (461, 300) lies 35 px right of and 30 px below that box's corner.
    offset->set(426, 270);
    origin->set(461, 300);

    // This matches power 0, the mode fireModeFor would give for that level.
    fireMode = SingleFireMode::make(haloGroup);
    health = 3;

    // The engine keeps one manager of a class: the one it returns is ours
    // unless an earlier character is still registered.
    actions = OrbG::inputs->add(OrbActionManager::make());

    // The six actions live only in this manager, so destroy drops all of them with it.
    up = OrbActionDigital::make();
    down = OrbActionDigital::make();
    left = OrbActionDigital::make();
    right = OrbActionDigital::make();
    shoot = OrbActionDigital::make();
    move = OrbActionAnalog::make();
    actions->addActions({up, down, left, right, shoot, move});

    // Every binding uses the PRESSED status, so an action reads as triggered for as long as its
    // input is held.
    constexpr int pressed = OrbInputStatus::PRESSED;
    up->addKey(OrbKey::UP, pressed)->addKey(OrbKey::W, pressed);
    down->addKey(OrbKey::DOWN, pressed)->addKey(OrbKey::S, pressed);
    left->addKey(OrbKey::LEFT, pressed)->addKey(OrbKey::A, pressed);
    right->addKey(OrbKey::RIGHT, pressed)->addKey(OrbKey::D, pressed);
    shoot->addKey(OrbKey::SPACE, pressed)->addKey(OrbKey::Z, pressed);

    // Both sticks feed the one analog move action.
    move->addGamepad(Pad::RIGHT_ANALOG_STICK, pressed, OrbActionInputAnalog::EITHER)
        ->addGamepad(Pad::LEFT_ANALOG_STICK, pressed, OrbActionInputAnalog::EITHER);

    up->addGamepad(Pad::DPAD_UP, pressed);
    down->addGamepad(Pad::DPAD_DOWN, pressed);
    left->addGamepad(Pad::DPAD_LEFT, pressed);
    right->addGamepad(Pad::DPAD_RIGHT, pressed);
    // Eight pad controls, triggers and shoulders included, all fire.
    for (int button : {Pad::A, Pad::B, Pad::X, Pad::Y, Pad::LEFT_TRIGGER, Pad::LEFT_SHOULDER,
                       Pad::RIGHT_TRIGGER, Pad::RIGHT_SHOULDER})
        shoot->addGamepad(button, pressed);

    // Finger motion also moves the character, at 5 pixels of drag per unit of movement, and any
    // touch fires.
    move->add(input::ActionInputAnalogTouchMotion::make(pressed, OrbActionInputAnalog::EITHER,
                                                        TOUCH_PIXELS_PER_UNIT));
    shoot->add(input::ActionInputDigitalTouch::make(pressed));
}

// The sprite's own physics runs first; input motion is then applied on top, and the result is
// clamped.
void Velora::update(double elapsed) {
    OrbSprite::update(elapsed);

    // A missing action, as after destroy, reads as no input.
    double ax = move ? move->get_x() : 0;
    double ay = move ? move->get_y() : 0;
    // A held key or button forces its axis fully; down wins over up and
    // right over left.
    if (up && up->triggered) ay = -1;
    if (down && down->triggered) ay = 1;
    if (left && left->triggered) ax = -1;
    if (right && right->triggered) ax = 1;

    if (ax != 0 || ay != 0) {
        // Keys give full speed on diagonals too; a stick scales each axis by
        // its deflection.
        const double a = std::atan2(ay, ax);
        // Example: with the right key held, ax = 1, ay = 0 and a = 0, so x grows by 512 × elapsed,
        // about 8.5 px in a 1/60 s frame. With a stick at ax = 0.5, x grows by 256 × elapsed.
        set_x(x + std::cos(a) * SPEED * elapsed * std::abs(ax));
        set_y(y + std::sin(a) * SPEED * elapsed * std::abs(ay));
    }

    // The clamp comes after the move. The top, bottom and right edges keep the hit box on screen,
    // and the left side stops at LEFT_LIMIT.
    const double w = OrbG::width;
    const double h = OrbG::height;
    if (y < 0) set_y(0);
    if (y > h - get_height()) set_y(h - get_height());
    if (x < LEFT_LIMIT) set_x(LEFT_LIMIT);
    if (x > w - get_width()) set_x(w - get_width());

    // The fire mode gets the hit box's corner and whether shoot is held in this frame.
    if (fireMode) fireMode->update(elapsed, x, y, shoot && shoot->triggered);
    // The timer may end below zero; hurt treats that the same as zero.
    if (hitTimer > 0) hitTimer -= elapsed;
}

// While hitTimer is positive the blow is dropped whole, with no damage, flicker or sound.
// Otherwise the sprite flickers for 1.2 s, every 0.08 s, and stays protected for 1.3 s.
void Velora::hurt(double damage) {
    if (hitTimer > 0) return;
    OrbSprite::hurt(damage);
    orb::effects::OrbFlicker::flicker(self<Velora>(), FLICKER_TIME, FLICKER_INTERVAL);
    hitTimer = HIT_TIME;
    if (OrbG::sound) OrbG::sound->play(HURT_SOUND, 1);
}

// Comparing before assigning is what lets a repeat of the same level keep the running mode.
int Velora::set_power(int value) {
    if (value != power) fireMode = fireModeFor(value, haloGroup);
    power = value;
    return value;
}

void Velora::destroy() {
    // A flicker still running would go on toggling a destroyed sprite.
    orb::effects::OrbFlicker::stopFlickering(self<Velora>());
    OrbSprite::destroy();
    // The manager leaves the engine before it is destroyed. The action references are then
    // cleared, so any later update reads no input.
    if (OrbG::inputs && actions) OrbG::inputs->remove(actions);
    actions = orb::util::OrbDestroyUtil::destroy(actions);
    up = down = left = right = shoot = nullptr;
    move = nullptr;
    fireMode = nullptr;
    haloGroup = nullptr;
}

// power is written through set_power, so setting it by name also swaps the fire mode; hitTimer is
// written directly.
RUNTIME_REGISTRATION(game_play_Velora) {
    runtime::Type::define<Velora>("game.play.Velora")
        .property("power", &Velora::power, &Velora::set_power)
        .field("hitTimer", &Velora::hitTimer);
}

}  // namespace game

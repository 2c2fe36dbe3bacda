/*
 * Sets up the halo's gold spinning graphic and runs its weave. update moves the sprite, kills it
 * once off screen, then sets y to initialY plus the function's value at the advancing motion time.
 * revive and destroy drop the function, so a pooled halo starts out flying straight.
 */
#include "game/play/Halo.h"

#include <memory>
#include <vector>

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/util/OrbColorTransformUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game {

void Halo::construct() {
    initialY = 0;
    motionFunction = nullptr;
    motionFunctionTime = 0;
    motionFunctionTimeIncrement = 0;
    OrbSprite::construct(0, 0);
    loadGraphic(IMAGE, true, 50, 50);
    // Five 50×50 frames looping at 24 frames per second.
    animation->add("spin", std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3, 4}), 24, true);
    animation->play("spin");
    // Gold: red and green raised, blue taken out.
    orb::util::OrbColorTransformUtil::setOffsets(colorTransform, 200, 124, -200, 0);
}

void Halo::revive() {
    OrbSprite::revive();
    motionFunction = nullptr;
    motionFunctionTime = 0;
}

void Halo::setMotionFunction(MotionFunction function, double increment) {
    motionFunction = std::move(function);
    // initialY is read from the current y, so the halo must already be positioned; makeHalo does
    // that first.
    initialY = y;
    motionFunctionTimeIncrement = increment;
}

void Halo::update(double elapsed) {
    OrbSprite::update(elapsed);
    // Past the right edge by its own width: gone, back to the pool. The
    // weave below still runs for this step.
    if (x > orb::OrbG::width + get_width()) kill();
    if (motionFunction) {
        // With increment 6.28 and 40 sin t, after 0.25 s t is 1.57, so a halo set at y 300 sits at
        // about 340.
        motionFunctionTime += elapsed * motionFunctionTimeIncrement;
        set_y(initialY + motionFunction(motionFunctionTime));
    }
}

void Halo::destroy() {
    // The function is dropped before the base teardown.
    motionFunction = nullptr;
    OrbSprite::destroy();
}

RUNTIME_REGISTRATION(game_play_Halo) {
    runtime::Type::define<Halo>("game.play.Halo")
        .field("initialY", &Halo::initialY)
        .field("motionFunctionTime", &Halo::motionFunctionTime)
        .field("motionFunctionTimeIncrement", &Halo::motionFunctionTimeIncrement);
}

}  // namespace game

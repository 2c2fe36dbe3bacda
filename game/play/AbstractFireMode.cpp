/*
 * Implements the shared firing loop and the four patterns. update stores the character's position
 * and counts the cooldown down, and it calls fire only in a step that starts with the cooldown at
 * or below 0 while shooting. Each pattern keeps its own step state across calls (even or phase),
 * so one call to fire emits one step of the pattern. makeHalo is the only place halos are taken
 * from the pool, positioned, aimed and given sound.
 */
#include "game/play/AbstractFireMode.h"

#include <cmath>
#include <numbers>

#include "orb/OrbG.h"
#include "orb/math/OrbPoint.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"

namespace game {

namespace {
// Made once: a function value allocates when it is made, and firing should not.
const AbstractFireMode::HaloGroup::Container::Factory& haloFactory() {
    // A function-local static, so it is built on the first shot and shared by every mode.
    static const AbstractFireMode::HaloGroup::Container::Factory factory = [] { return Halo::make(); };
    return factory;
}
// Each function pointer F gets one static function value, so every weaving halo of a kind shares
// it.
template <double (*F)(double)>
const Halo::MotionFunction& motion() {
    static const Halo::MotionFunction function = F;
    return function;
}
}  // namespace

// --- the base -----------------------------------------------------------------

void AbstractFireMode::construct(HaloGroupRef haloGroup_) {
    // A cooldown of 0 lets the first step with shooting fire at once.
    cooldown = 0;
    haloGroup = std::move(haloGroup_);
    x = 0;
    y = 0;
}

void AbstractFireMode::update(double elapsed, double x_, double y_, bool shooting) {
    x = x_;
    y = y_;
    // The step that brings the cooldown to 0 or below does not fire itself; the next step does.
    // Fire's result then replaces the cooldown rather than being added to it. While shooting is
    // released, the cooldown stays at or below 0 until the next press.
    if (cooldown > 0)
        cooldown -= elapsed;
    else if (shooting)
        cooldown = fire();
}

AbstractFireMode::HaloRef AbstractFireMode::makeHalo(double xOffset, double yOffset, bool sound) {
    // Without a group no halo is made; every caller checks the result for null.
    if (!haloGroup || !haloGroup->group) return nullptr;
    // A dead halo of the pool comes back revived; only an empty pool makes one.
    HaloRef halo = haloGroup->group->recycle<Halo>(haloFactory(), false, true);
    if (!halo) return nullptr;
    halo->setPosition(x + xOffset, y + yOffset);
    // The velocity is set afresh, so a recycled halo never keeps its old direction.
    halo->velocity->set(HALO_SPEED, 0);
    // The sound plays only if a sound front end exists.
    if (sound && orb::OrbG::sound) orb::OrbG::sound->play(SHOOT_SOUND, SHOOT_VOLUME);
    return halo;
}

// --- single ---------------------------------------------------------------------

double SingleFireMode::fire() {
    makeHalo();
    return 0.5;
}

// --- double ---------------------------------------------------------------------

AbstractFireMode::HaloRef DoubleFireMode::makeHaloOffset() {
    // even picks the upper offset, -20; the toggle after it makes the next call take the lower
    // one.
    HaloRef halo = makeHalo(0, even ? -20 : 20);
    even = !even;
    return halo;
}

double DoubleFireMode::fire() {
    // Trace: even starts true, so the upper halo fires and even becomes false, giving 0.12. Then
    // the lower halo fires and even becomes true, giving 0.5.
    makeHaloOffset();
    // even is true again once the lower halo of the pair has gone.
    return even ? 0.5 : 0.12;
}

// --- triple ---------------------------------------------------------------------

AbstractFireMode::HaloRef TripleFireMode::makeHaloFunc(Halo::MotionFunction function) {
    HaloRef halo = makeHalo();
    if (halo) halo->setMotionFunction(std::move(function), WEAVE_INCREMENT);
    return halo;
}

double TripleFireMode::sinFunc(double t) { return 40 * std::sin(t); }

double TripleFireMode::cosFunc(double t) { return 40 * std::sin(t + 3.454); }

double TripleFireMode::fire() {
    // The phases cycle 0, 1, 2. Their cooldowns 0.05, 0.05 and 0.5 make about 0.6 s per volley.
    switch (phase) {
        case 0:
            makeHaloFunc(motion<&TripleFireMode::sinFunc>());
            phase = 1;
            return 0.05;
        case 1:
            makeHalo();
            phase = 2;
            return 0.05;
        default:
            makeHaloFunc(motion<&TripleFireMode::cosFunc>());
            phase = 0;
            return 0.5;
    }
}

// --- quad -----------------------------------------------------------------------

AbstractFireMode::HaloRef QuadFireMode::makeHaloFunc(Halo::MotionFunction function, bool sound) {
    HaloRef halo = makeHalo(0, 0, sound);
    if (halo) halo->setMotionFunction(std::move(function), WEAVE_INCREMENT);
    return halo;
}

double QuadFireMode::sinFunc(double t) { return 40 * std::sin(t); }

double QuadFireMode::cosFunc(double t) { return 40 * std::sin(t + std::numbers::pi); }

void QuadFireMode::fireA() {
    // Only the first halo of the pair plays the sound, so a volley sounds once.
    HaloRef first = makeHalo(0, 0, true);
    HaloRef second = makeHalo(0, 0, false);
    if (first) first->setMotionFunction(motion<&QuadFireMode::sinFunc>(), WEAVE_INCREMENT);
    if (second) second->setMotionFunction(motion<&QuadFireMode::cosFunc>(), WEAVE_INCREMENT);
}

namespace {
// Turns the halo's velocity by the angle (radians; negative turns upwards).
void turn(const AbstractFireMode::HaloRef& halo, double angle) {
    if (!halo) return;
    const double vx = halo->velocity->x;
    const double vy = halo->velocity->y;
    // A standard 2D rotation. For (1280, 0) turned by -10 degrees, this gives about (1260.6,
    // -222.3), which is upwards on screen.
    halo->velocity->set(vx * std::cos(angle) - vy * std::sin(angle),
                        vx * std::sin(angle) + vy * std::cos(angle));
}
}  // namespace

void QuadFireMode::fireB() {
    constexpr double tenDegrees = 10 * std::numbers::pi / 180;
    turn(makeHalo(0, -20, true), -tenDegrees);
    turn(makeHalo(0, 20, false), tenDegrees);
}

double QuadFireMode::fire() {
    // The half taken is captured before the toggle, so the cooldown matches it: 0.05 after A and
    // 0.5 after B.
    const bool tookA = even;
    if (tookA)
        fireA();
    else
        fireB();
    even = !even;
    return tookA ? 0.05 : 0.5;
}

}  // namespace game

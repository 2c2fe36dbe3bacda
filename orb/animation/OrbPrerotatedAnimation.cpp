/*
 * Maps an angle in degrees to the nearest of the baked rotation frames and passes each change of
 * index on to the controller.
 */
#include "orb/animation/OrbPrerotatedAnimation.h"

#include <cmath>

#include "orb/animation/OrbAnimationController.h"
#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::animation {

void OrbPrerotatedAnimation::construct(OrbAnimationController* parent_, double baked_) {
    OrbBaseAnimation::construct(parent_, PREROTATED);
    baked = baked_;
    // A step of 10 degrees gives 36 rotations.
    rotations = runtime::floorInt(360 / baked + 0.5);
}

double OrbPrerotatedAnimation::set_angle(double value) {
    if (std::isnan(value)) throw runtime::Exception("angle must not be NaN");
    const int old = curIndex;
    // An angle of -5 becomes 355; then 355 / 10 + 0.5 floors to 36, which wraps to frame 0.
    int a = runtime::floorInt(std::fmod(value, 360.0));
    if (a < 0) a += 360;
    int i = runtime::floorInt(a / baked + 0.5);
    i = runtime::imod(i, rotations);
    // The index is set only when it changes, so an unchanged angle fires no frame callback.
    if (i != old) set_curIndex(i);
    angle = value;
    return value;
}

int OrbPrerotatedAnimation::set_curIndex(int value) {
    curIndex = value;
    if (parent) parent->set_frameIndex(value);
    return value;
}

RUNTIME_REGISTRATION(orb_animation_OrbPrerotatedAnimation) {
    runtime::Type::define<OrbPrerotatedAnimation>("orb.animation.OrbPrerotatedAnimation")
        .property("angle", &OrbPrerotatedAnimation::angle, &OrbPrerotatedAnimation::set_angle);
}

}  // namespace orb::animation

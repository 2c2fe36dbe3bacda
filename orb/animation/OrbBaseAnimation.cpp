/*
 * Holds what every animation shares: its controller, its name and the sprite frame index it shows,
 * which set_curIndex forwards to the controller only while this animation is the current one.
 */
#include "orb/animation/OrbBaseAnimation.h"

#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::animation {

void OrbBaseAnimation::construct(OrbAnimationController* parent_, std::string name_) {
    parent = parent_;
    name = std::move(name_);
}

int OrbBaseAnimation::set_curIndex(int value) {
    curIndex = value;
    if (parent && static_cast<OrbBaseAnimation*>(parent->_curAnim.get()) == this)
        parent->set_frameIndex(value);
    return value;
}

void OrbBaseAnimation::destroy() {
    // Without a parent, set_curIndex no longer reaches the controller.
    parent = nullptr;
    name.clear();
}

RUNTIME_REGISTRATION(orb_animation_OrbBaseAnimation) {
    runtime::Type::define<OrbBaseAnimation>("orb.animation.OrbBaseAnimation")
        .property("curIndex", &OrbBaseAnimation::curIndex, &OrbBaseAnimation::set_curIndex);
}

}  // namespace orb::animation

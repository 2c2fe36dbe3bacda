#pragma once
// The base of a sprite's animations: the controller it belongs to, its name
// and the index of the sprite frame it shows. A change of that index reaches
// the sprite through the controller.
#include <memory>
#include <string>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Object.h"

namespace orb::animation {

class OrbAnimationController;

class OrbBaseAnimation : public runtime::Object, public util::IOrbDestroyable {
    ORB_CLASS(OrbBaseAnimation, void)

    void construct(OrbAnimationController* parent = nullptr, std::string name = "");

    // Stores the index; the sprite's frame follows only while this is the
    // controller's current animation.
    virtual int set_curIndex(int value);
    void destroy() override;

    // Not owning: the controller owns its animations. Null after destroy.
    OrbAnimationController* parent = nullptr;
    std::string name;
    int curIndex = 0;
    // Steps of this animation in progress; while there is one, a controller
    // that lets go of the animation parks its reference until the step ends.
    int _stepsRunning = 0;
    bool _parked = false;
};

}  // namespace orb::animation

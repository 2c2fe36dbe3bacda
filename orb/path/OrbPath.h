#pragma once
// A path follower held in OrbObject::path. The object model only asks whether
// it is active and lets it move the object once per update; the follower's
// nodes, speed and modes belong to this class's own implementation.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Object.h"

namespace orb::path {

class OrbPath : public runtime::Object, public util::IOrbDestroyable {
    ORB_CLASS(OrbPath, void)

    void construct() {}
    // Moves the object along the path by one step.
    virtual void update(double elapsed) { (void)elapsed; }
    void destroy() override { active = false; }

    bool active = false;
};

}  // namespace orb::path

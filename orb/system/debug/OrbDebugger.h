#pragma once
// The root display container of the debugger overlay. It holds nothing of
// its own; it matters as a type: a display object belongs to the debugger
// when it or one of its ancestors is an OrbDebugger.
#include "orb/OrbClass.h"
#include "stagekit/display/Sprite.h"

namespace orb::system::debug {

class OrbDebugger : public stagekit::display::Sprite {
    ORB_CLASS(OrbDebugger, stagekit::display::Sprite)

    void construct() {}

    // Whether the object is an OrbDebugger or lies inside one, at any depth.
    static bool contains(const stagekit::display::DisplayObject* object);
};

}  // namespace orb::system::debug

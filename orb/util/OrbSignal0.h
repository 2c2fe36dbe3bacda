#pragma once
// A signal whose listeners take no argument.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

class OrbSignal0 : public OrbBaseSignal<> {
    ORB_CLASS(OrbSignal0, OrbBaseSignal<>)

    void construct() {}
};

}  // namespace orb::util

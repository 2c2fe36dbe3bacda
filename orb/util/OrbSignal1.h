#pragma once
// A signal whose listeners take 1 argument.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

template <class T1>
class OrbSignal1 : public OrbBaseSignal<T1> {
    ORB_CLASS(OrbSignal1, OrbBaseSignal<T1>)

    void construct() {}
};

}  // namespace orb::util

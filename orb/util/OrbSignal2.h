#pragma once
// A signal whose listeners take 2 arguments.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

template <class T1, class T2>
class OrbSignal2 : public OrbBaseSignal<T1, T2> {
    ORB_CLASS(OrbSignal2, OrbBaseSignal<T1, T2>)

    void construct() {}
};

}  // namespace orb::util

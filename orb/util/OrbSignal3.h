#pragma once
// A signal whose listeners take 3 arguments.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

template <class T1, class T2, class T3>
class OrbSignal3 : public OrbBaseSignal<T1, T2, T3> {
    ORB_CLASS(OrbSignal3, OrbBaseSignal<T1, T2, T3>)

    void construct() {}
};

}  // namespace orb::util

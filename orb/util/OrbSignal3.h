#pragma once
// A signal whose listeners take 3 arguments.
#include <memory>

#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

template <class T1, class T2, class T3>
class OrbSignal3 : public OrbBaseSignal<T1, T2, T3> {
public:
    static std::shared_ptr<OrbSignal3> create() { return std::make_shared<OrbSignal3>(); }
};

}  // namespace orb::util

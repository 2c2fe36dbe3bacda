#pragma once
// A signal whose listeners take 2 arguments.
#include <memory>

#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

template <class T1, class T2>
class OrbSignal2 : public OrbBaseSignal<T1, T2> {
public:
    static std::shared_ptr<OrbSignal2> create() { return std::make_shared<OrbSignal2>(); }
};

}  // namespace orb::util

#pragma once
// A signal whose listeners take 1 argument.
#include <memory>

#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

template <class T1>
class OrbSignal1 : public OrbBaseSignal<T1> {
public:
    static std::shared_ptr<OrbSignal1> create() { return std::make_shared<OrbSignal1>(); }
};

}  // namespace orb::util

#pragma once
// A signal whose listeners take no argument.
#include <memory>

#include "orb/util/OrbBaseSignal.h"

namespace orb::util {

class OrbSignal0 : public OrbBaseSignal<> {
public:
    static std::shared_ptr<OrbSignal0> create() { return std::make_shared<OrbSignal0>(); }
};

}  // namespace orb::util

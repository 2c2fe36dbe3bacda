#pragma once
// One particle's pair of values for a property: where it starts and where it
// ends over the particle's life, and whether the property is used at all.
// T is a 64-bit float, a colour (a 32-bit ARGB int) or a shared point.
#include <optional>

#include "orb/OrbClass.h"
#include "runtime/Object.h"

namespace orb::util::helpers {

template <class T>
class OrbRange : public runtime::Object {
    ORB_CLASS(OrbRange, void)

    // Without an end the range ends where it starts.
    void construct(T start_, std::optional<T> end_ = std::nullopt) {
        start = start_;
        end = end_ ? *end_ : start_;
        active = true;
    }

    T start{};
    T end{};
    bool active = true;
};

}  // namespace orb::util::helpers

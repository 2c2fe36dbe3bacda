#pragma once
// An emitter setting: limits for a property's start value and limits for its
// end value, and whether the property is used. Missing arguments are filled
// from the ones given; an explicit 0 is a value like any other.
#include <memory>
#include <optional>

#include "orb/OrbClass.h"
#include "orb/util/helpers/OrbBounds.h"
#include "runtime/Object.h"

namespace orb::util::helpers {

template <class T>
class OrbRangeBounds : public runtime::Object, public std::enable_shared_from_this<OrbRangeBounds<T>> {
    ORB_CLASS(OrbRangeBounds, void)

    // start = startMin..startMax (startMin when absent); end = endMin
    // (startMin when absent)..endMax (start.max when absent).
    void construct(T startMin, std::optional<T> startMax = std::nullopt,
                   std::optional<T> endMin = std::nullopt, std::optional<T> endMax = std::nullopt) {
        active = true;
        start = OrbBounds<T>::make(startMin, startMax ? *startMax : startMin);
        end = OrbBounds<T>::make(endMin ? *endMin : startMin, endMax ? *endMax : start->max);
    }

    // In place, in this order: start.min, start.max (start.min when absent),
    // end.min (start.min when absent), end.max (when absent: end.min if endMin
    // was given, else start.max). Unlike the constructor, an end.min given
    // alone also becomes end.max. Leaves active alone.
    std::shared_ptr<OrbRangeBounds> set(T startMin, std::optional<T> startMax = std::nullopt,
                                        std::optional<T> endMin = std::nullopt,
                                        std::optional<T> endMax = std::nullopt) {
        start->min = startMin;
        start->max = startMax ? *startMax : start->min;
        end->min = endMin ? *endMin : start->min;
        end->max = endMax ? *endMax : (endMin ? end->min : start->max);
        return this->shared_from_this();
    }

    std::shared_ptr<OrbBounds<T>> start;
    std::shared_ptr<OrbBounds<T>> end;
    bool active = true;
};

}  // namespace orb::util::helpers

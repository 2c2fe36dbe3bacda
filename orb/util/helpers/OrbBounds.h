#pragma once
// A pair of limits from which a value is drawn, and whether they are used.
// The limits are not ordered: min may be above max (the random draws accept
// either order).
#include <memory>
#include <optional>

#include "orb/OrbClass.h"
#include "runtime/Object.h"

namespace orb::util::helpers {

template <class T>
class OrbBounds : public runtime::Object, public std::enable_shared_from_this<OrbBounds<T>> {
    ORB_CLASS(OrbBounds, void)

    // Without a max both limits are min.
    void construct(T min_, std::optional<T> max_ = std::nullopt) {
        min = min_;
        max = max_ ? *max_ : min_;
        active = true;
    }

    // As the constructor, in place; leaves active alone.
    std::shared_ptr<OrbBounds> set(T min_, std::optional<T> max_ = std::nullopt) {
        min = min_;
        max = max_ ? *max_ : min;
        return this->shared_from_this();
    }

    T min{};
    T max{};
    bool active = true;
};

}  // namespace orb::util::helpers

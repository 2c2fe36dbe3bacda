#pragma once
// An emitter setting for 2D points: limits for the start point and limits
// for the end point, and whether the setting is used. It owns four pooled
// points, changes them only in place and returns them to the pool in
// destroy().
#include <memory>
#include <optional>

#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/IOrbDestroyable.h"
#include "orb/util/helpers/OrbBounds.h"
#include "runtime/Object.h"

namespace orb::util::helpers {

class OrbPointRangeBounds : public runtime::Object,
                            public IOrbDestroyable,
                            public std::enable_shared_from_this<OrbPointRangeBounds> {
    ORB_CLASS(OrbPointRangeBounds, void)

    using Coordinate = std::optional<double>;

    // Takes the four points (start.min, start.max, end.min, end.max) from the
    // pool, then set() with the arguments.
    void construct(double startMinX, Coordinate startMinY = std::nullopt, Coordinate startMaxX = std::nullopt,
                   Coordinate startMaxY = std::nullopt, Coordinate endMinX = std::nullopt,
                   Coordinate endMinY = std::nullopt, Coordinate endMaxX = std::nullopt,
                   Coordinate endMaxY = std::nullopt);

    // Writes the eight coordinates in order; each missing one copies a
    // coordinate written before it, so one argument fills the whole setting.
    // Leaves active alone. After destroy() it does nothing.
    std::shared_ptr<OrbPointRangeBounds> set(double startMinX, Coordinate startMinY = std::nullopt,
                                             Coordinate startMaxX = std::nullopt,
                                             Coordinate startMaxY = std::nullopt,
                                             Coordinate endMinX = std::nullopt,
                                             Coordinate endMinY = std::nullopt,
                                             Coordinate endMaxX = std::nullopt,
                                             Coordinate endMaxY = std::nullopt);

    // Returns the four points to the pool and empties their fields; start,
    // end and active stay.
    void destroy() override;

    std::shared_ptr<OrbBounds<math::OrbPointRef>> start;
    std::shared_ptr<OrbBounds<math::OrbPointRef>> end;
    bool active = true;
};

}  // namespace orb::util::helpers

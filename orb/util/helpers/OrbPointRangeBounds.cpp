/*
 * Implements the point-range setting and registers it and its helper types with the runtime by
 * name. construct takes four pooled points into two OrbBounds and fills them through set. set
 * writes coordinates in place and returns the same object. destroy hands the points back through
 * OrbDestroyUtil::put and keeps whatever put returns. The registration also defines
 * OrbRange<double>, OrbBounds<double>, the point bounds and OrbRangeBounds<double>. Their fields
 * can be read by name, and set and destroy can be called as function values.
 */
#include "orb/util/helpers/OrbPointRangeBounds.h"

#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/helpers/OrbRange.h"
#include "orb/util/helpers/OrbRangeBounds.h"
#include "runtime/Dynamic.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::util::helpers {

void OrbPointRangeBounds::construct(double startMinX, Coordinate startMinY, Coordinate startMaxX,
                                    Coordinate startMaxY, Coordinate endMinX, Coordinate endMinY,
                                    Coordinate endMaxX, Coordinate endMaxY) {
    // Only construct sets active; set leaves it alone.
    active = true;
    // Four distinct points, taken in this order.
    auto startMin = math::OrbPoint::get();
    auto startMax = math::OrbPoint::get();
    start = OrbBounds<math::OrbPointRef>::make(startMin, startMax);
    auto endMin = math::OrbPoint::get();
    auto endMax = math::OrbPoint::get();
    end = OrbBounds<math::OrbPointRef>::make(endMin, endMax);
    set(startMinX, startMinY, startMaxX, startMaxY, endMinX, endMinY, endMaxX, endMaxY);
}

std::shared_ptr<OrbPointRangeBounds> OrbPointRangeBounds::set(double startMinX, Coordinate startMinY,
                                                              Coordinate startMaxX, Coordinate startMaxY,
                                                              Coordinate endMinX, Coordinate endMinY,
                                                              Coordinate endMaxX, Coordinate endMaxY) {
    auto& sMin = start->min;
    auto& sMax = start->max;
    auto& eMin = end->min;
    auto& eMax = end->max;
    // After destroy the points are whatever put returned, so a null point makes set write nothing.
    if (!sMin || !sMax || !eMin || !eMax) return shared_from_this();  // destroyed
    sMin->set_x(startMinX);
    sMin->set_y(startMinY ? *startMinY : sMin->x);
    // Each line reads only coordinates written on the lines above it, so changing their order
    // changes which coordinate a missing argument copies.
    sMax->set_x(startMaxX ? *startMaxX : sMin->x);
    sMax->set_y(startMaxY ? *startMaxY : sMin->y);
    eMin->set_x(endMinX ? *endMinX : sMin->x);
    eMin->set_y(endMinY ? *endMinY : sMin->y);
    // Example: set(1, 2, 3, 4, 7) gives start.min (1,2), start.max (3,4), end.min (7,2) with its y
    // copied from start.min, and end.max (7,4). Its x follows end.min because endMinX was given,
    // and its y follows start.max because endMinY was not.
    eMax->set_x(endMaxX ? *endMaxX : (endMinX ? eMin->x : sMax->x));
    eMax->set_y(endMaxY ? *endMaxY : (endMinY ? eMin->y : sMax->y));
    return shared_from_this();
}

void OrbPointRangeBounds::destroy() {
    if (start) {
        // put's return value replaces each point, while start and end themselves remain.
        start->min = OrbDestroyUtil::put(start->min);
        start->max = OrbDestroyUtil::put(start->max);
    }
    if (end) {
        end->min = OrbDestroyUtil::put(end->min);
        end->max = OrbDestroyUtil::put(end->max);
    }
}

namespace {

using runtime::Dynamic;
using runtime::DynArray;
using runtime::DynFunction;

// Argument i of a call by name; missing or null is absent.
std::optional<double> argument(const DynArray& args, std::size_t i) {
    // An index past the end and a null argument both count as absent; anything else is converted
    // with toNumber.
    if (i >= args.size() || args[i].isNull()) return std::nullopt;
    return args[i].toNumber();
}

// The "set" (and "destroy") operations are reachable by name as function
// values bound to the object, as the debugger's watch calls them.
template <class T, class F>
Dynamic method(runtime::Object& o, F call) {
    // shared_from_this requires the object to be owned by a shared_ptr. The function value holds
    // that pointer and keeps the object alive as long as the function lives.
    auto self = static_cast<T&>(o).shared_from_this();
    return Dynamic(DynFunction([self, call](const DynArray& args) { return call(*self, args); }));
}

}  // namespace

RUNTIME_REGISTRATION(orb_util_helpers_OrbPointRangeBounds) {
    runtime::Type::define<OrbRange<double>>("orb.util.helpers.OrbRange")
        .field("start", &OrbRange<double>::start)
        .field("end", &OrbRange<double>::end)
        .field("active", &OrbRange<double>::active);

    runtime::Type::define<OrbBounds<double>>("orb.util.helpers.OrbBounds")
        .field("min", &OrbBounds<double>::min)
        .field("max", &OrbBounds<double>::max)
        .field("active", &OrbBounds<double>::active)
        .custom("set", [](runtime::Object& o) {
            return method<OrbBounds<double>>(o, [](OrbBounds<double>& b, const DynArray& a) {
                // A missing first argument becomes 0, and a missing second one makes max equal
                // min.
                return Dynamic::instance(b.set(argument(a, 0).value_or(0), argument(a, 1)));
            });
        });

    // Point bounds get no set function, only their fields.
    runtime::Type::define<OrbBounds<math::OrbPointRef>>("orb.util.helpers.OrbPointBounds")
        .field("min", &OrbBounds<math::OrbPointRef>::min)
        .field("max", &OrbBounds<math::OrbPointRef>::max)
        .field("active", &OrbBounds<math::OrbPointRef>::active);

    runtime::Type::define<OrbRangeBounds<double>>("orb.util.helpers.OrbRangeBounds")
        .field("start", &OrbRangeBounds<double>::start)
        .field("end", &OrbRangeBounds<double>::end)
        .field("active", &OrbRangeBounds<double>::active)
        .custom("set", [](runtime::Object& o) {
            // The arguments map in order to startMin (0 when missing), startMax, endMin and
            // endMax, with the same defaults as set.
            return method<OrbRangeBounds<double>>(o, [](OrbRangeBounds<double>& r, const DynArray& a) {
                return Dynamic::instance(
                    r.set(argument(a, 0).value_or(0), argument(a, 1), argument(a, 2), argument(a, 3)));
            });
        });

    runtime::Type::define<OrbPointRangeBounds>("orb.util.helpers.OrbPointRangeBounds")
        .field("start", &OrbPointRangeBounds::start)
        .field("end", &OrbPointRangeBounds::end)
        .field("active", &OrbPointRangeBounds::active)
        .custom("set",
                [](runtime::Object& o) {
                    return method<OrbPointRangeBounds>(o, [](OrbPointRangeBounds& r, const DynArray& a) {
                        // Only startMinX defaults to 0; the other seven stay absent when missing
                        // and are filled by set from earlier coordinates.
                        return Dynamic::instance(r.set(argument(a, 0).value_or(0), argument(a, 1),
                                                       argument(a, 2), argument(a, 3), argument(a, 4),
                                                       argument(a, 5), argument(a, 6), argument(a, 7)));
                    });
                })
        .custom("destroy", [](runtime::Object& o) {
            return method<OrbPointRangeBounds>(o, [](OrbPointRangeBounds& r, const DynArray&) {
                r.destroy();
                // destroy returns a null Dynamic.
                return Dynamic();
            });
        });
}

}  // namespace orb::util::helpers

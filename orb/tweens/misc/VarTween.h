#pragma once
// The field tween: moves numeric fields of any object (a record or a
// registered instance) from their current values to given end values. The
// values record maps each field, possibly a dotted path such as "scale.x",
// to its end value. Fields are read and written by name, through a
// property's getter and setter. The start values are read when the start
// delay is over, so a field changed during the delay starts from its new
// value.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/tweens/OrbTween.h"
#include "runtime/Dynamic.h"

namespace orb::tweens::misc {

// One tweened field.
struct VarTweenProperty {
    runtime::Dynamic object;  // the holder of the field, the path followed
    std::string field;        // the path's last part
    double startValue = std::numeric_limits<double>::quiet_NaN();  // NaN until read
    double range = 0;                                              // the end value, then end minus start
};

class VarTween : public OrbTween {
    ORB_CLASS(VarTween, OrbTween)

    void construct(OrbTweenOptionsRef options = nullptr, std::shared_ptr<OrbTweenManager> manager = nullptr);

    // Starts the tween of the object's fields to the values over duration
    // seconds. Throws when the values are no record or a path runs into
    // something that is no object.
    std::shared_ptr<VarTween> tween(const runtime::Dynamic& object, const runtime::Dynamic& values,
                                    double duration);
    void initializeVars();
    // Reads each field's start value; throws for a missing or non-numeric field.
    void setStartValues();
    void update(double elapsed) override;
    void destroy() override;

    runtime::Dynamic _object;
    runtime::Dynamic _properties;
    std::vector<VarTweenProperty> _propertyInfos;
};

}  // namespace orb::tweens::misc

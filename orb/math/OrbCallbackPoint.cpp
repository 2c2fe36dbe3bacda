/*
 * Forwards coordinate writes to stored callbacks, passing the point itself. set_x and set_y call
 * their callback after writing, and setXY also calls the xy callback after both. Since setXY goes
 * through the virtual setters, one set fires the x, y and xy callbacks in that order.
 */
#include "orb/math/OrbCallbackPoint.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::math {

void OrbCallbackPoint::construct(Callback setXCallback, Callback setYCallback, Callback setXYCallback) {
    // The base construct runs before the callbacks are stored, so its setXY(0, 0) fires none.
    OrbBasePoint::construct(0, 0);
    _setXCallback = std::move(setXCallback);
    _setYCallback = std::move(setYCallback);
    _setXYCallback = std::move(setXYCallback);
    // With only an x callback given, all three slots share it, so one set calls it three times.
    // Without an x callback, the y and xy callbacks stay as they were passed.
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

std::shared_ptr<OrbBasePoint> OrbCallbackPoint::set(double x_, double y_) {
    setXY(x_, y_);
    return shared_from_this();
}

void OrbCallbackPoint::setXY(double x_, double y_) {
    OrbBasePoint::setXY(x_, y_);
    // shared_from_this needs the point to be owned by a shared_ptr.
    if (_setXYCallback) _setXYCallback(shared_from_this());
}

void OrbCallbackPoint::destroy() {
    OrbBasePoint::destroy();
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

double OrbCallbackPoint::set_x(double value) {
    x = value;
    if (_setXCallback) _setXCallback(shared_from_this());
    return value;
}

double OrbCallbackPoint::set_y(double value) {
    y = value;
    if (_setYCallback) _setYCallback(shared_from_this());
    return value;
}

RUNTIME_REGISTRATION(orb_math_OrbCallbackPoint) {
    runtime::Type::define<OrbCallbackPoint>("orb.math.OrbCallbackPoint");
}

}  // namespace orb::math

#pragma once
// A point that reports its changes: a callback after every write of x, of y,
// and after every set(). It is never pooled; its owner destroys it.
#include "orb/OrbClass.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Func.h"

namespace orb::math {

class OrbCallbackPoint : public OrbBasePoint {
    ORB_CLASS(OrbCallbackPoint, OrbBasePoint)

    using Callback = runtime::Func<void(std::shared_ptr<OrbBasePoint>)>;

    void construct(Callback setXCallback, Callback setYCallback = nullptr, Callback setXYCallback = nullptr);

    std::shared_ptr<OrbBasePoint> set(double x = 0, double y = 0) override;
    // The x and y callbacks, then the xy callback.
    void setXY(double x, double y) override;
    void put() override {}
    void destroy() override;
    double set_x(double value) override;
    double set_y(double value) override;

    Callback _setXCallback;
    Callback _setYCallback;
    Callback _setXYCallback;
};

}  // namespace orb::math

#pragma once
// OrbPoint is the engine-wide name of the point type: every point is an
// OrbBasePoint (or a subclass such as OrbCallbackPoint), and the static
// operations get and weak take points from the shared pool.
#include "orb/math/OrbBasePoint.h"

namespace orb::math {

using OrbPoint = OrbBasePoint;
using OrbPointRef = std::shared_ptr<OrbBasePoint>;

}  // namespace orb::math

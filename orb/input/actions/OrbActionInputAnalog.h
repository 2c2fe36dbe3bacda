#pragma once
// The base of every analog binding. Each new pair of values advances two
// moved states, one per axis (just started, moving, just stopped, still),
// and check() tests them against the trigger on one axis, on both, or on
// either; when the binding fires it hands its x, y to the action, unless a
// later-added binding already did. Here an axis moves while its value is not
// 0; subclasses may choose another rule in updateValues, advancing each moved
// state by exactly one press() or release() per call.
//
// EITHER by trigger: PRESSED fires while either axis moves, RELEASED while
// either axis is still, JUST_PRESSED when one axis just started and neither
// was already moving, JUST_RELEASED when neither moves and one just stopped.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/input/OrbInput.h"
#include "orb/input/actions/OrbActionInput.h"

namespace orb::input::actions {

class OrbActionInputAnalog : public OrbActionInput {
    ORB_CLASS(OrbActionInputAnalog, OrbActionInput)

    static constexpr int X = 0;
    static constexpr int Y = 1;
    static constexpr int BOTH = 2;
    static constexpr int EITHER = 3;

    void construct(OrbInputDevice device, int inputID, int trigger, int axis = EITHER,
                   int deviceID = DEVICE_ID_FIRST_ACTIVE);

    bool check(OrbAction& action) override;
    virtual void updateValues(double newX, double newY);
    bool checkAxis(bool isX, int state) const;

    // Which axes check() tests.
    int axis = EITHER;
    // The latest values passed to updateValues.
    double x = 0;
    double y = 0;
    std::shared_ptr<OrbInput<int>> xMoved;
    std::shared_ptr<OrbInput<int>> yMoved;
};

}  // namespace orb::input::actions

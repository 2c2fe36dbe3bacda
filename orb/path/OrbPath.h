#pragma once
// A path follower: moves a game object along a list of points at a constant
// speed. It does not move the object itself; each step it points the object's
// velocity at the current node and lets the object's motion step integrate it,
// snapping the object onto a node that lies within one step's travel. Five
// modes of travel (once or cyclic, forwards or backwards, back and forth), one
// or both axes, centring the object on the path, turning it to face its way,
// and a completion callback. The object holds the path in OrbObject::path; the
// path refers back to the object without owning it.
#include <memory>
#include <optional>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace orb {
class OrbObject;
}

namespace orb::path {

class OrbPath : public runtime::Object,
                public util::IOrbDestroyable,
                public std::enable_shared_from_this<OrbPath> {
    ORB_CLASS(OrbPath, void)

    using Callback = runtime::Func<void(std::shared_ptr<OrbPath>)>;
    using Nodes = std::vector<std::shared_ptr<math::OrbPoint>>;

    static constexpr int AXES_X = 0x01;
    static constexpr int AXES_Y = 0x10;
    static constexpr int AXES_XY = 0x11;

    static constexpr int ONCE_FORWARD = 0x000000;
    static constexpr int ONCE_BACKWARD = 0x000001;
    static constexpr int CYCLE_FORWARD = 0x000010;
    static constexpr int CYCLE_BACKWARD = 0x000100;
    static constexpr int PING_PONG = 0x001000;

    // The path holds its own array of the given points (the points are shared).
    void construct(const Nodes& nodes = {});

    // Starts a journey of the object along the nodes: sets the object's path,
    // the speed, mode and axes, the first node for the mode (the last one and a
    // backward step for the backward modes) and the path active.
    std::shared_ptr<OrbPath> start(const std::shared_ptr<OrbObject>& object, double speed = 100,
                                   int mode = ONCE_FORWARD, bool autoRotate = false, int axes = AXES_XY);

    // One step of the journey. A path without the object, without nodes or with
    // nodeIndex outside them does nothing.
    virtual void update(double elapsed);
    // Moves on to the next node (snapping the object onto the current one
    // first); the new current node, or none when the index leaves the nodes.
    std::shared_ptr<math::OrbPoint> advancePath(bool snap = true);
    // Points the object's velocity (length speed) and angle towards the node.
    void calculateVelocity(const std::shared_ptr<math::OrbPoint>& node, bool xOnly, bool yOnly);
    // Ends the journey; restores the object's immovable flag when it was forced.
    void onEnd();
    // As onEnd, and stops the object.
    std::shared_ptr<OrbPath> cancel();
    void destroy() override;

    std::shared_ptr<OrbObject> get_object() const { return object.lock(); }
    void set_object(const std::shared_ptr<OrbObject>& value) { object = value; }
    const Nodes& get_nodes() const { return _nodes; }
    int get_mode() const { return _mode; }
    int set_mode(int value) { return _mode = value; }

    // The scratch reference point of the object (its position or centre).
    static const std::shared_ptr<math::OrbPoint>& scratchPoint();

    Nodes _nodes;
    double speed = 0;
    bool immovable = false;
    double angle = 0;
    bool autoCenter = true;
    bool autoRotate = false;
    double angleOffset = 0;
    bool active = false;
    Callback onComplete;
    int nodeIndex = 0;
    bool finished = false;
    int axes = AXES_XY;
    int _mode = ONCE_FORWARD;
    int _inc = 1;
    std::optional<bool> _wasObjectImmovable;
    bool _firstUpdate = false;
    std::weak_ptr<OrbObject> object;

private:
    void computeReferencePoint(OrbObject& obj);
    std::shared_ptr<math::OrbPoint> nodeAt(int index) const;
    void complete();
};

}  // namespace orb::path

/*
 * Runs the path follower: start records the object, speed, mode and axes and picks the first node;
 * each update measures the object's reference point against the current node, calls advancePath to
 * snap and move on when the node lies within one step's travel, and aims the velocity at the node
 * through calculateVelocity. advancePath applies the mode's wrap, turn or stop, calling onEnd for
 * the once modes and complete, which fires onComplete, on each wrap, turn or end. All paths share
 * one scratch point, which computeReferencePoint fills and calculateVelocity reads, so that order
 * must hold within an update.
 */
#include "orb/path/OrbPath.h"

#include <cmath>
#include <numbers>

#include "orb/OrbObject.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::path {

using math::OrbPoint;

namespace {
// Distance under which the object counts as already on its node.
constexpr double EPSILON = 1e-7;
}  // namespace

const std::shared_ptr<OrbPoint>& OrbPath::scratchPoint() {
    // Taken from the point pool once and never returned to it.
    static const std::shared_ptr<OrbPoint> point = OrbPoint::get();
    return point;
}

void OrbPath::construct(const Nodes& nodes) { _nodes = nodes; }

std::shared_ptr<OrbPath> OrbPath::start(const std::shared_ptr<OrbObject>& obj, double speed_, int mode,
                                        bool autoRotate_, int axes_) {
    object = obj;
    if (obj) obj->path = shared_from_this();
    speed = std::abs(speed_);
    _mode = mode;
    autoRotate = autoRotate_;
    axes = axes_;
    const bool backward = _mode == ONCE_BACKWARD || _mode == CYCLE_BACKWARD;
    // Backward modes begin at the last node; an empty path clamps to 0 and stays inactive.
    nodeIndex = backward ? static_cast<int>(_nodes.size()) - 1 : 0;
    if (nodeIndex < 0) nodeIndex = 0;
    _inc = backward ? -1 : 1;
    finished = false;
    _firstUpdate = true;
    active = !_nodes.empty();
    return shared_from_this();
}

std::shared_ptr<OrbPoint> OrbPath::nodeAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _nodes.size()) return nullptr;
    return _nodes[static_cast<std::size_t>(index)];
}

void OrbPath::computeReferencePoint(OrbObject& obj) {
    const auto& p = scratchPoint();
    double px = obj.x;
    double py = obj.y;
    if (autoCenter) {
        px += obj.get_width() * 0.5;
        py += obj.get_height() * 0.5;
    }
    p->set(px, py);
}

void OrbPath::update(double elapsed) {
    auto obj = object.lock();
    if (!obj) return;
    // With no node to head for there is nothing to follow (the guard keeps the
    // node read below inside the array).
    auto node = nodeAt(nodeIndex);
    if (!node) return;

    // Forcing immovable waits for the first update, and the object's own flag is saved so onEnd
    // can put it back.
    if (_firstUpdate) {
        if (immovable) {
            _wasObjectImmovable = obj->immovable;
            obj->set_immovable(true);
        }
        _firstUpdate = false;
    }

    computeReferencePoint(*obj);
    const auto& p = scratchPoint();
    double distance;
    // Only the followed axes count. Example: speed 100 and elapsed 0.016 give 1.6 units of travel,
    // so a node 1.2 away is snapped to and passed.
    if (axes == AXES_X)
        distance = std::abs(node->x - p->x);
    else if (axes == AXES_Y)
        distance = std::abs(node->y - p->y);
    else
        distance = std::hypot(node->x - p->x, node->y - p->y);

    if (distance < elapsed * speed) node = advancePath(true);

    // Looked up again because advancePath can run onComplete, which may reset or replace this
    // path's object.
    obj = object.lock();
    if (!obj) return;
    if (speed == 0) return;

    computeReferencePoint(*obj);
    if (node) {
        // Already on the node: the object is stopped rather than aimed along a zero-length
        // direction.
        if (std::abs(p->x - node->x) <= EPSILON && std::abs(p->y - node->y) <= EPSILON) {
            if (obj->velocity) obj->velocity->set(0, 0);
        } else {
            calculateVelocity(node, axes == AXES_X, axes == AXES_Y);
        }
        node->putWeak();
    }

    if (autoRotate) {
        // Angular motion is zeroed so it does not turn the object away from the angle set here.
        obj->angularVelocity = 0;
        obj->angularAcceleration = 0;
        obj->set_angle(angle + angleOffset);
    }

    // A finished journey also zeroes the velocity, so the object halts on its final node.
    if (finished) cancel();
}

void OrbPath::complete() {
    if (onComplete) onComplete(shared_from_this());
}

std::shared_ptr<OrbPoint> OrbPath::advancePath(bool snap) {
    if (snap) {
        auto node = nodeAt(nodeIndex);
        auto obj = object.lock();
        if (node && obj) {
            // Only the followed axes are snapped; with autoCenter the centre, not the top-left
            // corner, lands on the node.
            if (axes == AXES_X || axes == AXES_XY) {
                obj->set_x(node->x);
                if (autoCenter) obj->set_x(obj->x - obj->get_width() * 0.5);
            }
            if (axes == AXES_Y || axes == AXES_XY) {
                obj->set_y(node->y);
                if (autoCenter) obj->set_y(obj->y - obj->get_height() * 0.5);
            }
        }
    }

    const int length = static_cast<int>(_nodes.size());
    nodeIndex += _inc;

    // Example with four nodes in PING_PONG: indices run 0,1,2,3,2,1,0,1..., turning at each end
    // and calling complete there.
    switch (_mode) {
        case ONCE_BACKWARD:
            if (nodeIndex < 0) {
                nodeIndex = 0;
                onEnd();
                complete();
            }
            break;
        case CYCLE_FORWARD:
            if (nodeIndex >= length) {
                nodeIndex = 0;
                complete();
            }
            break;
        // The clamp covers an empty array, where length - 1 is -1.
        case CYCLE_BACKWARD:
            if (nodeIndex < 0) {
                nodeIndex = length - 1;
                if (nodeIndex < 0) nodeIndex = 0;
                complete();
            }
            break;
        case PING_PONG:
            if (_inc > 0) {
                if (nodeIndex >= length) {
                    // The last node was just reached, so the turn heads for the one before it.
                    nodeIndex = length - 2;
                    if (nodeIndex < 0) nodeIndex = 0;
                    _inc = -_inc;
                    complete();
                }
            } else if (nodeIndex < 0) {
                // A one-node array has no second node, so the index stays 0.
                nodeIndex = length <= 1 ? length - 1 : 1;
                if (nodeIndex < 0) nodeIndex = 0;
                _inc = -_inc;
                complete();
            }
            break;
        // Covers ONCE_FORWARD and any unlisted mode value: stop on the last node.
        default:
            if (nodeIndex >= length) {
                nodeIndex = length - 1;
                onEnd();
                complete();
            }
            break;
    }
    return nodeAt(nodeIndex);
}

void OrbPath::calculateVelocity(const std::shared_ptr<OrbPoint>& node, bool xOnly, bool yOnly) {
    auto obj = object.lock();
    if (!obj || !obj->velocity || !node) return;
    const auto& p = scratchPoint();
    auto& v = *obj->velocity;
    const double s = speed;
    // Coordinates that are not numbers count as different (NaN != NaN).
    if (!xOnly && p->y != node->y) {
        // Diagonal only when both axes are followed and both coordinates differ; otherwise
        // vertical or horizontal at full speed, leaving the other component as it is when only one
        // axis is followed.
        if (!yOnly && p->x != node->x) {
            const double vx = node->x - p->x;
            const double vy = node->y - p->y;
            node->putWeak();
            v.set_x(vx);
            v.set_y(vy);
            // Rescaled to length speed via its angle. Example: from (0,0) to (3,4) at speed 100,
            // velocity becomes (60, 80) and angle about 53.13 degrees.
            if (!(std::abs(v.x) < EPSILON && std::abs(v.y) < EPSILON)) {
                const double a = std::atan2(v.y, v.x);
                v.set_x(std::cos(a) * s);
                v.set_y(std::sin(a) * s);
            }
            angle = (180 / std::numbers::pi) * std::atan2(v.y, v.x);
            return;
        }
        v.set_y(node->y > p->y ? s : -s);
        angle = v.y < 0 ? -90 : 90;
        if (!yOnly) v.set_x(0);
        return;
    }
    v.set_x(node->x > p->x ? s : -s);
    angle = v.x < 0 ? 180 : 0;
    if (!xOnly) v.set_y(0);
}

void OrbPath::onEnd() {
    finished = true;
    active = false;
    // Clearing the saved flag makes a repeated onEnd, as cancel after a finished journey does,
    // restore nothing more.
    if (_wasObjectImmovable) {
        if (auto obj = object.lock()) obj->set_immovable(*_wasObjectImmovable);
        _wasObjectImmovable.reset();
    }
}

std::shared_ptr<OrbPath> OrbPath::cancel() {
    onEnd();
    if (auto obj = object.lock())
        if (obj->velocity) obj->velocity->set(0, 0);
    return shared_from_this();
}

void OrbPath::destroy() {
    // After the nodes go to OrbDestroyUtil::putArray, the object and callback are cleared and the
    // path marked inactive.
    util::OrbDestroyUtil::putArray(_nodes);
    object.reset();
    onComplete = nullptr;
    active = false;
}

RUNTIME_REGISTRATION(orb_path_OrbPath) {
    // The mode, increment and node array are not registered, only the settings and progress
    // fields.
    runtime::Type::define<OrbPath>("orb.path.OrbPath")
        .field("speed", &OrbPath::speed)
        .field("immovable", &OrbPath::immovable)
        .field("angle", &OrbPath::angle)
        .field("autoCenter", &OrbPath::autoCenter)
        .field("autoRotate", &OrbPath::autoRotate)
        .field("angleOffset", &OrbPath::angleOffset)
        .field("active", &OrbPath::active)
        .field("nodeIndex", &OrbPath::nodeIndex)
        .field("finished", &OrbPath::finished)
        .field("axes", &OrbPath::axes);
}

}  // namespace orb::path

/*
 * Makes, moves, measures and tears down a world object. construct makes the optional parts block
 * before any point exists, sets position and size through the virtual setters, then initVars fills
 * the motion points. The screen queries use OrbG::camera when no camera is given and subtract the
 * camera's scroll scaled by scrollFactor. destroy hands every point and the rect to
 * OrbDestroyUtil::put and keeps what it returns. The registration exposes fields and setters to
 * the runtime by name.
 */
#include "orb/OrbObject.h"

#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/path/OrbPath.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Construct.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb {

using math::OrbPoint;
using math::OrbRect;
using util::LabelValuePair;
using util::OrbDestroyUtil;

bool OrbObject::defaultPixelPerfectPosition = false;

void OrbObject::construct(double x_, double y_, double width_, double height_) {
    // The block comes first so that each point made below through ownPoint can land in it; when
    // ownPartsBytes gives 0, _parts stays empty and the points come from the pool.
    if (const std::size_t bytes = ownPartsBytes()) _parts = util::OrbPartsBlock::create(bytes);
    _rect = OrbRect::get(0, 0, 0, 0);
    _point = ownPoint(0, 0);
    OrbBasic::construct();
    // The virtual setters run before initVars, so last starts at the given position: construct(5,
    // 7) gives last (5, 7).
    set_x(x_);
    set_y(y_);
    set_width(width_);
    set_height(height_);
    initVars();
}

void OrbObject::initVars() {
    orbType = TYPE_OBJECT;
    pixelPerfectPosition = defaultPixelPerfectPosition;
    // In the order a frame reads them: the motion step's points, then the
    // scroll factor the draw reads.
    last = ownPoint(x, y);
    velocity = ownPoint(0, 0);
    acceleration = ownPoint(0, 0);
    drag = ownPoint(0, 0);
    maxVelocity = ownPoint(10000, 10000);
    scrollFactor = ownPoint(1, 1);
}

std::shared_ptr<OrbPoint> OrbObject::ownPoint(double x_, double y_) {
    if (!_parts) return OrbPoint::get(x_, y_);
    auto point = util::makePart<OrbPoint>(_parts.get(), x_, y_);
    // _inBlock is true only when the block's holds() reports the point's address as its own; a
    // point not in the block is pooled like any other when put.
    point->_inBlock = _parts.get()->holds(point.get());
    return point;
}

void OrbObject::destroy() {
    OrbBasic::destroy();
    // Each field takes what put returns; the inline update stops at a null last.
    velocity = OrbDestroyUtil::put(velocity);
    acceleration = OrbDestroyUtil::put(acceleration);
    drag = OrbDestroyUtil::put(drag);
    maxVelocity = OrbDestroyUtil::put(maxVelocity);
    scrollFactor = OrbDestroyUtil::put(scrollFactor);
    last = OrbDestroyUtil::put(last);
    _point = OrbDestroyUtil::put(_point);
    _rect = OrbDestroyUtil::put(_rect);
}

void OrbObject::updatePath(double elapsed) {
    if (path->active) path->update(elapsed);
}

std::shared_ptr<OrbPoint> OrbObject::getScreenPosition(std::shared_ptr<OrbPoint> result,
                                                       const std::shared_ptr<OrbCamera>& cameraOrDefault) {
    if (!result) result = OrbPoint::get();
    // Without a camera, or with a camera that has no scroll point, only the optional floor
    // applies. Example: x 10.7, pixelPerfectPosition on, scroll.x 4, scrollFactor.x 0.5 gives
    // floor 10, minus 2, so 8.
    const auto& camera = cameraOrDefault ? cameraOrDefault : OrbG::camera;
    result->setXY(x, y);
    if (pixelPerfectPosition) result->setXY(std::floor(result->x), std::floor(result->y));
    if (camera && camera->scroll)
        result->setXY(result->x - camera->scroll->x * scrollFactor->x,
                      result->y - camera->scroll->y * scrollFactor->y);
    return result;
}

bool OrbObject::isOnScreen(const std::shared_ptr<OrbCamera>& cameraOrDefault) {
    const auto& camera = cameraOrDefault ? cameraOrDefault : OrbG::camera;
    // With no camera at all, the object counts as off screen.
    if (!camera) return false;
    double px = 0, py = 0;
    screenXY(camera->scroll.get(), px, py);
    const double w = get_width();
    const double h = get_height();
    // The object's screen box is tested against the view shrunk by the margins. With width 320,
    // margin 0 and screen x -5, w 10: -5 + 10 > 0 and -5 < 320, so it is on screen.
    return px + w > camera->viewMarginX && px < camera->width - camera->viewMarginX &&
           py + h > camera->viewMarginY && py < camera->height - camera->viewMarginY;
}

bool OrbObject::isPixelPerfectRender(const std::shared_ptr<OrbCamera>& cameraOrDefault) {
    // An explicit setting wins; otherwise the camera decides, and with no camera the answer is
    // false.
    if (pixelPerfectRender) return *pixelPerfectRender;
    const auto& camera = cameraOrDefault ? cameraOrDefault : OrbG::camera;
    return camera ? camera->pixelPerfectRender : false;
}

bool OrbObject::overlapsPoint(const std::shared_ptr<OrbPoint>& point, bool inScreenSpace,
                              std::shared_ptr<OrbCamera> camera) {
    const double w = get_width();
    const double h = get_height();
    // The ranges are half-open, so a point exactly at x + w or y + h is outside.
    if (!inScreenSpace) return point->x >= x && point->x < x + w && point->y >= y && point->y < y + h;
    if (!camera) camera = OrbG::camera;
    const double sx = camera && camera->scroll ? camera->scroll->x : 0;
    const double sy = camera && camera->scroll ? camera->scroll->y : 0;
    const double px = point->x - sx;
    // The point loses the raw scroll, not the scroll scaled by scrollFactor. The object's screen
    // position goes into the scratch _point.
    const double py = point->y - sy;
    getScreenPosition(_point, camera);
    // px and py are read before putWeak, and nothing after it reads the point.
    point->putWeak();
    return px >= _point->x && px < _point->x + w && py >= _point->y && py < _point->y + h;
}

std::shared_ptr<OrbPoint> OrbObject::getMidpoint(std::shared_ptr<OrbPoint> result) {
    if (!result) result = OrbPoint::get();
    return result->set(x + get_width() * 0.5, y + get_height() * 0.5);
}

std::shared_ptr<OrbPoint> OrbObject::getPosition(std::shared_ptr<OrbPoint> result) {
    if (!result) result = OrbPoint::get();
    return result->set(x, y);
}

void OrbObject::hurt(double damage) {
    health -= damage;
    // Health reaching exactly 0 also kills: health 1 hurt by 1 calls kill.
    if (health <= 0) kill();
}

void OrbObject::reset(double x_, double y_) {
    touching = NONE;
    wasTouching = NONE;
    // last is moved to the new position as well, so the next update sees no jump. Velocity is
    // zeroed, but acceleration and drag are left as they are, and revive runs last.
    setPosition(x_, y_);
    last->setXY(x, y);
    velocity->setXY(0, 0);
    revive();
}

void OrbObject::setPosition(double x_, double y_) {
    set_x(x_);
    set_y(y_);
}

void OrbObject::setSize(double w, double h) {
    set_width(w);
    set_height(h);
}

double OrbObject::set_x(double value) { return x = value; }
double OrbObject::set_y(double value) { return y = value; }
double OrbObject::set_width(double value) { return width = value; }
double OrbObject::set_height(double value) { return height = value; }
double OrbObject::get_width() { return width; }
double OrbObject::get_height() { return height; }
bool OrbObject::set_moves(bool value) { return moves = value; }
bool OrbObject::set_immovable(bool value) { return immovable = value; }
int OrbObject::set_allowCollisions(int value) { return allowCollisions = value; }

bool OrbObject::set_solid(bool value) {
    // true sets the ANY mask and false sets NONE. The return is the argument, not the mask.
    allowCollisions = value ? ANY : NONE;
    return value;
}

std::string OrbObject::toString() {
    return util::OrbStringUtil::getDebugString({
        LabelValuePair::weak("x", x),
        LabelValuePair::weak("y", y),
        LabelValuePair::weak("w", get_width()),
        LabelValuePair::weak("h", get_height()),
        LabelValuePair::weak("visible", visible),
        LabelValuePair::weak("velocity",
                             velocity ? runtime::Dynamic(velocity->toString()) : runtime::Dynamic()),
    });
}

RUNTIME_REGISTRATION(orb_OrbObject) {
    // width and height are read through the virtual getters, while x, y and angle are read from
    // the fields directly; all writes go through the setters.
    runtime::Type::define<OrbObject>("orb.OrbObject")
        .property("x", &OrbObject::x, &OrbObject::set_x)
        .property("y", &OrbObject::y, &OrbObject::set_y)
        .property("width", &OrbObject::get_width, &OrbObject::set_width)
        .property("height", &OrbObject::get_height, &OrbObject::set_height)
        .property("angle", &OrbObject::angle, &OrbObject::set_angle)
        .property("moves", &OrbObject::moves, &OrbObject::set_moves)
        .property("immovable", &OrbObject::immovable, &OrbObject::set_immovable)
        .property("allowCollisions", &OrbObject::allowCollisions, &OrbObject::set_allowCollisions)
        .field("pixelPerfectPosition", &OrbObject::pixelPerfectPosition)
        .field("scrollFactor", &OrbObject::scrollFactor)
        .field("velocity", &OrbObject::velocity)
        .field("acceleration", &OrbObject::acceleration)
        .field("drag", &OrbObject::drag)
        .field("maxVelocity", &OrbObject::maxVelocity)
        .field("last", &OrbObject::last)
        .field("elasticity", &OrbObject::elasticity)
        .field("angularVelocity", &OrbObject::angularVelocity)
        .field("angularAcceleration", &OrbObject::angularAcceleration)
        .field("angularDrag", &OrbObject::angularDrag)
        .field("maxAngular", &OrbObject::maxAngular)
        .field("health", &OrbObject::health)
        .field("touching", &OrbObject::touching)
        .field("wasTouching", &OrbObject::wasTouching);
}

}  // namespace orb

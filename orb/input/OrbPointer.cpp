/*
 * Turns the pointer's integer global position into positions relative to a camera.
 * setGlobalScreenPosition divides by the scale mode's scale, stores the global position, then
 * calls updatePositions, which derives screenX, screenY, x and y for the default camera through
 * getScreenPosition and getWorldPosition. These steps and overlaps all write one static scratch
 * point, so each call overwrites what the previous one left there, and a value must be read from
 * it before the next such call.
 */
#include "orb/input/OrbPointer.h"

#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbGroupBase.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "runtime/Int.h"

namespace orb::input {

using math::OrbPoint;

const std::shared_ptr<OrbPoint>& OrbPointer::_cachedPoint() {
    // The heap-held pointer is never deleted, so the returned reference stays valid for the whole
    // program, including static destruction.
    static const auto* point = new std::shared_ptr<OrbPoint>(OrbPoint::make());
    return *point;
}

std::shared_ptr<OrbPoint> OrbPointer::getScreenPosition(std::shared_ptr<OrbCamera> camera,
                                                        std::shared_ptr<OrbPoint> point) {
    if (!camera) camera = OrbG::camera;
    if (!point) point = OrbPoint::get();
    if (!camera) {
        point->set(_globalScreenX, _globalScreenY);
        return point;
    }
    // Zoom is applied around the camera's centre: with zoom 2, initialZoom 1, width 100, camera x
    // 0 and global x 60, x = (1 * 50 + 60) / 2 = 55.
    point->set_x(
        ((camera->zoom - camera->initialZoom) * (camera->width * 0.5) + (_globalScreenX - camera->x)) /
        camera->zoom);
    point->set_y(
        ((camera->zoom - camera->initialZoom) * (camera->height * 0.5) + (_globalScreenY - camera->y)) /
        camera->zoom);
    return point;
}

std::shared_ptr<OrbPoint> OrbPointer::getWorldPosition(std::shared_ptr<OrbCamera> camera,
                                                       std::shared_ptr<OrbPoint> point) {
    if (!camera) camera = OrbG::camera;
    if (!point) point = OrbPoint::get();
    const auto& cached = _cachedPoint();
    // The screen position goes into the scratch point first and the scroll is added to it; a null
    // camera gives zero scroll, so the world position then equals the global position.
    getScreenPosition(camera, cached);
    const double sx = camera && camera->scroll ? camera->scroll->x : 0;
    const double sy = camera && camera->scroll ? camera->scroll->y : 0;
    point->set_x(sx + cached->x);
    point->set_y(sy + cached->y);
    return point;
}

std::shared_ptr<OrbPoint> OrbPointer::getPositionInCameraView(std::shared_ptr<OrbCamera> camera,
                                                              std::shared_ptr<OrbPoint> point) {
    if (!camera) camera = OrbG::camera;
    if (!point) point = OrbPoint::get();
    if (!camera) {
        point->set(_globalScreenX, _globalScreenY);
        return point;
    }
    // Unlike the screen position, the zoom is not centred here and the view margin is added
    // instead: global x 60, camera x 10, zoom 2 and margin 5 give 30.
    point->set_x((_globalScreenX - camera->x) / camera->zoom + camera->viewMarginX);
    point->set_y((_globalScreenY - camera->y) / camera->zoom + camera->viewMarginY);
    return point;
}

std::shared_ptr<OrbPoint> OrbPointer::getPosition(std::shared_ptr<OrbPoint> point) {
    if (!point) point = OrbPoint::get();
    point->set_x(x);
    point->set_y(y);
    return point;
}

bool OrbPointer::overlaps(const std::shared_ptr<OrbBasic>& objectOrGroup, std::shared_ptr<OrbCamera> camera) {
    bool result = false;
    // The loop visits every member even after a hit; result ends true if any member overlapped.
    if (auto group = group::OrbGroupBase::resolveGroup(objectOrGroup)) {
        group->forEachExistsBasic(
            [&](const std::shared_ptr<OrbBasic>& member) {
                if (overlaps(member, camera)) result = true;
            },
            false);
        return result;
    }
    // Anything that is neither a group nor an OrbObject counts as not overlapping.
    auto object = std::dynamic_pointer_cast<OrbObject>(objectOrGroup);
    if (!object) return false;
    const auto& cached = _cachedPoint();
    getPosition(cached);
    return object->overlapsPoint(cached, true, camera);
}

void OrbPointer::updatePositions() {
    const auto& cached = _cachedPoint();
    // The screen values are truncated and stored before getWorldPosition reuses the same scratch
    // point.
    getScreenPosition(OrbG::camera, cached);
    screenX = runtime::toInt(cached->x);
    screenY = runtime::toInt(cached->y);
    getWorldPosition(OrbG::camera, cached);
    x = runtime::toInt(cached->x);
    y = runtime::toInt(cached->y);
}

void OrbPointer::setGlobalScreenPosition(double gameX, double gameY) {
    // Without a scale mode or its scale the factor is 1; game x 300 with scale x 1.5 gives global
    // x 200.
    double sx = 1, sy = 1;
    if (OrbG::scaleMode && OrbG::scaleMode->scale) {
        sx = OrbG::scaleMode->scale->x;
        sy = OrbG::scaleMode->scale->y;
    }
    const double gx = gameX / sx;
    const double gy = gameY / sy;
    // Each axis is checked on its own, and the positions are recomputed even when both keep their
    // old values.
    if (std::isfinite(gx)) _globalScreenX = runtime::toInt(gx);
    if (std::isfinite(gy)) _globalScreenY = runtime::toInt(gy);
    updatePositions();
}

}  // namespace orb::input

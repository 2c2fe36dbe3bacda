/*
 * Implements the base tilemap. Construction makes a zero-sized object marked as a tilemap that is
 * immovable and does not move, and destruction drops the tile data. A point overlap test maps the
 * point to a tile index through the overridable getTileIndexByCoords and checks that tile's value
 * in _data. A screen-space test first shifts the point by the camera's scroll.
 */
#include "orb/tile/OrbBaseTilemap.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "runtime/Exception.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::tile {

using math::OrbPoint;

void OrbBaseTilemap::construct() {
    _tileObjects.clear();
    OrbObject::construct(0, 0, 0, 0);
    orbType = TYPE_TILEMAP;
    set_immovable(true);
    set_moves(false);
}

void OrbBaseTilemap::destroy() {
    _data.reset();
    OrbObject::destroy();
}

bool OrbBaseTilemap::overlapsPoint(const std::shared_ptr<OrbPoint>& point, bool inScreenSpace,
                                   std::shared_ptr<OrbCamera> camera) {
    if (!inScreenSpace) {
        const bool hit = tileAtPointAllowsCollisions(point);
        // Both branches call putWeak on the caller's point once they are done with it.
        if (point) point->putWeak();
        return hit;
    }
    // Without a camera argument the global camera is used; with neither camera nor scroll, the
    // point is tested unshifted.
    if (!camera) camera = OrbG::camera;
    // The lookup gets a point of its own, so the caller's point keeps its value.
    auto shifted = OrbPoint::get(point ? point->x : 0, point ? point->y : 0);
    if (camera && camera->scroll) {
        shifted->set(shifted->x - camera->scroll->x, shifted->y - camera->scroll->y);
        camera->scroll->putWeak();
    }
    if (point) point->putWeak();
    const bool hit = tileAtPointAllowsCollisions(shifted);
    // shifted came from OrbPoint::get, so it is handed back with put after the lookup.
    shifted->put();
    return hit;
}

int OrbBaseTilemap::getTileIndexByCoords(const std::shared_ptr<OrbPoint>& point) {
    (void)point;
    throw runtime::Exception("getTileIndexByCoords must be implemented");
}

bool OrbBaseTilemap::tileAtPointAllowsCollisions(const std::shared_ptr<OrbPoint>& point) {
    // Here the call throws, so a subclass must override getTileIndexByCoords before any overlap
    // test can succeed.
    const int index = getTileIndexByCoords(point);
    // Tile type 0 is empty; a point off the map collides with nothing.
    if (index < 0 || !_data || static_cast<std::size_t>(index) >= _data->size()) return false;
    return (*_data)[static_cast<std::size_t>(index)] != 0;
}

RUNTIME_REGISTRATION(orb_tile_OrbBaseTilemap) {
    runtime::Type::define<OrbBaseTilemap>("orb.tile.OrbBaseTilemap");
}

}  // namespace orb::tile

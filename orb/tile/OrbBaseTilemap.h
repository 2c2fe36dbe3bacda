#pragma once
// The base of tilemaps: a solid, unmoving object that holds a map's tile
// indices and one description per tile type, and answers point-overlap tests
// through the tile lookup that a concrete tilemap supplies.
#include <memory>
#include <optional>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/OrbObject.h"
#include "runtime/Object.h"

namespace orb::tile {

class OrbBaseTilemap : public OrbObject {
    ORB_CLASS(OrbBaseTilemap, OrbObject)

    void construct();

    void destroy() override;
    // The tile under the point decides. In screen space the camera's scroll is
    // subtracted from the point first; the caller's point keeps its value.
    bool overlapsPoint(const std::shared_ptr<math::OrbPoint>& point, bool inScreenSpace = false,
                       std::shared_ptr<OrbCamera> camera = nullptr) override;

    // The index in _data of the tile under the point; a concrete tilemap
    // supplies it (the base raises an error).
    virtual int getTileIndexByCoords(const std::shared_ptr<math::OrbPoint>& point);
    // Whether the tile under the point collides (the base raises the same error).
    virtual bool tileAtPointAllowsCollisions(const std::shared_ptr<math::OrbPoint>& point);

    // One description per tile type, filled by a concrete tilemap.
    std::vector<std::shared_ptr<runtime::Object>> _tileObjects;
    // The map's tile indices, absent until a concrete tilemap loads them.
    std::optional<std::vector<int>> _data;
};

}  // namespace orb::tile

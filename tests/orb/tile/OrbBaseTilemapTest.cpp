/*
 * Checks the tilemap base type's defaults and the errors a bare base raises when asked for a tile.
 * A small subclass that maps points to tile indexes lets overlapsPoint be tested in world space
 * and in screen space, where the camera scroll is applied. These tests also check that the
 * caller's point is left unchanged and that weak points go back to the pool.
 */
#include <gtest/gtest.h>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "runtime/Exception.h"

using orb::OrbBasic;
using orb::OrbCamera;
using orb::math::OrbPoint;
using orb::tile::OrbBaseTilemap;

namespace {

// A map of 4 x 1 tiles of 10 px: tile types 0 (empty) and 1 (solid).
class StripMap : public OrbBaseTilemap {
    ORB_CLASS(StripMap, OrbBaseTilemap)

    void construct() {
        OrbBaseTilemap::construct();
        // Tiles 1 and 2 are solid, so world x from 10 up to 30 overlaps at any y between 0 and 9.
        _data = std::vector<int>{0, 1, 1, 0};
    }
    // Records the world point it was asked about. Outside the single 10-pixel row it returns -1;
    // otherwise it returns x divided by 10 and truncated.
    int getTileIndexByCoords(const std::shared_ptr<OrbPoint>& point) override {
        lastX = point->x;
        lastY = point->y;
        if (point->y < 0 || point->y >= 10) return -1;
        return static_cast<int>(point->x) / 10;
    }
    double lastX = 0, lastY = 0;
};

// Returns the text of a runtime::Exception thrown by f, or an empty string if nothing is thrown.
// Other exception types are not caught.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::Exception& e) {
        return e.text();
    }
    return "";
}

}  // namespace

TEST(OrbBaseTilemap, NewBaseIsASolidStillObjectWithoutData) {
    auto map = OrbBaseTilemap::make();
    EXPECT_EQ(map->orbType, OrbBasic::TYPE_TILEMAP);
    EXPECT_TRUE(map->immovable);
    EXPECT_FALSE(map->moves);
    EXPECT_TRUE(map->_tileObjects.empty());
    EXPECT_FALSE(map->_data.has_value());
    EXPECT_DOUBLE_EQ(map->x, 0);
    EXPECT_DOUBLE_EQ(map->get_width(), 0);
}

TEST(OrbBaseTilemap, BareBaseRaisesItsErrorInBothSpaces) {
    auto map = OrbBaseTilemap::make();
    for (bool screen : {false, true}) {
        auto p = OrbPoint::get(1, 1);
        EXPECT_EQ(errorOf([&] { map->overlapsPoint(p, screen); }),
                  "getTileIndexByCoords must be implemented");
    }
    EXPECT_EQ(errorOf([&] { map->getTileIndexByCoords(OrbPoint::get()); }),
              "getTileIndexByCoords must be implemented");
}

TEST(OrbBaseTilemap, OverlapAsksTheTileUnderThePoint) {
    auto map = StripMap::make();
    // An x of 5 falls on empty tile 0, 15 and 29.9 fall on solid tiles 1 and 2, 35 falls on empty
    // tile 3, and 45 gives index 4, which lies past the data.
    const std::pair<double, bool> cases[] = {{5, false}, {15, true}, {29.9, true}, {35, false}, {45, false}};
    for (auto [x, hit] : cases) EXPECT_EQ(map->overlapsPoint(OrbPoint::get(x, 5)), hit) << x;
    EXPECT_FALSE(map->overlapsPoint(OrbPoint::get(15, 20)));
}

TEST(OrbBaseTilemap, ScreenSpaceSubtractsTheScrollAndKeepsTheCallersPoint) {
    auto map = StripMap::make();
    auto cam = OrbCamera::make(0, 0, 100, 100);
    // With the scroll at (-10, 3), the screen point (5, 7) becomes the world point (5 + 10, 7 - 3)
    // = (15, 4), which lies on solid tile 1.
    cam->scroll->set(-10, 3);
    auto p = OrbPoint::get(5, 7);
    EXPECT_TRUE(map->overlapsPoint(p, true, cam));  // world (15, 4)
    EXPECT_DOUBLE_EQ(map->lastX, 15);
    EXPECT_DOUBLE_EQ(map->lastY, 4);
    EXPECT_DOUBLE_EQ(p->x, 5);
    EXPECT_DOUBLE_EQ(p->y, 7);
    EXPECT_FALSE(p->_inPool);

    // A weak point is returned to the pool once overlapsPoint has used it, whereas the caller's
    // ordinary point at the start of this test stayed out of the pool.
    auto w = OrbPoint::weak(15, 7);  // world (25, 4)
    EXPECT_TRUE(map->overlapsPoint(w, true, cam));
    EXPECT_TRUE(w->_inPool);
}

TEST(OrbBaseTilemap, DestroyDropsTheData) {
    auto map = StripMap::make();
    map->destroy();
    EXPECT_FALSE(map->_data.has_value());
    EXPECT_FALSE(map->exists);
}

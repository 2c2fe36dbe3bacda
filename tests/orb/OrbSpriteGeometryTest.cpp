// The sprite's screen geometry and pixel reads: bounds, the on-screen test
// at the view's edges, the inverse of the draw mapping, pixels under world
// points with the sprite's alpha applied once, and stamping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "runtime/Exception.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbCamera;
using orb::OrbSprite;
using orb::math::OrbPoint;

namespace {

class SpriteGeometry : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        camera = OrbCamera::make(0, 0, 100, 80);
    }
    // A 20 × 10 sprite: left half red, right half opaque blue with its top row transparent.
    std::shared_ptr<OrbSprite> sprite(double x = 0, double y = 0) {
        auto b = bitmap(20, 10, 0xFFFF0000u);
        b->fillRect({10, 0, 10, 10}, 0xFF0000FFu);
        b->fillRect({10, 0, 10, 1}, 0x00000000u);
        auto s = OrbSprite::make(x, y);
        s->loadGraphic(cache().add(b, false, std::string("geometry")));
        return s;
    }
    std::shared_ptr<OrbCamera> camera;
};

TEST_F(SpriteGeometry, ScreenBoundsFollowScrollScaleAndAngle) {
    auto s = sprite(30, 20);
    camera->scroll->set(5.7, -2.2);
    auto r = s->getScreenBounds(nullptr, camera);
    EXPECT_DOUBLE_EQ(r->x, 25);  // the scroll product is truncated
    EXPECT_DOUBLE_EQ(r->y, 22);
    EXPECT_DOUBLE_EQ(r->width, 20);
    EXPECT_DOUBLE_EQ(r->height, 10);
    camera->scroll->set(0, 0);
    s->scale->set(2, 1);
    s->set_angle(90);
    r = s->getScreenBounds(nullptr, camera);
    // 40 × 10 turned a quarter about the frame's centre (40, 25).
    EXPECT_NEAR(r->x, 35, 1e-9);
    EXPECT_NEAR(r->y, 5, 1e-9);
    EXPECT_NEAR(r->width, 10, 1e-9);
    EXPECT_NEAR(r->height, 40, 1e-9);
}

// What the agreement test below can only compare between the bounds and the
// on-screen test, as numbers: the scroll factor scales the scroll before the
// product is truncated, and pixel-perfect rendering floors the box's corner
// once the offset is taken off.
TEST_F(SpriteGeometry, TheBoxTakesTheScrollFactorAndPixelPerfectRender) {
    struct Case {
        double x, scrollX, factor, offsetX;
        bool perfectRender;
        double left;
        bool on;
    };
    const Case cases[] = {
        {30, 15, 0.5, 0, false, 23, true},     {30, 15, 0, 0, false, 30, true},
        {30.5, 0, 1, 0, true, 30, true},       {30.5, 0, 1, 0, false, 30.5, true},
        {30.5, 15, 0.5, 0.25, true, 23, true}, {30.5, 15, 0.5, 0.75, true, 22, true},
        {-19.5, 0, 1, 0, true, -20, false},    {-19.5, 0, 1, 0, false, -19.5, true},
        {110, 30, 0.5, 0, false, 95, true},    {110, 30, 0.25, 0, false, 103, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " scroll " << c.scrollX << " x " << c.factor << " offset "
                                        << c.offsetX << (c.perfectRender ? " pixel-perfect" : ""));
        auto s = sprite(c.x, 20);
        camera->scroll->set(c.scrollX, 0);
        s->scrollFactor->set(c.factor, 1);
        s->offset->set(c.offsetX, 0);
        s->pixelPerfectPosition = false;
        s->pixelPerfectRender = c.perfectRender;
        const auto r = s->getScreenBounds(nullptr, camera);
        EXPECT_EQ(r->x, c.left);
        EXPECT_EQ(r->y, 20);
        EXPECT_EQ(r->width, 20);
        EXPECT_EQ(s->isOnScreen(camera), c.on);
    }
}

TEST_F(SpriteGeometry, TouchingTheVisibleAreaIsNotOnScreen) {
    camera->viewMarginX = 4;
    camera->viewMarginY = 3;
    struct Case {
        double x, y;
        bool on;
    };
    for (const Case& c : {Case{-16, 10, false}, Case{-15, 10, true}, Case{96, 10, false}, Case{95, 10, true},
                          Case{10, -7, false}, Case{10, -6, true}, Case{10, 77, false}, Case{10, 76, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(sprite(c.x, c.y)->isOnScreen(camera), c.on);
    }
}

// The on-screen test of an unrotated sprite must agree with the box the
// bounds give, under scroll, scroll factor, scale, offset, origin and
// pixel-perfect settings, right at the view's edges; a whole turn agrees too.
TEST_F(SpriteGeometry, OnScreenAgreesWithTheScreenBounds) {
    camera->viewMarginX = 4;
    camera->viewMarginY = 3;
    struct Case {
        double x, y, scrollX, scrollY, factor, scaleX, scaleY, offsetX, originX;
        bool perfectPosition, perfectRender;
    };
    const Case cases[] = {
        {-15.5, 10, 0, 0, 1, 1, 1, 0, 10, false, false},   {-15.5, 10, 0, 0, 1, 1, 1, 0, 10, true, false},
        {95.2, 10, 0, 0, 1, 1, 1, 0, 10, false, true},     {95.2, 10, 0, 0, 1, 1, 1, 0, 10, true, true},
        {110, 10, 14.9, 0, 1, 1, 1, 0, 10, false, false},  {110, 10, 14.9, 0, 0.5, 1, 1, 0, 10, false, false},
        {-30, 10, -10.5, 0, 1, 2, 1, 0, 10, false, false}, {-30, 10, 0, 0, 1, -2, 1, 0, 3, false, false},
        {10, 80, 0, 3.7, 1, 1, 0.5, 0, 10, false, true},   {10, -12, 0, 0, 1, 1, 3, 0, 10, false, false},
        {90, 10, 0, 0, 1, 1, 1, -6.5, 10, false, false},   {-12, 10, 0, 0, 1, 1, 1, 4, 0, true, false},
    };
    for (const Case& c : cases) {
        auto s = sprite(c.x, c.y);
        camera->scroll->set(c.scrollX, c.scrollY);
        s->scrollFactor->set(c.factor, c.factor);
        s->scale->set(c.scaleX, c.scaleY);
        s->offset->set(c.offsetX, 0);
        s->origin->set(c.originX, 5);
        s->pixelPerfectPosition = c.perfectPosition;
        s->pixelPerfectRender = c.perfectRender;
        const auto r = s->getScreenBounds(nullptr, camera);
        const bool expected =
            camera->viewMarginX < r->x + r->width && r->x < camera->width - camera->viewMarginX &&
            camera->viewMarginY < r->y + r->height && r->y < camera->height - camera->viewMarginY;
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " box " << r->x << "," << r->y << " "
                                        << r->width << "x" << r->height);
        EXPECT_EQ(s->isOnScreen(camera), expected);
        s->set_angle(360);
        EXPECT_EQ(s->isOnScreen(camera), expected);
        // Turned, the test agrees with the turned screen bounds.
        for (double angle : {30.0, 135.0, -100.0, 270.0, 405.0}) {
            s->set_angle(angle);
            const auto t = s->getScreenBounds(nullptr, camera);
            EXPECT_EQ(s->isOnScreen(camera), camera->viewMarginX < t->x + t->width &&
                                                 t->x < camera->width - camera->viewMarginX &&
                                                 camera->viewMarginY < t->y + t->height &&
                                                 t->y < camera->height - camera->viewMarginY)
                << "angle " << angle;
        }
    }
}

TEST_F(SpriteGeometry, ScreenToPixelsUndoesTheDrawMapping) {
    auto s = sprite(30, 20);
    s->scale->set(2, 0.5);
    s->set_angle(90);
    // Frame pixel (15, 2): minus origin (10, 5) is (5, -3), scaled (10, -1.5),
    // turned a quarter (1.5, 10), plus position and origin: (41.5, 35).
    auto p = s->transformScreenToPixels(OrbPoint::get(41.5, 35), camera);
    EXPECT_NEAR(p->x, 15, 1e-9);
    EXPECT_NEAR(p->y, 2, 1e-9);
    // The origin's screen point maps to the origin, whatever the angle and scale.
    for (double a : {0.0, 33.0, -120.0}) {
        s->set_angle(a);
        auto o = s->transformScreenToPixels(OrbPoint::get(40, 25), camera);
        EXPECT_NEAR(o->x, 10, 1e-9);
        EXPECT_NEAR(o->y, 5, 1e-9);
    }
    // World points go through the camera's scroll.
    camera->scroll->set(100, 50);
    s->set_angle(0);
    s->scale->set(1, 1);
    s->scrollFactor->set(0, 0);
    auto w = s->transformWorldToPixels(OrbPoint::get(135, 72), camera);
    EXPECT_NEAR(w->x, 5, 1e-9);
    EXPECT_NEAR(w->y, 2, 1e-9);
}

TEST_F(SpriteGeometry, PixelReadsAndTheirEdges) {
    auto s = sprite();
    EXPECT_EQ(s->getPixelAt(OrbPoint::get(2, 2), camera), 0xFFFF0000u);
    EXPECT_EQ(s->getPixelAt(OrbPoint::get(12, 5), camera), 0xFF0000FFu);
    EXPECT_EQ(s->getPixelAt(OrbPoint::get(20, 0), camera), 0u);  // the right edge is inside the test
    EXPECT_FALSE(s->getPixelAt(OrbPoint::get(-0.01, 0), camera).has_value());
    EXPECT_FALSE(s->pixelsOverlapPoint(OrbPoint::get(-1, 0), 1, camera));
    EXPECT_FALSE(s->pixelsOverlapPoint(OrbPoint::get(12, 0), 1, camera));  // transparent row
    EXPECT_TRUE(s->pixelsOverlapPoint(OrbPoint::get(12, 5), 255, camera));
    // Half transparent: the pixel's alpha carries the sprite's alpha once.
    s->set_alpha(0.5);
    EXPECT_TRUE(s->pixelsOverlapPoint(OrbPoint::get(12, 5), 127, camera));
    EXPECT_FALSE(s->pixelsOverlapPoint(OrbPoint::get(12, 5), 129, camera));
    // Mirrored, the halves change places.
    s->set_alpha(1);
    s->set_flipX(true);
    EXPECT_EQ(s->getPixelAt(OrbPoint::get(2, 5), camera), 0xFF0000FFu);
    // A weak world point goes back to its pool.
    auto weak = OrbPoint::weak(1, 1);
    s->getPixelAt(weak, camera);
    EXPECT_TRUE(weak->_inPool);
}

TEST_F(SpriteGeometry, StampPaintsTheSharedGraphic) {
    auto target = OrbSprite::make();
    target->makeGraphic(8, 8, static_cast<int>(0xFF000000u), true);
    auto brush = OrbSprite::make();
    brush->makeGraphic(2, 2, static_cast<int>(0xFF00FF00u));
    target->pixelPerfectRender = true;
    target->stamp(brush, 3, 4);
    EXPECT_EQ(target->graphic->bitmap->getPixel32(3, 4), 0xFF00FF00u);
    EXPECT_EQ(target->graphic->bitmap->getPixel32(4, 5), 0xFF00FF00u);
    EXPECT_EQ(target->graphic->bitmap->getPixel32(5, 5), 0xFF000000u);
    target->pixelPerfectRender = false;  // the matrix path
    target->stamp(brush, 0, 0);
    EXPECT_EQ(target->graphic->bitmap->getPixel32(1, 1), 0xFF00FF00u);
    auto empty = OrbSprite::make();
    try {
        empty->stamp(brush);
        FAIL() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot stamp to or from a OrbSprite with no graphics.");
    }
}

TEST_F(SpriteGeometry, TransparentOrLogoLessSpritesDrawNothing) {
    auto s = sprite();
    s->set_cameras(std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{camera}));
    s->set_alpha(0);
    s->dirty = true;
    s->draw();
    EXPECT_TRUE(s->dirty);  // not repainted
    EXPECT_EQ(s->framePixels, nullptr);
}

}  // namespace

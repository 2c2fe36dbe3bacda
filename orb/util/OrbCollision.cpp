/*
 * Tests sprites for pixel-level contact by alpha. pixelPerfectCheck intersects both sprites'
 * screen bounds and maps the overlap into each sprite's frame pixels. When either sprite is
 * rotated or scaled, those pixels are first drawn into turned and scaled pooled copies, which go
 * back to the pool afterwards. It then looks for a position where both alphas reach the tolerance.
 * pixelPerfectPointCheck tests one point against one sprite. The static matrices and rectangles
 * are shared scratch state reused by every call.
 */
#include "orb/util/OrbCollision.h"

#include <cmath>
#include <cstdint>

#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/OrbSprite.h"
#include "orb/math/OrbMath.h"
#include "orb/util/OrbBitmapDataPool.h"
#include "runtime/Int.h"
#include "stagekit/display/BitmapData.h"

namespace orb::util {

using stagekit::display::BitmapData;

math::OrbMatrix OrbCollision::matrixA, OrbCollision::matrixB, OrbCollision::testMatrix;
std::shared_ptr<math::OrbRect> OrbCollision::boundsA = math::OrbRect::make();
std::shared_ptr<math::OrbRect> OrbCollision::boundsB = math::OrbRect::make();
std::shared_ptr<math::OrbRect> OrbCollision::intersect = math::OrbRect::make();
stagekit::geom::Rectangle OrbCollision::flashRect;

namespace {
// Alpha of pixel k of a w-wide read rectangle at (x, y); 0 outside the bitmap.
int alphaAt(const BitmapData& b, int x, int y, int w, int k) {
    // Pixels are read row by row: with w 5, k 7 is (x + 2, y + 1).
    const int px = x + k % w, py = y + k / w;
    if (px < 0 || py < 0 || px >= b.get_width() || py >= b.get_height()) return 0;
    // The alpha is the top byte of the 32-bit pixel.
    return static_cast<int>(b.getPixel32(px, py) >> 24);
}

// Draws the sprite's frame turned and scaled about its origin into a pooled
// scratch bitmap the size of its screen bounds.
std::shared_ptr<BitmapData> transformed(OrbSprite& s, const std::shared_ptr<BitmapData>& source,
                                        const math::OrbRect& bounds) {
    auto& m = OrbCollision::testMatrix;
    m.identity();
    m.translate(-s.origin->x, -s.origin->y);
    m.rotate(s.angle * M_PI / 180);
    m.scale(s.scale->x, s.scale->y);
    m.translate(bounds.width * 0.5, bounds.height * 0.5);
    // The 0 fill clears the area read from a reused bitmap, so nothing from an earlier use
    // remains.
    auto scratch = OrbBitmapDataPool::get(runtime::toInt(std::floor(bounds.width)),
                                          runtime::toInt(std::floor(bounds.height)), true, 0u);
    if (source) scratch->draw(*source, m, std::nullopt, {}, std::nullopt, false);
    return scratch;
}
}  // namespace

bool OrbCollision::pixelPerfectCheck(const std::shared_ptr<OrbSprite>& contact,
                                     const std::shared_ptr<OrbSprite>& target, int alphaTolerance,
                                     std::shared_ptr<OrbCamera> camera) {
    if (!contact || !target) return false;
    const bool transformedCase = contact->angle != 0 || target->angle != 0 || contact->scale->x != 1 ||
                                 contact->scale->y != 1 || target->scale->x != 1 || target->scale->y != 1;
    contact->getScreenBounds(boundsA, camera);
    target->getScreenBounds(boundsB, camera);
    intersect->set(0, 0, 0, 0);
    boundsA->intersection(boundsB, intersect);
    // An overlap under one pixel in either direction counts as no contact.
    if (intersect->width == 0 || intersect->height == 0 || intersect->width < 1 || intersect->height < 1)
        return false;
    matrixA.identity();
    // The translation is minus the overlap's offset inside A's bounds: bounds at x 10 and an
    // overlap at 15 give tx -5, which is read back below as column 5.
    matrixA.translate(-(intersect->x - boundsA->x), -(intersect->y - boundsA->y));
    matrixB.identity();
    matrixB.translate(-(intersect->x - boundsB->x), -(intersect->y - boundsB->y));
    // Both frames are drawn before framePixels is read.
    contact->drawFrame(true);
    target->drawFrame(true);
    auto testA = contact->framePixels;
    auto testB = target->framePixels;
    const int overlapWidth = runtime::toInt(intersect->width);
    const int overlapHeight = runtime::toInt(intersect->height);
    if (transformedCase) {
        testA = transformed(*contact, testA, *boundsA);
        testB = transformed(*target, testB, *boundsB);
    }
    // boundsA and boundsB are reused as the overlap's read rectangle, in each bitmap's own pixels.
    boundsA->set(runtime::toInt(-matrixA.tx), runtime::toInt(-matrixA.ty), overlapWidth, overlapHeight);
    boundsB->set(runtime::toInt(-matrixB.tx), runtime::toInt(-matrixB.ty), overlapWidth, overlapHeight);
    bool hit = false;
    if (testA && testB) {
        const int ax = runtime::toInt(boundsA->x), ay = runtime::toInt(boundsA->y);
        const int bx = runtime::toInt(boundsB->x), by = runtime::toInt(boundsB->y);
        const long long n = static_cast<long long>(overlapWidth) * overlapHeight;
        // Every other pixel first (the even ones), then the rest.
        for (int pass = 0; pass < 2 && !hit; ++pass) {
            // Pass 0 takes the even k and pass 1 the odd k: for n 5 that is 0, 2, 4, then 1, 3.
            const long long count = pass == 0 ? (n + 1) / 2 : n / 2;
            for (long long i = 0; i < count; ++i) {
                const int k = static_cast<int>(2 * i + pass);
                // Outside a bitmap the alpha is 0, so a tolerance of 0 or less hits at the first
                // pixel.
                if (alphaAt(*testA, ax, ay, overlapWidth, k) >= alphaTolerance &&
                    alphaAt(*testB, bx, by, overlapWidth, k) >= alphaTolerance) {
                    hit = true;
                    break;
                }
            }
        }
    }
    // Only the pooled copies are returned; without a transform, testA and testB are the sprites'
    // own frame pixels.
    if (transformedCase) {
        OrbBitmapDataPool::put(testA);
        OrbBitmapDataPool::put(testB);
    }
    return hit;
}

bool OrbCollision::pixelPerfectPointCheck(int pointX, int pointY, const std::shared_ptr<OrbSprite>& sprite,
                                          int alphaTolerance) {
    if (!sprite) return false;
    if (!math::OrbMath::pointInCoordinates(pointX, pointY, std::floor(sprite->x), std::floor(sprite->y),
                                           runtime::toInt(sprite->get_width()),
                                           runtime::toInt(sprite->get_height())))
        return false;
    // Pixels painted only on demand (where quads are drawn) are painted now.
    if (!OrbRenderTarget::steps().drawsPaintedPixels) sprite->drawFrame(true);
    if (!sprite->framePixels) return false;
    // Gives the position within the frame: a sprite at x 10.6 and a point at 12 give column
    // floor(1.4) = 1.
    const int px = runtime::toInt(std::floor(pointX - sprite->x));
    const int py = runtime::toInt(std::floor(pointY - sprite->y));
    // The point is checked against the frame bitmap's own size as well as against the sprite's
    // box.
    if (px < 0 || py < 0 || px >= sprite->framePixels->get_width() || py >= sprite->framePixels->get_height())
        return false;
    // framePixels already carries the sprite's alpha (its colour transform is
    // painted in), so it is not applied a second time.
    const int alpha = static_cast<int>(sprite->framePixels->getPixel32(px, py) >> 24);
    return alpha >= alphaTolerance;
}

}  // namespace orb::util

/*
 * Builds the engine side of the bunnymark: the sheet's pixels copied into a new bitmap, a sprite
 * that the engine moves and that then bounces itself inside the screen, and a state that spawns
 * count such sprites from the shared spawn list. Seeding OrbG::random in create makes the bounce's
 * random jumps repeat from run to run.
 */
#include "scene/BunnyScene.h"

#include <algorithm>
#include <string>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "scene/Bunnies.h"
#include "stagekit/display/BitmapData.h"

namespace benchscene {

std::shared_ptr<stagekit::display::BitmapData> bunnySheetBitmap() {
    auto pixels = bunnySheetPixels();
    auto b = std::make_shared<stagekit::display::BitmapData>(kSheetSide, kSheetSide, true, 0);
    // The copy writes straight into the bitmap's storage, so markChanged follows it.
    std::copy(pixels.begin(), pixels.end(), b->mutableData());
    b->markChanged();
    return b;
}

void BunnySprite::update(double elapsed) {
    orb::OrbSprite::update(elapsed);
    // bounce works on plain doubles, so position and velocity are copied out, and set_x or set_y
    // is called only when a wall moved the sprite.
    double nx = x, ny = y, vx = velocity->x, vy = velocity->y;
    bounce(nx, ny, vx, vy, kBunnyMaxX, kBunnyMaxY, [] { return orb::OrbG::random->float_(); });
    if (nx != x) set_x(nx);
    if (ny != y) set_y(ny);
    velocity->x = vx;
    velocity->y = vy;
}

void BunnyState::create() {
    TimedState::create();
    orb::OrbG::random = orb::math::OrbRandom::make(kSeed);
    if (orb::OrbG::camera) orb::OrbG::camera->bgColor = static_cast<int>(0xFF000000u);
    auto graphic = orb::OrbG::bitmap->add(bunnySheetBitmap(), false, std::string("bench-bunny-sheet"));
    for (const Bunny& b : spawnBunnies(count, kScreenWidth, kScreenHeight)) {
        auto s = BunnySprite::make(b.x, b.y);
        s->loadGraphic(graphic, true, kFrameSide, kFrameSide);
        // Each sprite shows frame i % 16 of the sheet.
        s->animation->set_frameIndex(b.frame);
        s->velocity->set(b.vx, b.vy);
        s->acceleration->set(0, kGravity);
        add(s);
    }
}

}  // namespace benchscene

#pragma once
// The bunnymark's engine scene: N OrbSprites of the bunny sheet in an
// OrbState, moved by the engine's motion (velocity, gravity as acceleration)
// and kept on screen by their own update. The bunnymark draws it into its
// window; the instruction count runs it under callgrind, unrendered.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"
#include "scene/BunnySheet.h"
#include "scene/EngineFrame.h"

namespace stagekit::display {
class BitmapData;
}

namespace benchscene {

// The bunnymark's screen (the benchmark window's size) and the largest x and
// y of a bunny's top left corner on it.
constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr double kBunnyMaxX = kScreenWidth - kFrameSide, kBunnyMaxY = kScreenHeight - kFrameSide;

// The sheet as a bitmap (a new one each call).
std::shared_ptr<stagekit::display::BitmapData> bunnySheetBitmap();

// A bunny: the engine moves it; its update bounces it inside the screen.
class BunnySprite : public orb::OrbSprite {
    ORB_CLASS(BunnySprite, orb::OrbSprite)

    void update(double elapsed) override;
};

// The scene of `count` bunnies on the screen, spawned from the shared seed;
// the camera's ground is opaque black.
class BunnyState : public TimedState {
    ORB_CLASS(BunnyState, TimedState)

    void create() override;

    int count = 0;
};

}  // namespace benchscene

#pragma once
// What code low in orb/ needs of the services the hub makes above it: one
// global record (`services`, below) of plain function pointers. The hub
// (OrbG.cpp) fills its entries when it starts (OrbG::staticInit, which the
// program or its game's construction runs before the first game object
// exists). Code below the services reads OrbG's declared members by name
// (OrbG.h only declares them: the camera, the game's size, the frame rate,
// the random source), but what it needs a service's own code for (a front
// end, the graphics cache, a class test that names the sprite) it reaches
// through these entries, since including that code would rank it above
// what it serves. An entry is null until it is
// filled, and its reader then does without: debug strings round to 3
// decimals, graphics are not cached, a camera's change of size reaches no
// front end, sounds play at full volume and a camera leads no object it
// follows, as if none were a sprite. The record is constant-initialised, so
// it holds those nulls from load on, whatever order static initialisers run
// in.
namespace orb {

class OrbCamera;
class OrbObject;

namespace graphics {
class OrbGraphicCache;
}

struct OrbServices {
    // The debugger's precision: the decimals numbers keep in debug strings.
    int (*debuggerPrecision)() = nullptr;
    // The graphics cache (the bitmap front end) that graphics are looked up
    // in and stored to; it may answer null.
    graphics::OrbGraphicCache* (*graphicCache)() = nullptr;
    // Tells the camera front end that a camera changed size (its
    // cameraResized signal).
    void (*cameraResized)(OrbCamera& camera) = nullptr;
    // The sound front end's master volume with its mute applied.
    double (*masterVolume)() = nullptr;
    // Whether an object is a sprite (of OrbSprite or a class derived from
    // it): a camera leads an object it follows only then.
    bool (*isSprite)(const OrbObject& object) = nullptr;
};

// The engine's record.
inline constinit OrbServices services{};

}  // namespace orb

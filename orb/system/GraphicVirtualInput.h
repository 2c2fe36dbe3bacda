#pragma once
// The picture atlas of an on-screen game pad (399 × 183): buttons A, B, C, X,
// Y and the four arrows, each three times side by side in three shades, and
// an analogue stick's base and knob, at the regions VirtualInputData names.
#include <string>

#include "orb/OrbClass.h"
#include "stagekit/display/BitmapData.h"

namespace orb::system {

class GraphicVirtualInput : public stagekit::display::BitmapData {
    ORB_CLASS(GraphicVirtualInput, stagekit::display::BitmapData)

    // The size arguments are ignored: the bitmap takes the picture's size.
    // Without the resource (a program that does not link the engine's
    // resources) the bitmap stays empty, 0 × 0.
    void construct(int width = 0, int height = 0, bool transparent = true,
                   int fillColor = static_cast<int>(0xFFFFFFFFu));

    static std::string resourceName;
};

}  // namespace orb::system

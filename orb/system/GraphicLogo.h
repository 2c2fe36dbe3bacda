#pragma once
// The engine's logo picture (100 × 100): the five-part emblem on a
// transparent background, read from the embedded resource named by
// resourceName when the bitmap is made.
#include <string>

#include "orb/OrbClass.h"
#include "stagekit/display/BitmapData.h"

namespace orb::system {

class GraphicLogo : public stagekit::display::BitmapData {
    ORB_CLASS(GraphicLogo, stagekit::display::BitmapData)

    // The size arguments are ignored: the bitmap takes the picture's size.
    // Without the resource (a program that does not link the engine's
    // resources) the bitmap stays empty, 0 × 0.
    void construct(int width = 0, int height = 0, bool transparent = true,
                   int fillColor = static_cast<int>(0xFFFFFFFFu));

    static std::string resourceName;
};

}  // namespace orb::system

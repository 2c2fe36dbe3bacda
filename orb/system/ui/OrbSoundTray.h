#pragma once
// The engine's volume indicator: a small panel with the word "VOLUME" and ten
// white bars of rising height on a half-transparent black background, drawn
// at twice its size, centred horizontally and hidden just above the top edge
// of the stage. A display object only; it takes no part in the frame loop.
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Sprite.h"

namespace stagekit::text {
class TextField;
}

namespace orb::system::ui {

class OrbSoundTray : public stagekit::display::Sprite {
    ORB_CLASS(OrbSoundTray, stagekit::display::Sprite)

    void construct();

    // Centres the panel horizontally on the stage, at its default scale.
    void screenCenter();

    std::vector<std::shared_ptr<stagekit::display::Bitmap>> _bars;
    int _width = 80;
    double _defaultScale = 2;
    // The label, kept for whoever restyles or reads it.
    std::shared_ptr<stagekit::text::TextField> _label;
};

}  // namespace orb::system::ui

#pragma once
// A sprite with a timeline of one frame: a plain container.
#include "stagekit/display/Sprite.h"

namespace stagekit::display {

class MovieClip : public Sprite {
public:
    int get_currentFrame() const { return 1; }
    int get_totalFrames() const { return 1; }
    bool get_isPlaying() const { return false; }
    void play() {}
    void stop() {}
    void gotoAndPlay(int) {}
    void gotoAndStop(int) {}
};

}  // namespace stagekit::display

#pragma once
// A named list of sprite frame indices played at a frame rate, once or
// looped, forwards or backwards, with flips of its own. New animations are
// finished and paused until their first play.
#include <memory>
#include <string>
#include <vector>

#include "orb/animation/OrbBaseAnimation.h"

namespace orb::animation {

class OrbAnimation : public OrbBaseAnimation {
    ORB_CLASS(OrbAnimation, OrbBaseAnimation)

    using FrameList = std::shared_ptr<std::vector<int>>;

    void construct(OrbAnimationController* parent = nullptr, std::string name = "",
                   FrameList frames = nullptr, double frameRate = 0, bool looped = true, bool flipX = false,
                   bool flipY = false);

    // Starts the animation, or resumes it when it runs unfinished in the
    // same direction and force is false. A negative frame starts at a
    // random position.
    void play(bool force = false, bool reversed = false, int frame = 0);
    void restart();
    void stop();
    void update(double elapsed);
    // Moves to a position of frames (a position before the start, in playing
    // direction, is chosen at random; past the end of an unlooped animation
    // it ends). Returns the argument.
    int set_curFrame(int frame);
    double set_frameRate(double value);
    void destroy() override;

    // Number of entries in frames.
    int numFrames() const;

    double frameRate = 0;
    int curFrame = 0;
    double delay = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    int loopPoint = 0;
    bool reversed = false;
    bool flipX = false;
    bool flipY = false;
    // The list given to the constructor (not copied); null after destroy.
    FrameList frames;
    double _frameTimer = 0;
};

}  // namespace orb::animation

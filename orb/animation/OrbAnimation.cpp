/*
 * Plays a list of sprite frame indices at a frame rate. Play chooses the starting position, update
 * turns elapsed time into whole steps, and set_curFrame turns each position into a frame index.
 * Set_curIndex hands that index to the controller while this animation is its current one. A delay
 * of 0 never advances, and a finished animation calls the controller's finish callback with its
 * name.
 */
#include "orb/animation/OrbAnimation.h"

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::animation {

void OrbAnimation::construct(OrbAnimationController* parent_, std::string name_, FrameList frames_,
                             double frameRate_, bool looped_, bool flipX_, bool flipY_) {
    OrbBaseAnimation::construct(parent_, std::move(name_));
    set_frameRate(frameRate_);
    frames = std::move(frames_);
    looped = looped_;
    flipX = flipX_;
    flipY = flipY_;
}

int OrbAnimation::numFrames() const { return frames ? static_cast<int>(frames->size()) : 0; }

void OrbAnimation::play(bool force, bool reversed_, int frame) {
    paused = false;
    // A running animation in the same direction only unpauses; its position and timer stay as they
    // were.
    if (!force && !finished && reversed_ == reversed) {
        finished = false;
        return;
    }
    reversed = reversed_;
    _frameTimer = 0;
    // A frame rate of zero or less leaves delay at 0, so play finishes at once.
    finished = delay == 0;

    const int max = numFrames() - 1;
    int start;
    if (frame < 0) {
        start = OrbG::random->int_(0, max);
    } else {
        const int p = frame < max ? frame : max;
        // Reversed starts count from the end: with five frames, frame 1 reversed starts at
        // position 3.
        start = reversed ? max - p : p;
    }
    set_curFrame(start);
    if (finished && parent && parent->finishCallback) {
        auto call = parent->finishCallback;
        call(std::string(name));
    }
}

void OrbAnimation::restart() { play(true, reversed, 0); }

void OrbAnimation::stop() {
    finished = true;
    paused = true;
}

void OrbAnimation::update(double elapsed) {
    if (delay == 0 || finished || paused) return;
    _frameTimer += elapsed;
    // Each whole delay is one step and the rest carries over: delay 0.25 and elapsed 0.6 make two
    // steps and leave 0.1.
    while (_frameTimer > delay && !finished) {
        _frameTimer -= delay;
        int next;
        if (reversed) {
            next = looped && curFrame == loopPoint ? numFrames() - 1 : curFrame - 1;
        } else {
            next = looped && curFrame + 1 == numFrames() ? loopPoint : curFrame + 1;
        }
        set_curFrame(next);
        if (!parent) return;  // a callback destroyed the sprite
    }
}

int OrbAnimation::set_curFrame(int frame) {
    const int max = numFrames() - 1;
    // t is the position in playing direction. An unlooped reversed run that steps from 0 to -1
    // gives t = max + 1, so it ends on frame 0.
    const int t = reversed ? max - frame : frame;
    if (t < 0) {
        curFrame = OrbG::random->int_(0, max);
    } else if (!looped && t > max) {
        finished = true;
        curFrame = reversed ? 0 : max;
    } else {
        curFrame = frame;
    }
    const int index = frames && curFrame >= 0 && curFrame < numFrames() ? (*frames)[curFrame] : 0;
    set_curIndex(index);
    if (finished && parent && parent->finishCallback) {
        auto call = parent->finishCallback;
        call(std::string(name));
    }
    return frame;
}

double OrbAnimation::set_frameRate(double value) {
    delay = 0;
    frameRate = value;
    if (value > 0) delay = 1.0 / value;
    return value;
}

void OrbAnimation::destroy() {
    frames = nullptr;
    OrbBaseAnimation::destroy();
}

RUNTIME_REGISTRATION(orb_animation_OrbAnimation) {
    runtime::Type::define<OrbAnimation>("orb.animation.OrbAnimation")
        .property("frameRate", &OrbAnimation::frameRate, &OrbAnimation::set_frameRate)
        .property("curFrame", &OrbAnimation::curFrame, &OrbAnimation::set_curFrame);
}

}  // namespace orb::animation

#include "orb/animation/OrbAnimationController.h"

#include <utility>

#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbPrerotatedAnimation.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::animation {

namespace {

// References that controllers let go of while a step of that animation ran:
// a frame callback may destroy the sprite, or replace the animation, in the
// middle of the step, which must still end on a live object. Lives to the
// end of the process.
std::vector<std::shared_ptr<OrbBaseAnimation>>& parked() {
    static auto* list = new std::vector<std::shared_ptr<OrbBaseAnimation>>();
    return *list;
}

// Drops a controller's reference to an animation, or parks it while a step
// of that animation runs.
template <class A>
void letGo(std::shared_ptr<A>& animation) {
    if (animation && animation->_stepsRunning > 0) {
        animation->_parked = true;
        parked().push_back(std::move(animation));
    }
    animation = nullptr;
}

// One step of an animation: the references parked during it are dropped
// when the last step of that animation ends, which may free it.
class Step {
public:
    explicit Step(OrbBaseAnimation& animation) : _animation(animation) { ++_animation._stepsRunning; }
    ~Step() {
        if (--_animation._stepsRunning > 0 || !_animation._parked) return;
        _animation._parked = false;
        std::vector<std::shared_ptr<OrbBaseAnimation>> ending;
        auto& list = parked();
        for (std::size_t i = 0; i < list.size();) {
            if (list[i].get() == &_animation) {
                ending.push_back(std::move(list[i]));
                list[i] = std::move(list.back());
                list.pop_back();
            } else {
                ++i;
            }
        }
        // ending goes last: nothing reads the animation after it.
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    OrbBaseAnimation& _animation;
};

}  // namespace

void OrbAnimationController::construct(OrbSprite* sprite) {
    _sprite = sprite;
    _animations.emplace();
}

OrbAnimationController::~OrbAnimationController() {
    // An animation kept by someone else, or one whose step is still
    // running, must not reach back into this controller.
    if (_animations)
        for (auto& [key, anim] : *_animations) {
            if (anim) anim->parent = nullptr;
            letGo(anim);
        }
    if (_curAnim) _curAnim->parent = nullptr;
    letGo(_curAnim);
    if (_prerotated) _prerotated->parent = nullptr;
    letGo(_prerotated);
}

void OrbAnimationController::add(const std::string& name, FrameList frames, double frameRate, bool looped,
                                 bool flipX, bool flipY) {
    if (!frames || !_animations) return;
    const int numFrames = _sprite ? _sprite->numFrames : 0;
    FrameList list = frames;
    bool copied = false;
    for (int i = static_cast<int>(frames->size()) - 1; i >= 0; --i) {
        if ((*frames)[static_cast<std::size_t>(i)] >= numFrames) {
            if (!copied) {
                list = std::make_shared<std::vector<int>>(*frames);
                copied = true;
            }
            list->erase(list->begin() + i);
        }
    }
    if (list->empty()) return;
    auto& entry = (*_animations)[name];
    letGo(entry);
    entry = OrbAnimation::make(this, name, list, frameRate, looped, flipX, flipY);
}

std::shared_ptr<OrbAnimation> OrbAnimationController::getByName(const std::string& name) const {
    if (!_animations) return nullptr;
    auto it = _animations->find(name);
    return it == _animations->end() ? nullptr : it->second;
}

void OrbAnimationController::play(const std::optional<std::string>& name, bool force, bool reversed,
                                  int frame) {
    if (!name) {
        if (_curAnim) _curAnim->stop();
        letGo(_curAnim);
        return;
    }
    auto anim = getByName(*name);
    if (!anim) return;
    bool oldFlipX = false;
    bool oldFlipY = false;
    if (_curAnim && _curAnim->name != *name) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        _curAnim->stop();
    }
    if (_curAnim != anim) {
        letGo(_curAnim);
        _curAnim = anim;
    }
    if (_sprite) _sprite->wakeAnimation();
    // A frame callback may destroy the sprite, and with it this controller.
    auto keep = owner();
    anim->play(force, reversed, frame);
    if (_sprite && (oldFlipX != anim->flipX || oldFlipY != anim->flipY)) _sprite->dirty = true;
}

void OrbAnimationController::update(double elapsed) {
    if (OrbAnimation* current = _curAnim.get()) {
        // The animation stays alive until its step ends, even when a frame
        // callback destroys the sprite (and this controller with it); nothing
        // here reads this controller after the step.
        const Step step(*current);
        current->update(elapsed);
    } else if (_prerotated && _sprite) {
        _prerotated->set_angle(_sprite->angle);
    } else if (_sprite) {
        // Nothing to run until play or a pre-rotated animation wakes it.
        _sprite->noteIdleAnimation(this);
    }
}

int OrbAnimationController::set_frameIndex(int index) {
    if (!_sprite || !_sprite->frames || _sprite->numFrames <= 0) return frameIndex;
    index %= _sprite->numFrames;  // numFrames > 0 here; keeps the sign
    const auto& list = _sprite->frames->frames;
    _sprite->set_frame(index >= 0 && index < static_cast<int>(list.size())
                           ? list[static_cast<std::size_t>(index)]
                           : nullptr);
    frameIndex = index;
    if (callback) {
        // Called from copies: the callback may destroy the sprite, which
        // clears the callback and the animations (and may free this
        // controller) while it runs; nothing after it reads a member.
        auto call = callback;
        if (auto current = _curAnim)
            call(std::optional<std::string>(current->name), current->curFrame, index);
        else
            call(std::nullopt, index, index);
    }
    return index;
}

std::shared_ptr<OrbAnimationController> OrbAnimationController::owner() const {
    return _sprite && _sprite->animation.get() == this ? _sprite->animation : nullptr;
}

void OrbAnimationController::createPrerotated(OrbAnimationController* parent) {
    clearAnimations();
    clearPrerotated();
    if (!parent) parent = this;
    const double baked = parent->_sprite ? parent->_sprite->bakedRotationAngle : 0;
    _prerotated = OrbPrerotatedAnimation::make(parent, baked);
    if (_sprite) {
        _sprite->wakeAnimation();
        _prerotated->set_angle(_sprite->angle);
    }
}

void OrbAnimationController::clearAnimations() {
    if (_animations) {
        for (auto& [key, anim] : *_animations) {
            if (anim) anim->destroy();
            letGo(anim);
        }
        // Emptied in place: a sprite given new frames takes nothing from the heap here.
        _animations->clear();
    } else {
        _animations.emplace();
    }
    letGo(_curAnim);
}

void OrbAnimationController::clearPrerotated() {
    if (_prerotated) _prerotated->destroy();
    letGo(_prerotated);
}

void OrbAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void OrbAnimationController::destroy() {
    destroyAnimations();
    _animations.reset();
    callback = nullptr;
    finishCallback = nullptr;
    _sprite = nullptr;
}

RUNTIME_REGISTRATION(orb_animation_OrbAnimationController) {
    runtime::Type::define<OrbAnimationController>("orb.animation.OrbAnimationController")
        .property("frameIndex", &OrbAnimationController::frameIndex, &OrbAnimationController::set_frameIndex);
}

}  // namespace orb::animation

/*
 * Builds a fresh animated sprite for each test and aliases its controller as anim. Both callbacks
 * append to vectors in call order, so a test can compare the exact sequence of frames shown and
 * animations finished.
 */
#pragma once
// A sprite with eight 8 × 8 frames and its controller, with the frame and
// finish callbacks recorded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "tests/orb/graphics/GraphicsFixture.h"

class AnimationFixture : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        sprite = orb::OrbSprite::make();
        sprite->loadGraphic(cache().add(bitmap(64, 8), false, std::string("eight")), true);
        anim = sprite->animation;
        anim->finishCallback = [this](const std::string& name) { finishes.push_back(name); };
        // name is empty when no animation is playing, as when set_frameIndex is called directly;
        // frame and index are recorded as passed.
        anim->callback = [this](const std::optional<std::string>& name, int frame, int index) {
            calls.push_back({name, frame, index});
        };
    }
    // add() takes a shared list. When no index is dropped, the controller may keep this very
    // pointer, which tests compare against.
    static std::shared_ptr<std::vector<int>> list(std::vector<int> v) {
        return std::make_shared<std::vector<int>>(std::move(v));
    }
    // Reads the controller's internal current animation, which is null when nothing plays.
    std::shared_ptr<orb::animation::OrbAnimation> current() const { return anim->_curAnim; }

    struct Call {
        std::optional<std::string> name;
        int frame, index;
    };
    std::shared_ptr<orb::OrbSprite> sprite;
    std::shared_ptr<orb::animation::OrbAnimationController> anim;
    std::vector<std::string> finishes;
    std::vector<Call> calls;
};

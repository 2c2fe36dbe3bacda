// The animation controller: storing, playing and switching animations, the
// sprite's frame by index, the frame callback and the dirty flag of flips.
#include "orb/animation/OrbAnimationController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/animation/OrbPrerotatedAnimation.h"
#include "tests/orb/animation/AnimationFixture.h"

namespace {

class Controller : public AnimationFixture {};

TEST_F(Controller, NewControllerAndSpriteFrames) {
    auto fresh = orb::animation::OrbAnimationController::make(nullptr);
    EXPECT_EQ(fresh->frameIndex, -1);
    EXPECT_EQ(fresh->_curAnim, nullptr);
    EXPECT_TRUE(fresh->_animations->empty());
    fresh->update(1);                         // nothing to run
    EXPECT_EQ(fresh->set_frameIndex(3), -1);  // no sprite frames: nothing happens
}

TEST_F(Controller, AddDropsIndicesBeyondTheFramesFromACopy) {
    auto given = list({9, 2, -1, 8, 7});
    anim->add("a", given);
    auto a = anim->getByName("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a->frames, (std::vector<int>{2, -1, 7}));
    EXPECT_EQ(*given, (std::vector<int>{9, 2, -1, 8, 7}));
    EXPECT_EQ(a->frameRate, 30);
    auto kept = list({1, 2});
    anim->add("b", kept);
    EXPECT_EQ(anim->getByName("b")->frames, kept);  // nothing dropped: the caller's list itself
    anim->add("none", list({8, 9}));
    EXPECT_EQ(anim->getByName("none"), nullptr);
    anim->play("none");
    EXPECT_EQ(current(), nullptr);
}

TEST_F(Controller, AddUnderAnExistingNameReplacesWithoutDestroying) {
    anim->add("a", list({1}));
    auto old = anim->getByName("a");
    anim->play("a");
    anim->add("a", list({2}));
    EXPECT_NE(anim->getByName("a"), old);
    EXPECT_EQ(old->parent, anim.get());
    EXPECT_EQ(current(), old);
}

TEST_F(Controller, PlayNullStopsAndUnknownNamesChangeNothing) {
    anim->add("a", list({1, 2}), 10);
    anim->play("a");
    auto a = current();
    anim->play("missing");
    EXPECT_EQ(current(), a);
    anim->play(std::nullopt);
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(a->paused);
    EXPECT_TRUE(a->finished);
}

TEST_F(Controller, ReplayingAFlippedAnimationMarksTheSpriteDirty) {
    // Switching always selects a frame (which marks the sprite dirty by
    // itself); a resumed animation selects none, so only the flips count.
    anim->add("plain", list({1, 2}), 10);
    anim->add("flipped", list({3, 4}), 10, true, true);
    anim->play("plain");
    sprite->dirty = false;
    calls.clear();
    anim->play("plain");
    EXPECT_FALSE(sprite->dirty);
    EXPECT_TRUE(calls.empty());
    anim->play("flipped");
    EXPECT_TRUE(sprite->dirty);
    sprite->dirty = false;
    anim->play("flipped");
    EXPECT_TRUE(sprite->dirty);
    EXPECT_TRUE(calls.size() == 1u);  // the switch selected a frame; the replay none
}

TEST_F(Controller, FrameIndexKeepsItsSignAndReachesTheSprite) {
    calls.clear();
    EXPECT_EQ(anim->set_frameIndex(13), 5);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[5]);
    EXPECT_EQ(anim->set_frameIndex(-1), -1);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[0]);  // out of the list: the first frame
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].name.has_value());
    EXPECT_EQ(calls[0].frame, 5);
    EXPECT_EQ(calls[0].index, 5);
    EXPECT_EQ(calls[1].index, -1);
}

TEST_F(Controller, OnlyTheCurrentAnimationMovesTheSprite) {
    anim->add("a", list({1, 2}), 10);
    anim->add("b", list({6, 7}), 10);
    anim->play("a");
    auto b = anim->getByName("b");
    b->set_curIndex(7);
    EXPECT_EQ(b->curIndex, 7);
    EXPECT_EQ(anim->frameIndex, 1);
}

TEST_F(Controller, NewFramesAndDestroyClearTheAnimations) {
    anim->add("a", list({1, 2}));
    anim->play("a");
    auto a = current();
    sprite->loadGraphic(cache().add(bitmap(32, 8), false, std::string("four")), true);
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(anim->_animations->empty());
    EXPECT_EQ(a->parent, nullptr);  // destroyed
    EXPECT_EQ(anim->frameIndex, 0);
    sprite->bakedRotationAngle = 90;
    anim->createPrerotated();
    auto p = anim->_prerotated;
    ASSERT_TRUE(p);
    sprite->destroy();
    EXPECT_EQ(p->parent, nullptr);
    EXPECT_EQ(sprite->animation, nullptr);
    EXPECT_EQ(anim->_sprite, nullptr);
}

}  // namespace

namespace {

// A frame callback that destroys its sprite ends the step: the controller and
// its animations go away once the step returns, and no further frame is
// shown. Nothing but the sprite holds the controller, as in a game.
TEST_F(Controller, AFrameCallbackThatDestroysTheSpriteEndsTheStep) {
    anim->add("a", list({1, 2, 3, 4, 5}), 10);
    anim->play("a");
    calls.clear();
    int seen = 0;
    anim->callback = [this, &seen](const std::optional<std::string>& name, int, int) {
        ++seen;
        EXPECT_EQ(name, std::optional<std::string>("a"));
        sprite->destroy();
    };
    std::weak_ptr<orb::animation::OrbAnimationController> controller = anim;
    std::weak_ptr<orb::animation::OrbAnimation> a = current();
    anim.reset();
    sprite->update(0.35);  // three frames are due; the first destroys the sprite
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(controller.expired());
    EXPECT_TRUE(a.expired());
}

// A frame callback that lets go of the playing animation ends the step on a
// live animation, freed once the step returns when nothing else holds it:
// the last reference to the sprite dropped without destroying it (the
// controller goes with it mid-step), new frames loaded (the animations are
// destroyed), or the animation stopped (the controller still has it).
TEST_F(Controller, AFrameCallbackThatLetsGoOfThePlayingAnimationEndsTheStepOnALiveOne) {
    struct Case {
        const char* what;
        std::function<void()> letGo;
        int callbacks;  // loading new frames shows their first frame too
        bool animationFreed;
        bool spriteGone;
    };
    const std::vector<Case> cases = {
        {"drops the sprite", [this] { sprite.reset(); }, 1, true, true},
        {"loads new frames",
         [this] { sprite->loadGraphic(cache().add(bitmap(16, 8), false, std::string("two")), true); }, 2,
         true, false},
        {"plays nothing", [this] { sprite->animation->play(std::nullopt); }, 1, false, false},
    };
    for (const auto& c : cases) {
        sprite = orb::OrbSprite::make();
        sprite->loadGraphic(cache().add(bitmap(64, 8), false, std::string("eight")), true);
        anim = sprite->animation;
        anim->add("a", list({1, 2, 3, 4, 5}), 10);
        anim->play("a");
        int seen = 0;
        anim->callback = [&c, &seen](const std::optional<std::string>&, int, int) {
            if (++seen == 1) c.letGo();
        };
        std::weak_ptr<orb::animation::OrbAnimationController> controller = anim;
        std::weak_ptr<orb::animation::OrbAnimation> a = current();
        auto* raw = anim.get();
        anim.reset();
        // The controller is run directly: the sprite may go during the step.
        raw->update(0.35);  // three frames are due; the first lets go
        EXPECT_EQ(seen, c.callbacks) << c.what;
        EXPECT_EQ(a.expired(), c.animationFreed) << c.what;
        EXPECT_EQ(controller.expired(), c.spriteGone) << c.what;
        EXPECT_EQ(sprite == nullptr, c.spriteGone) << c.what;
        if (sprite) {
            sprite->update(0.35);
            EXPECT_EQ(seen, c.callbacks) << c.what << ": nothing plays afterwards";
        }
    }
}

// The same through play(): the first frame's callback destroys the sprite.
TEST_F(Controller, PlayWhoseFrameCallbackDestroysTheSprite) {
    anim->add("a", list({1, 2}), 10);
    int seen = 0;
    anim->callback = [this, &seen](const std::optional<std::string>&, int, int) {
        ++seen;
        sprite->destroy();
    };
    std::weak_ptr<orb::animation::OrbAnimationController> controller = anim;
    auto* raw = anim.get();
    anim.reset();
    raw->play("a");
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(controller.expired());
}

}  // namespace

namespace {

// A step with nothing to run is skipped by the sprite until the controller
// has something to run again; a controller put in its place always runs.
TEST_F(Controller, AnIdleControllerWakesOnPlayPrerotationOrReplacement) {
    anim->add("a", list({1, 2, 3}), 10);
    sprite->update(0.5);  // nothing playing
    EXPECT_EQ(anim->frameIndex, 0);
    EXPECT_EQ(sprite->_idleAnimation, anim.get());

    anim->play("a");
    EXPECT_EQ(anim->frameIndex, 1);
    sprite->update(0.15);
    EXPECT_EQ(anim->frameIndex, 2);

    anim->play(std::nullopt);
    sprite->update(0.15);
    EXPECT_EQ(anim->frameIndex, 2);
    sprite->bakedRotationAngle = 45;
    anim->createPrerotated();
    sprite->set_angle(0);
    sprite->update(0);
    const int upright = anim->frameIndex;
    sprite->set_angle(180);
    sprite->update(0);
    EXPECT_NE(anim->frameIndex, upright);

    // Another sprite's playing controller in this sprite's slot runs when
    // this sprite updates (it moves the other sprite's frame).
    auto other = orb::OrbSprite::make();
    other->loadGraphic(cache().add(bitmap(64, 8), false, std::string("eight")), true);
    other->animation->add("b", list({4, 5, 6}), 10);
    other->animation->play("b");
    auto own = sprite->animation;
    own->createPrerotated();  // idle again below once the pre-rotation is gone
    own->clearPrerotated();
    sprite->update(0);
    EXPECT_EQ(sprite->_idleAnimation, own.get());
    sprite->animation = other->animation;
    sprite->update(0.15);
    EXPECT_EQ(other->animation->frameIndex, 5);
}

// The draw skips an idle controller, yet the flips of whatever plays are
// drawn: a flipped animation played after idle steps, the plain picture once
// it stops and the sprite's steps find nothing to run, and flipped again.
TEST_F(Controller, TheDrawShowsTheFlipsOfWhatPlaysAcrossIdleSteps) {
    const auto savedCameras = orb::OrbCamera::_defaultCameras;
    auto camera = orb::OrbCamera::make(0, 0, 200, 100, 1.0);
    orb::OrbCamera::_defaultCameras = std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{camera});
    anim->add("flipped", list({3, 4}), 10, true, true, true);
    sprite->set_x(20);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool flipped;
    };
    const Step steps[] = {
        {"idle", [&] { sprite->update(0.1); }, false},
        {"played after idle", [&] { anim->play("flipped"); }, true},
        {"playing", [&] { sprite->update(0.1); }, true},
        {"stopped, then idle", [&] { anim->play(std::nullopt), sprite->update(0.1), sprite->update(0.1); },
         false},
        {"played again", [&] { anim->play("flipped"); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        camera->clearDrawStack();
        sprite->draw();
        EXPECT_EQ(sprite->_matrix.a < 0, step.flipped) << step.name;
        EXPECT_EQ(sprite->_matrix.d < 0, step.flipped) << step.name;
    }
    EXPECT_EQ(sprite->_idleAnimation, nullptr);
    camera->clearDrawStack();
    camera->destroy();
    orb::OrbCamera::_defaultCameras = savedCameras;
}

}  // namespace

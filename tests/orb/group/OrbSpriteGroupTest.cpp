// The sprite group: members shifted by add and remove, every setter passed on
// to the members, the member bounds, and the group seen by code that walks
// groups.
#include <gtest/gtest.h>

#include <memory>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbRect.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbBasic;
using orb::OrbCamera;
using orb::OrbSprite;
using orb::group::OrbGroupBase;
using orb::group::OrbSpriteGroup;
using orb::math::OrbPoint;
using orb::math::OrbRect;

namespace {

// Every test builds its members through box, so each one has a real graphic of known size for the
// bounds, point and screen tests.
class SpriteGroup : public GraphicsFixture {
protected:
    // The sprite's top-left corner is at (x, y) and its graphic is w by h, so its right edge is x
    // + w and its bottom y + h, the sums the bounds test relies on.
    static std::shared_ptr<OrbSprite> box(double x, double y, int w = 10, int h = 10) {
        auto s = OrbSprite::make(x, y);
        s->makeGraphic(w, h, -1, true);
        return s;
    }
};

}  // namespace

// A fresh group at (3, 4) with maxSize 5 has none of a sprite's image state, and its scale is a
// callback point so writes to it can reach the members; with no members its size is 0 and findMaxX
// returns the group's own x.
TEST_F(SpriteGroup, NewGroupHasNoImageStateAndCallbackPoints) {
    auto g = OrbSpriteGroup::make(3, 4, 5);
    EXPECT_EQ(g->orbType, OrbBasic::TYPE_SPRITEGROUP);
    EXPECT_DOUBLE_EQ(g->x, 3);
    EXPECT_DOUBLE_EQ(g->y, 4);
    EXPECT_EQ(g->group->maxSize, 5);
    EXPECT_FALSE(g->animation);
    EXPECT_FALSE(g->colorTransform);
    EXPECT_FALSE(g->last);
    EXPECT_FALSE(g->frame);
    EXPECT_TRUE(std::dynamic_pointer_cast<orb::math::OrbCallbackPoint>(g->scale));
    EXPECT_DOUBLE_EQ(g->scale->x, 1);
    EXPECT_DOUBLE_EQ(g->scrollFactor->y, 1);
    EXPECT_DOUBLE_EQ(g->maxVelocity->x, 10000);
    EXPECT_DOUBLE_EQ(g->get_width(), 0);
    EXPECT_DOUBLE_EQ(g->get_height(), 0);
    EXPECT_DOUBLE_EQ(g->findMaxX(), 3);
}

// A sprite at (10, 10) added to a group at (100, 50) lands at (110, 60) and takes the group's
// alpha and scroll factor; moving the group by 20 moves it by 20, and remove subtracts the group's
// position again.
TEST_F(SpriteGroup, AddShiftsByTheGroupAndRemoveShiftsBack) {
    auto g = OrbSpriteGroup::make(100, 50);
    auto s = box(10, 10);
    g->set_alpha(0.5);
    g->scrollFactor->set(0.25, 0.75);
    EXPECT_EQ(g->add(s), s);
    EXPECT_DOUBLE_EQ(s->x, 110);
    EXPECT_DOUBLE_EQ(s->y, 60);
    EXPECT_DOUBLE_EQ(s->alpha, 0.5);
    EXPECT_DOUBLE_EQ(s->scrollFactor->x, 0.25);
    EXPECT_DOUBLE_EQ(s->scrollFactor->y, 0.75);
    g->set_x(120);
    EXPECT_DOUBLE_EQ(s->x, 130);
    EXPECT_DOUBLE_EQ(s->y, 60);
    EXPECT_EQ(g->remove(s), s);
    EXPECT_DOUBLE_EQ(s->x, 10);
    EXPECT_DOUBLE_EQ(s->y, 10);
    g->set_x(0);
    EXPECT_DOUBLE_EQ(s->x, 10);  // no longer a member
}

// With room for one member, a repeated add of a changes nothing, and b is refused, keeping x 3 and
// alpha 1; removing a non-member returns nullptr and leaves its position and cameras as they were.
TEST_F(SpriteGroup, RefusedOrRepeatedAddAndForeignRemoveLeaveTheSpriteAlone) {
    auto g = OrbSpriteGroup::make(100, 50, 1);
    g->set_alpha(0.5);
    auto a = box(1, 2);
    auto b = box(3, 4);
    g->add(a);
    EXPECT_DOUBLE_EQ(a->x, 101);
    g->add(a);  // already a member
    EXPECT_DOUBLE_EQ(a->x, 101);
    EXPECT_DOUBLE_EQ(a->alpha, 0.5);
    EXPECT_EQ(g->group->length, 1);
    g->add(b);  // the group is full
    EXPECT_DOUBLE_EQ(b->x, 3);
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    auto cams = std::make_shared<orb::OrbCameraList>();
    b->set_cameras(cams);
    EXPECT_EQ(g->remove(b), nullptr);
    EXPECT_DOUBLE_EQ(b->x, 3);
    EXPECT_DOUBLE_EQ(b->y, 4);
    EXPECT_EQ(b->_cameras, cams);
}

TEST_F(SpriteGroup, AlphaScalesOrSetsTheMembers) {
    struct Case {
        double groupFrom, memberFrom;
        bool direct;
        double groupTo, memberTo;
    };
    // Without directAlpha the member's alpha is multiplied by new group alpha over old: 0.8 × 0.5
    // / 1 = 0.4, and 0.2 × 1 / 0.5 = 0.4 once 2 is bounded to 1; with directAlpha, or from a group
    // alpha of 0, the member takes the new value.
    const Case cases[] = {
        {1, 0.8, false, 0.5, 0.4}, {1, 0.8, true, 0.5, 0.5},
        {0, 0.3, false, 0.5, 0.5}, {1, 0, false, 0.5, 1},  // a hidden member: 1 / factor, bounded
        {0.5, 0.2, false, 2, 0.4},                         // the group's value is bounded to 1 first
        {1, 0.6, false, 0, 0},
    };
    // The member's alpha is set after add, so the group alpha copied in by add does not replace
    // memberFrom.
    for (const auto& c : cases) {
        auto g = OrbSpriteGroup::make();
        g->set_alpha(c.groupFrom);
        auto s = box(0, 0);
        g->add(s);
        s->set_alpha(c.memberFrom);
        g->directAlpha = c.direct;
        g->set_alpha(c.groupTo);
        EXPECT_NEAR(s->alpha, c.memberTo, 1e-12) << c.groupFrom << " -> " << c.groupTo;
        EXPECT_LE(g->alpha, 1);
    }
}

TEST_F(SpriteGroup, SettersArePassedOnToEveryMember) {
    auto g = OrbSpriteGroup::make();
    auto a = box(0, 0);
    auto b = box(5, 5);
    g->add(a);
    g->add(b);
    b->kill();  // killed members are still reached by the setters
    g->set_angle(30);
    g->set_color(0x123456);
    g->set_blend(stagekit::display::BlendMode::ADD);
    g->set_flipX(true);
    g->set_flipY(true);
    g->set_moves(false);
    g->set_immovable(true);
    g->set_solid(false);
    g->set_visible(false);
    g->set_active(false);
    // The group goes from y 0 to 7, so each member moves by 7: a from 0 to 7 and b from 5 to 12.
    g->set_y(7);
    g->offset->set(1, 2);
    g->origin->set(3, 4);
    g->scale->set(2, 3);
    g->scrollFactor->set_x(0.5);
    for (const auto& s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->angle, 30);
        EXPECT_EQ(s->color, 0x123456);
        EXPECT_EQ(s->blend, stagekit::display::BlendMode::ADD);
        EXPECT_TRUE(s->flipX);
        EXPECT_TRUE(s->flipY);
        EXPECT_FALSE(s->moves);
        EXPECT_TRUE(s->immovable);
        // set_solid(false) shows on the members as allowCollisions 0.
        EXPECT_EQ(s->allowCollisions, 0);
        EXPECT_FALSE(s->visible);
        EXPECT_FALSE(s->active);
        EXPECT_DOUBLE_EQ(s->offset->x, 1);
        EXPECT_DOUBLE_EQ(s->offset->y, 2);
        EXPECT_DOUBLE_EQ(s->origin->y, 4);
        EXPECT_DOUBLE_EQ(s->scale->x, 2);
        EXPECT_DOUBLE_EQ(s->scale->y, 3);
        EXPECT_DOUBLE_EQ(s->scrollFactor->x, 0.5);
    }
    EXPECT_DOUBLE_EQ(a->y, 7);
    EXPECT_DOUBLE_EQ(b->y, 12);
    // An unchanged value is not passed on.
    a->set_angle(0);
    // a was set back to 0 directly, so a keeping 0 shows the group compares the value against its
    // own stored 30, not against the members'.
    g->set_angle(30);
    EXPECT_DOUBLE_EQ(a->angle, 0);
    // A group that does not exist keeps its changes to itself, except alive and exists.
    g->OrbBasic::set_exists(false);
    g->set_x(50);
    EXPECT_DOUBLE_EQ(a->x, 0);
    g->set_alive(false);
    EXPECT_FALSE(a->alive);
    g->set_exists(true);
    EXPECT_TRUE(a->exists);
    EXPECT_TRUE(b->exists);
}

TEST_F(SpriteGroup, CamerasAndClipRectGoToTheMembers) {
    auto g = OrbSpriteGroup::make(10, 20);
    auto s = box(5, 5);
    g->add(s);  // at (15, 25)
    auto cams = std::make_shared<orb::OrbCameraList>();
    cams->push_back(OrbCamera::make(0, 0, 100, 100));
    g->set_cameras(cams);
    EXPECT_EQ(s->_cameras, cams);
    // The member at (15, 25) gets the rect in its own frame: 22.6 - 25 + 20 = 17.6, rounded to 18,
    // width 8 kept.
    g->set_clipRect(OrbRect::get(12.4, 22.6, 8, 9));
    ASSERT_TRUE(s->clipRect);
    // rect x - member x + group x: 12.4 - 15 + 10, rounded by the member.
    EXPECT_DOUBLE_EQ(s->clipRect->x, 7);
    EXPECT_DOUBLE_EQ(s->clipRect->y, 18);
    EXPECT_DOUBLE_EQ(s->clipRect->width, 8);
    EXPECT_DOUBLE_EQ(g->clipRect->x, 12);  // the group's own, rounded
    // A sprite added later gets the group's cameras and clip.
    auto t = box(0, 0);
    g->add(t);
    EXPECT_EQ(t->_cameras, cams);
    ASSERT_TRUE(t->clipRect);
    EXPECT_DOUBLE_EQ(t->clipRect->x, 12);  // 12 - 10 + 10
    // Clearing the group's clip clears the member's clip as well.
    g->set_clipRect(nullptr);
    EXPECT_FALSE(s->clipRect);
    // A removed member loses the cameras it got from the group.
    g->remove(t);
    EXPECT_FALSE(t->_cameras);
}

TEST_F(SpriteGroup, SetPositionMovesOnlyExistingMembersAndResetAll) {
    auto g = OrbSpriteGroup::make();
    auto alive = box(10, 10);
    auto dead = box(20, 20);
    g->add(alive);
    g->add(dead);
    dead->kill();
    // The group goes from 0 to (5, 6); alive moves to (15, 16) while the killed sprite stays at
    // 20.
    g->setPosition(5, 6);
    EXPECT_DOUBLE_EQ(alive->x, 15);
    EXPECT_DOUBLE_EQ(alive->y, 16);
    EXPECT_DOUBLE_EQ(dead->x, 20);
    EXPECT_DOUBLE_EQ(g->x, 5);
    g->set_x(0);  // a direct write moves killed members too
    EXPECT_DOUBLE_EQ(dead->x, 15);
    g->velocity->set(3, 3);
    // From x 0, reset to 100 moves every member by 100, killed ones included: alive from 10 to 110
    // and dead from 15 to 115; dead exists again and the group's velocity is zeroed.
    g->reset(100, 100);
    EXPECT_DOUBLE_EQ(alive->x, 110);
    EXPECT_DOUBLE_EQ(dead->x, 115);
    EXPECT_TRUE(dead->exists);
    EXPECT_DOUBLE_EQ(g->x, 100);
    EXPECT_DOUBLE_EQ(g->velocity->x, 0);
}

TEST_F(SpriteGroup, KillAndReviveGoThroughTheContainerOnce) {
    auto g = OrbSpriteGroup::make();
    auto a = box(0, 0);
    auto b = box(0, 0);
    g->add(a);
    g->add(b);
    // b is made to not exist yet stay alive, which shows whether kill passes over members that do
    // not exist.
    b->set_exists(false);
    b->alive = true;
    g->kill();
    EXPECT_FALSE(g->alive);
    EXPECT_FALSE(g->exists);
    EXPECT_FALSE(a->alive);
    EXPECT_TRUE(b->alive);  // did not exist: left as it was
    g->revive();
    EXPECT_TRUE(g->exists);
    EXPECT_TRUE(a->exists);
    EXPECT_TRUE(a->alive);
}

TEST_F(SpriteGroup, BoundsSpanTheMembersAndNestedGroups) {
    auto outer = OrbSpriteGroup::make();
    auto inner = OrbSpriteGroup::make(50, 50);
    outer->add(box(10, 20, 30, 5));  // right edge 40, bottom 25
    outer->add(inner);
    inner->add(box(0, 0, 4, 8));  // at (50, 50): right 54, bottom 58
    EXPECT_DOUBLE_EQ(outer->findMinX(), 10);
    EXPECT_DOUBLE_EQ(outer->findMaxX(), 54);  // the nested group spans its own members
    EXPECT_DOUBLE_EQ(inner->findMaxX(), 54);
    // Width is the span from the least left edge to the greatest right edge: 54 - 10 = 44; height
    // is 58 - 20 = 38.
    EXPECT_DOUBLE_EQ(outer->get_width(), 44);
    EXPECT_DOUBLE_EQ(outer->get_height(), 38);
    EXPECT_DOUBLE_EQ(inner->get_width(), 4);
    EXPECT_DOUBLE_EQ(inner->get_height(), 8);
    // Nested groups pass changes further down.
    outer->set_x(5);
    EXPECT_DOUBLE_EQ(inner->x, 55);
    EXPECT_DOUBLE_EQ(inner->group->members[0]->x, 55);
    // Width stays the members' span, 44, after the group is told a width of 1000.
    outer->set_width(1000);
    EXPECT_DOUBLE_EQ(outer->get_width(), 44);
}

TEST_F(SpriteGroup, PointTestsAskVisibleExistingMembers) {
    auto g = OrbSpriteGroup::make();
    auto a = box(0, 0);
    auto b = box(20, 0);
    g->add(a);
    g->add(b);
    EXPECT_TRUE(g->overlapsPoint(OrbPoint::get(25, 5)));
    // a covers 0 to 10 and b 20 to 30, so x 15 falls in the gap.
    EXPECT_FALSE(g->overlapsPoint(OrbPoint::get(15, 5)));
    auto w = OrbPoint::weak(25, 5);
    EXPECT_TRUE(g->overlapsPoint(w));
    // The weak point is back in its pool once overlapsPoint has used it.
    EXPECT_TRUE(w->_inPool);
    // Hidden members are left out: with b hidden neither test finds x 25, while a still answers
    // for (5, 5).
    b->set_visible(false);
    EXPECT_FALSE(g->overlapsPoint(OrbPoint::get(25, 5)));
    EXPECT_TRUE(g->pixelsOverlapPoint(OrbPoint::get(5, 5)));
    EXPECT_FALSE(g->pixelsOverlapPoint(OrbPoint::get(25, 5)));
    auto cam = OrbCamera::make(0, 0, 100, 100);
    EXPECT_TRUE(g->isOnScreen(cam));
    // With a moved off the 100 by 100 camera and b hidden, no member counts as on screen.
    a->set_x(500);
    EXPECT_FALSE(g->isOnScreen(cam));
}

TEST_F(SpriteGroup, GroupWalkersSeeTheInnerGroup) {
    auto g = OrbSpriteGroup::make();
    // resolveGroup gives the inner container for a sprite group and nullptr for a plain sprite.
    EXPECT_EQ(OrbGroupBase::resolveGroup(g), g->group);
    EXPECT_EQ(OrbGroupBase::resolveGroup(box(0, 0)), nullptr);
    // The overlap of a sprite group with itself reaches its members.
    g->add(box(0, 0));
    g->add(box(5, 5));
    int pairs = 0;
    // Boxes at (0, 0) and (5, 5), each 10 wide, overlap, giving one pair for the group checked
    // against itself.
    EXPECT_TRUE(orb::OrbG::overlap(g, nullptr, [&](auto, auto) { ++pairs; }));
    EXPECT_EQ(pairs, 1);
}

TEST_F(SpriteGroup, UpdateMovesTheMembersAndDestroyReleasesThem) {
    auto g = OrbSpriteGroup::make();
    auto s = box(0, 0);
    g->add(s);
    g->velocity->set(10, 0);
    s->velocity->set(0, 10);
    // The group's velocity of 10 over 1 second moves it and its member to x 10; the member's own
    // velocity moves it to y 10.
    g->update(1);
    EXPECT_DOUBLE_EQ(s->x, 10);
    EXPECT_DOUBLE_EQ(s->y, 10);
    EXPECT_DOUBLE_EQ(g->x, 10);
    // loadGraphic returns the group itself and leaves it without pixels.
    EXPECT_EQ(&g->loadGraphic(nullptr), g.get());
    EXPECT_EQ(g->get_pixels(), nullptr);
    // destroy drops the container and the scale point and leaves the member not existing.
    g->destroy();
    EXPECT_FALSE(g->group);
    EXPECT_FALSE(g->scale);
    EXPECT_FALSE(s->exists);
    g->set_x(99);  // no container: nothing to pass on
    EXPECT_DOUBLE_EQ(s->x, 10);
}

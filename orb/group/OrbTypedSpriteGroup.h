/*
 * The sprite group keeps a typed container in its group field and hands it membership, the frame
 * loop, killing and reviving, while its overridden sprite setters push each change onto the
 * members through transformChildren, as a delta for position and angle and as a copy for most
 * flags. The _skipTransformChildren flag lets the group change its own state without forwarding,
 * and a missing container turns every forward into a no-op. Offset, origin, scale and scroll
 * factor are callback points whose changes call back into the group. Bounds and container lookups
 * for members of unknown type go through IOrbSpriteGroup, so nested groups recurse.
 */
#pragma once
// A sprite that holds other sprites and moves, fades, tints, flips and shows
// them together. It draws no image of its own: a plain member container does
// the updating, drawing, killing and reviving, and the group's position,
// angle, alpha and other drawing properties act on the members. Members keep
// world coordinates of their own; add shifts a sprite by the group's position
// and remove shifts it back, and every later change of the group is passed on
// to the members through their own setters, so nested groups pass it further.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbCallbackPoint.h"
#include "orb/math/OrbRect.h"
#include "orb/util/OrbDestroyUtil.h"

namespace orb::group {

// What code that does not know a sprite group's member type needs of it: its
// container and its member bounds.
class IOrbSpriteGroup {
public:
    virtual ~IOrbSpriteGroup() = default;
    // Lets resolveGroup reach a sprite group's container when all it holds is a basic object.
    virtual std::shared_ptr<OrbGroupBase> innerGroup() const = 0;
    // Counts array entries, empty slots included.
    virtual int memberSlots() const = 0;
    // The helpers recurse into nested sprite groups without knowing their member type.
    virtual double findMinXHelper() = 0;
    virtual double findMaxXHelper() = 0;
    virtual double findMinYHelper() = 0;
    virtual double findMaxYHelper() = 0;
};

template <class T>
class OrbTypedSpriteGroup : public OrbSprite, public IOrbSpriteGroup {
    ORB_CLASS(OrbTypedSpriteGroup, OrbSprite)

    using Member = std::shared_ptr<T>;
    using Container = OrbTypedGroup<T>;

    // The container is made only after the sprite's own construct, so no setter run before then
    // finds a container, and transformChildren returns early.
    void construct(double x_ = 0, double y_ = 0, int maxSize = 0) {
        directAlpha = false;
        _skipTransformChildren = false;
        OrbSprite::construct(x_, y_);
        group = Container::make(maxSize);
    }

    // --- membership ---------------------------------------------------------

    // Adds the sprite; only a sprite that the container takes in is moved by
    // the group's position and faded by its alpha (a member added again or a
    // sprite refused by a full group is left as it is).
    virtual Member add(const Member& sprite) {
        if (!sprite || !group) return sprite;
        // Checked before the container's add so that only a sprite the container will take is
        // shifted. Example: with maxSize 2, two members and no empty slot, the sprite stays in its
        // own coordinates, and the container still returns it, so the result does not show the
        // refusal.
        if (accepts(sprite)) preAdd(sprite);
        return group->add(sprite);
    }

    // Takes the sprite out and puts it back into coordinates relative to the
    // group; a sprite that is not a member is left alone and none returned.
    virtual Member remove(const Member& sprite, bool splice = false) {
        // Example: with the group at (100, 50), a member at world (130, 60) goes back to (30, 10).
        // Its alpha is not scaled back.
        if (!sprite || !group || !isMember(sprite)) return nullptr;
        sprite->set_x(sprite->x - x);
        sprite->set_y(sprite->y - y);
        sprite->set_cameras(nullptr);
        return group->remove(sprite, splice);
    }

    // Turns a sprite from group-relative to world terms. Example: group alpha 0.5 and sprite alpha
    // 0.8 give 0.4. The clip rectangle is rebased after the shift, so with a group x of 100, a
    // clip x of 10 and a sprite x of 20 (now 120), the clip x is 10 - 120 + 100 = -10.
    void preAdd(const Member& sprite) {
        sprite->set_x(sprite->x + x);
        sprite->set_y(sprite->y + y);
        sprite->set_alpha(sprite->alpha * alpha);
        if (scrollFactor && sprite->scrollFactor) sprite->scrollFactor->set(scrollFactor->x, scrollFactor->y);
        sprite->set_cameras(_cameras);
        if (clipRect)
            sprite->set_clipRect(math::OrbRect::get(clipRect->x - sprite->x + x, clipRect->y - sprite->y + y,
                                                    clipRect->width, clipRect->height));
    }

    bool isMember(const Member& sprite) const {
        return group &&
               std::find(group->members.begin(), group->members.end(), sprite) != group->members.end();
    }

    // Every present member (existing or not), the length read anew each step.
    template <class Op>
    void transformChildren(Op op) {
        // The container and its size are read again on each step because a member's setter may
        // add, remove or destroy. The copied pointer keeps the member alive while op runs.
        if (_skipTransformChildren || !group) return;
        for (std::size_t i = 0; group && i < group->members.size(); ++i) {
            Member m = group->members[i];
            if (m) op(*m);
        }
    }

    // Every present member that exists.
    template <class Op>
    void transformExistingChildren(Op op) {
        // Same walk as transformChildren, skipping members that do not exist.
        if (_skipTransformChildren || !group) return;
        for (std::size_t i = 0; group && i < group->members.size(); ++i) {
            Member m = group->members[i];
            if (m && m->exists) op(*m);
        }
    }

    // --- frame loop -------------------------------------------------------------

    void update(double elapsed) override {
        // Members update first, and the group's own motion runs afterwards.
        if (group) group->update(elapsed);
        if (moves) updateMotion(elapsed);
    }
    void draw() override {
        if (group) group->draw();
    }
    void kill() override {
        // With the flag set, no setter that the base kill calls reaches the members. The container
        // then kills only the members that exist.
        _skipTransformChildren = true;
        OrbBasic::kill();
        _skipTransformChildren = false;
        if (group) group->kill();
    }
    void revive() override {
        // Same pattern as kill. The container revives only the members that do not exist.
        _skipTransformChildren = true;
        OrbBasic::revive();
        _skipTransformChildren = false;
        if (group) group->revive();
    }
    void destroy() override {
        // The callback points go before the container and the sprite, so no later change reaches
        // the members through them. The container's destroy destroys every member.
        offset = util::OrbDestroyUtil::destroy(offset);
        origin = util::OrbDestroyUtil::destroy(origin);
        scale = util::OrbDestroyUtil::destroy(scale);
        scrollFactor = util::OrbDestroyUtil::destroy(scrollFactor);
        group = util::OrbDestroyUtil::destroy(group);
        OrbSprite::destroy();
    }

    // Replaces the object's and the sprite's: a group has no image state.
    void initVars() override {
        // Makes resolveGroup treat this object as a sprite group.
        orbType = TYPE_SPRITEGROUP;
        offset = callbackPoint(&OrbTypedSpriteGroup::offsetCallback);
        origin = callbackPoint(&OrbTypedSpriteGroup::originCallback);
        scale = callbackPoint(&OrbTypedSpriteGroup::scaleCallback);
        scrollFactor = callbackPoint(&OrbTypedSpriteGroup::scrollFactorCallback);
        // These sets run through the callbacks, which pass them to the members only if a container
        // already exists.
        scale->set(1, 1);
        scrollFactor->set(1, 1);
        velocity = math::OrbPoint::get(0, 0);
        acceleration = math::OrbPoint::get(0, 0);
        drag = math::OrbPoint::get(0, 0);
        maxVelocity = math::OrbPoint::get(10000, 10000);
    }

    // --- position and motion ----------------------------------------------------

    // Moves only the members that exist.
    void setPosition(double x_ = 0, double y_ = 0) override {
        // The deltas are taken from the old position before anything moves. Example: moving from
        // (0, 0) to (10, 5) adds (10, 5) to each existing member. Dead members stay put, and the
        // flag stops set_x and set_y from moving the members again.
        const double dx = x_ - x;
        const double dy = y_ - y;
        transformExistingChildren([&](T& m) {
            m.set_x(m.x + dx);
            m.set_y(m.y + dy);
        });
        _skipTransformChildren = true;
        set_x(x_);
        set_y(y_);
        _skipTransformChildren = false;
    }

    void reset(double x_, double y_) override {
        // Each member keeps its offset from the group, dead ones included. Example: a member at x
        // 130 in a group at 100, reset to 0, is reset to 30.
        if (group)
            for (std::size_t i = 0; group && i < group->members.size(); ++i)
                if (Member m = group->members[i]) m->reset(x_ + m->x - x, y_ + m->y - y);
        _skipTransformChildren = true;
        touching = NONE;
        wasTouching = NONE;
        set_x(x_);
        set_y(y_);
        if (velocity) velocity->set(0, 0);
        // Runs under the flag, so the revive does not pass on to members already reset.
        OrbBasic::revive();
        _skipTransformChildren = false;
    }

    double set_x(double value) override {
        // While the group does not exist, its x changes but the members do not move.
        if (exists && changed(x, value)) {
            const double d = value - x;
            transformChildren([d](T& m) { m.set_x(m.x + d); });
        }
        return x = value;
    }
    double set_y(double value) override {
        if (exists && changed(y, value)) {
            const double d = value - y;
            transformChildren([d](T& m) { m.set_y(m.y + d); });
        }
        return y = value;
    }
    double set_angle(double value) override {
        if (exists && changed(angle, value)) {
            // Only each member's own angle turns; member positions are not rotated about the
            // group.
            const double d = value - angle;
            transformChildren([d](T& m) { m.set_angle(m.angle + d); });
        }
        return angle = value;
    }
    bool set_moves(bool value) override {
        if (exists && moves != value) transformChildren([value](T& m) { m.set_moves(value); });
        return moves = value;
    }
    bool set_immovable(bool value) override {
        if (exists && immovable != value) transformChildren([value](T& m) { m.set_immovable(value); });
        return immovable = value;
    }
    bool set_solid(bool value) override {
        // The old value is read from the collision mask before the base setter changes it.
        const bool old = (allowCollisions & ANY) != 0;
        if (exists && old != value) transformChildren([value](T& m) { m.set_solid(value); });
        return OrbObject::set_solid(value);
    }

    // --- flags and cameras --------------------------------------------------------

    bool set_visible(bool value) override {
        if (exists && visible != value) transformChildren([value](T& m) { m.set_visible(value); });
        return OrbBasic::set_visible(value);
    }
    bool set_active(bool value) override {
        if (exists && active != value) transformChildren([value](T& m) { m.set_active(value); });
        return OrbBasic::set_active(value);
    }
    bool set_alive(bool value) override {
        // Unlike the other flags, alive and exists are passed on even while the group does not
        // exist, so a dead group can bring its members back.
        if (alive != value) transformChildren([value](T& m) { m.set_alive(value); });
        return OrbBasic::set_alive(value);
    }
    bool set_exists(bool value) override {
        if (exists != value) transformChildren([value](T& m) { m.set_exists(value); });
        return OrbBasic::set_exists(value);
    }
    OrbCameraListRef set_cameras(OrbCameraListRef value) override {
        // Compared through get_cameras, and passed on whether or not the group exists.
        if (get_cameras() != value) transformChildren([&value](T& m) { m.set_cameras(value); });
        return OrbBasic::set_cameras(value);
    }

    // --- drawing properties ---------------------------------------------------------

    double set_alpha(double value) override {
        // Clamps the value to [0, 1], with NaN taken as 0. Example: 1.5 becomes 1.
        value = std::isnan(value) ? 0 : std::min(std::max(value, 0.0), 1.0);
        if (exists && changed(alpha, value)) {
            // From alpha 0 no ratio can be taken, so members get the value itself. Otherwise they
            // are scaled. Example: going from 0.5 to 0.25 gives a factor of 0.5, so a member at
            // 0.8 becomes 0.4.
            if (directAlpha || alpha == 0) {
                transformChildren([value](T& m) { m.set_alpha(value); });
            } else {
                const double factor = value / alpha;
                transformChildren([factor](T& m) { alphaTransform(m, factor); });
            }
        }
        // The group has no colour transform of its own.
        return alpha = value;
    }
    int set_color(int value) override {
        if (exists && color != value) transformChildren([value](T& m) { m.set_color(value); });
        return color = value;
    }
    stagekit::display::OptBlendMode set_blend(stagekit::display::OptBlendMode value) override {
        if (exists && blend != value) transformChildren([&value](T& m) { m.set_blend(value); });
        return blend = value;
    }
    std::shared_ptr<math::OrbRect> set_clipRect(std::shared_ptr<math::OrbRect> rect) override {
        // Passed on on every call, changed or not. Each member gets its own rectangle rebased to
        // its position, or null to clear it.
        if (exists)
            transformChildren([&](T& m) {
                m.set_clipRect(
                    rect ? math::OrbRect::get(rect->x - m.x + x, rect->y - m.y + y, rect->width, rect->height)
                         : nullptr);
            });
        return OrbSprite::set_clipRect(rect);
    }
    bool set_flipX(bool value) override {
        if (exists && flipX != value) transformChildren([value](T& m) { m.set_flipX(value); });
        return flipX = value;
    }
    bool set_flipY(bool value) override {
        if (exists && flipY != value) transformChildren([value](T& m) { m.set_flipY(value); });
        return flipY = value;
    }

    // A member whose alpha is 0 gets 1 / factor (bounded by its setter).
    static void alphaTransform(T& m, double factor) {
        // Example: a group going from 0.25 to 0.5 gives a factor of 2, so a member at 0 is set to
        // 0.5. A factor of 0 zeroes every member.
        if (m.alpha != 0 || factor == 0)
            m.set_alpha(m.alpha * factor);
        else
            m.set_alpha(1 / factor);
    }

    void offsetCallback(std::shared_ptr<math::OrbBasePoint> p) {
        // Copies the group's point into each member's point as it is, not as a delta.
        transformChildren([&p](T& m) {
            if (m.offset) m.offset->set(p->x, p->y);
        });
    }
    void originCallback(std::shared_ptr<math::OrbBasePoint> p) {
        transformChildren([&p](T& m) {
            if (m.origin) m.origin->set(p->x, p->y);
        });
    }
    void scaleCallback(std::shared_ptr<math::OrbBasePoint> p) {
        transformChildren([&p](T& m) {
            if (m.scale) m.scale->set(p->x, p->y);
        });
    }
    void scrollFactorCallback(std::shared_ptr<math::OrbBasePoint> p) {
        transformChildren([&p](T& m) {
            if (m.scrollFactor) m.scrollFactor->set(p->x, p->y);
        });
    }

    // --- queries ------------------------------------------------------------------------

    bool isOnScreen(const CameraRef& camera = nullptr) override {
        // True as soon as any existing, visible member is on screen.
        return anyVisibleMember([&](T& m) { return m.isOnScreen(camera); });
    }
    bool overlapsPoint(const math::OrbPointRef& point, bool inScreenSpace = false,
                       CameraRef camera = nullptr) override {
        return askMembersAboutPoint(point, [&](T& m, const math::OrbPointRef& p) {
            return m.overlapsPoint(p, inScreenSpace, camera);
        });
    }
    bool pixelsOverlapPoint(const math::OrbPointRef& point, int mask = 0xFF,
                            CameraRef camera = nullptr) override {
        return askMembersAboutPoint(
            point, [&](T& m, const math::OrbPointRef& p) { return m.pixelsOverlapPoint(p, mask, camera); });
    }

    // --- bounds ---------------------------------------------------------------------------

    double get_width() override { return group && group->length > 0 ? findMaxX() - findMinX() : 0; }
    // Both width and height are 0 when the container has no slots in use, and otherwise span from
    // the members' lowest to highest edges.
    double get_height() override { return group && group->length > 0 ? findMaxY() - findMinY() : 0; }
    // The size comes from the members, so the value is returned and not stored.
    double set_width(double value) override { return value; }
    double set_height(double value) override { return value; }

    // With no slots, the group's own coordinate stands in for the bound.
    double findMinX() { return memberSlots() > 0 ? findMinXHelper() : x; }
    double findMaxX() { return memberSlots() > 0 ? findMaxXHelper() : x; }
    double findMinY() { return memberSlots() > 0 ? findMinYHelper() : y; }
    double findMaxY() { return memberSlots() > 0 ? findMaxYHelper() : y; }

    double findMinXHelper() override {
        // A nested group with slots gives its own lowest edge, and any other member gives its x.
        return fold(std::numeric_limits<double>::infinity(), [](double acc, T& m) {
            auto* g = dynamic_cast<IOrbSpriteGroup*>(&m);
            return std::min(acc, g && g->memberSlots() > 0 ? g->findMinXHelper() : m.x);
        });
    }
    double findMaxXHelper() override {
        // A plain member counts with its width, and a nested group counts with its members'
        // extent. Example: members at x 10 with width 20 and at x 40 with width 5 give a minimum
        // of 10 and a maximum of 45, so a width of 35.
        return fold(-std::numeric_limits<double>::infinity(), [](double acc, T& m) {
            auto* g = dynamic_cast<IOrbSpriteGroup*>(&m);
            if (g) return std::max(acc, g->memberSlots() > 0 ? g->findMaxXHelper() : m.x);
            return std::max(acc, m.x + m.get_width());
        });
    }
    double findMinYHelper() override {
        return fold(std::numeric_limits<double>::infinity(), [](double acc, T& m) {
            auto* g = dynamic_cast<IOrbSpriteGroup*>(&m);
            return std::min(acc, g && g->memberSlots() > 0 ? g->findMinYHelper() : m.y);
        });
    }
    double findMaxYHelper() override {
        // Same as the maximum x, using y and height.
        return fold(-std::numeric_limits<double>::infinity(), [](double acc, T& m) {
            auto* g = dynamic_cast<IOrbSpriteGroup*>(&m);
            if (g) return std::max(acc, g->memberSlots() > 0 ? g->findMaxYHelper() : m.y);
            return std::max(acc, m.y + m.get_height());
        });
    }

    std::shared_ptr<OrbGroupBase> innerGroup() const override { return group; }
    int memberSlots() const override { return group ? static_cast<int>(group->members.size()) : 0; }

    // --- image operations that a group does not have ----------------------------------------

    OrbSprite& loadGraphic(const graphics::OrbGraphicAsset&, bool = false, int = 0, int = 0, bool = false,
                           std::optional<std::string> = std::nullopt) override {
        // Graphic loading is ignored, and the group is returned for chaining.
        return *this;
    }
    OrbSprite& loadRotatedGraphic(const graphics::OrbGraphicAsset&, int = 16, int = -1, bool = false,
                                  bool = false, std::optional<std::string> = std::nullopt) override {
        return *this;
    }
    OrbSprite& makeGraphic(int, int, int = -1, bool = false,
                           std::optional<std::string> = std::nullopt) override {
        return *this;
    }
    void graphicLoaded() override {}
    void resetHelpers() override {}
    void stamp(const std::shared_ptr<OrbSprite>&, int = 0, int = 0) override {}
    void updateColorTransform() override {}
    void calcFrame(bool = false) override {}
    BitmapRef get_pixels() override { return nullptr; }
    // Returns the value without storing it; a group holds no bitmap or frames.
    BitmapRef set_pixels(BitmapRef value) override { return value; }
    FrameRef set_frame(FrameRef value) override { return value; }
    FramesRef set_frames(FramesRef value) override { return value; }

    std::shared_ptr<Container> group;
    // Alpha changes set each member's alpha to the group's instead of scaling it.
    bool directAlpha = false;
    // While set, no change is passed on to the members.
    bool _skipTransformChildren = false;

private:
    // Written as a negated equality so that a NaN on either side counts as a change.
    static bool changed(double old, double value) { return !(old == value); }

    // Mirrors the container's add. Example: with maxSize 3 and three slots in use, an emptied slot
    // 1 still lets the sprite in.
    bool accepts(const Member& sprite) const {
        if (isMember(sprite)) return false;
        if (group->getFirstNull() != -1) return true;
        return group->maxSize <= 0 || group->length < group->maxSize;
    }

    std::shared_ptr<math::OrbBasePoint> callbackPoint(
        void (OrbTypedSpriteGroup::*method)(std::shared_ptr<math::OrbBasePoint>)) {
        // One bound callback fills every callback the point takes, so each of them reaches the
        // same method.
        math::OrbCallbackPoint::Callback cb(this, method);
        return math::OrbCallbackPoint::make(cb, cb, cb);
    }

    template <class Pred>
    bool anyVisibleMember(Pred pred) {
        if (!group) return false;
        // The container is checked again on each step, since a predicate may drop it.
        for (std::size_t i = 0; group && i < group->members.size(); ++i) {
            Member m = group->members[i];
            if (m && m->exists && m->visible && pred(*m)) return true;
        }
        return false;
    }

    // Every member reads the same point: a weak one is copied first and goes
    // back to its pool after the last member has been asked.
    template <class Ask>
    bool askMembersAboutPoint(const math::OrbPointRef& point, Ask ask) {
        if (!point) return false;
        // A weak point is copied from the pool before asking. After the last member, the copy is
        // put back and the original released with putWeak, so each member reads the same
        // coordinates.
        const bool weak = point->_weak;
        auto p = weak ? math::OrbPoint::get(point->x, point->y) : point;
        const bool hit = anyVisibleMember([&](T& m) { return ask(m, p); });
        if (weak) {
            p->put();
            point->putWeak();
        }
        return hit;
    }

    template <class F>
    double fold(double start, F f) {
        double acc = start;
        if (!group) return acc;
        // Empty slots are skipped, and with no container the start value is returned.
        for (std::size_t i = 0; i < group->members.size(); ++i)
            if (Member m = group->members[i]) acc = f(acc, *m);
        return acc;
    }
};

// The sprite group of plain sprites.
using OrbSpriteGroup = OrbTypedSpriteGroup<OrbSprite>;

}  // namespace orb::group

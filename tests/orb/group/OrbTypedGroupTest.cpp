/*
 * Exercises the group container of OrbBasic members through its public behaviour: adding under a
 * size cap, removing with or without splicing, recycling dead members or making new ones,
 * shrinking with set_maxSize, and walking members in update, draw, forEachExists and the iterator.
 * Counted counts its update and draw calls and records the default camera list current while it
 * draws. Spawner adds a member to its group from inside its own update. Tests watch the
 * _memberAdded and _memberRemoved signals by assigning fresh signals before acting, and one test
 * swaps the global OrbCamera::_defaultCameras and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbCamera.h"
#include "orb/group/OrbTypedGroup.h"
#include "runtime/Construct.h"
#include "runtime/Type.h"

using orb::OrbBasic;
using orb::group::OrbGroup;

namespace {
struct Counted : OrbBasic {
    ORB_CLASS(Counted, OrbBasic)
    void update(double) override { ++updates; }
    void draw() override {
        ++draws;
        // Recording the global list at draw time lets a test see which cameras the group had
        // installed while its members drew.
        sawCameras = orb::OrbCamera::_defaultCameras;
    }
    int updates = 0;
    int draws = 0;
    orb::OrbCameraListRef sawCameras;
};
struct Derived : Counted {
    ORB_CLASS(Derived, Counted)
};
// Adds child to group on its first update only; group is a raw pointer, so the group must outlive
// the spawner.
struct Spawner : OrbBasic {
    ORB_CLASS(Spawner, OrbBasic)
    void update(double) override {
        if (!spawned) {
            spawned = true;
            // Adding from inside update is what lets MemberAddedDuringUpdateIsUpdatedInThatPass
            // check that the group's walk reaches a slot filled during that same pass.
            group->add(child);
        }
    }
    OrbGroup* group = nullptr;
    std::shared_ptr<Counted> child;
    bool spawned = false;
};

// Registered at namespace scope so the names exist before any test runs; Type::of and Type::nameOf
// below rely on them, e.g. a recycled Counted reports "test.Counted".
const auto regCounted = runtime::Type::define<Counted>("test.Counted");
const auto regDerivedCounted = runtime::Type::define<Derived>("test.DerivedCounted");

// Returns a Counted whose exists is already false, ready to be recycled.
std::shared_ptr<Counted> dead() {
    auto c = Counted::make();
    c->kill();
    return c;
}
}  // namespace

TEST(OrbTypedGroup, AddIsIdempotentAndHonoursMaxSize) {
    auto g = OrbGroup::make(2);
    EXPECT_EQ(g->orbType, 2);
    int added = 0;
    g->_memberAdded = orb::util::OrbSignal1<std::shared_ptr<OrbBasic>>::make();
    g->_memberAdded->add([&](std::shared_ptr<OrbBasic>) { ++added; });
    auto a = OrbBasic::make(), b = OrbBasic::make(), c = OrbBasic::make();
    // A null member is rejected: add returns null, and neither length nor the added count changes.
    EXPECT_EQ(g->add(nullptr), nullptr);
    g->add(a);
    // Adding a member already present is a no-op: length stays 1 and the signal fires only once.
    g->add(a);
    EXPECT_EQ(g->length, 1);
    EXPECT_EQ(added, 1);
    g->add(b);
    // With length 2 equal to maxSize 2, add still returns c but does not insert it, so length and
    // the added count stay at 2.
    EXPECT_EQ(g->add(c), c);
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(added, 2);
    // Without splice, remove only nulls the slot, so length stays 2.
    g->remove(a);
    EXPECT_EQ(g->length, 2);
    // The first null slot, index 0, is refilled, and the signal fires a third time.
    g->add(c);
    EXPECT_EQ(g->members[0], c);
    EXPECT_EQ(added, 3);
}

TEST(OrbTypedGroup, RemoveWithAndWithoutSplice) {
    auto g = OrbGroup::make();
    auto a = OrbBasic::make(), b = OrbBasic::make(), c = OrbBasic::make();
    g->add(a);
    g->add(b);
    g->add(c);
    // A non-member is not found, so remove returns null.
    EXPECT_EQ(g->remove(OrbBasic::make()), nullptr);
    g->remove(a);
    EXPECT_EQ(g->members[0], nullptr);
    EXPECT_EQ(g->length, 3);
    // Splicing shifts c from index 2 to 1 and drops length to 2, while the null left by a stays at
    // index 0 for getFirstNull.
    g->remove(b, true);
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(g->members[1], c);
    EXPECT_EQ(g->getFirstNull(), 0);
}

TEST(OrbTypedGroup, RecycleUnlimited) {
    auto g = OrbGroup::make();
    auto d = dead();
    g->add(Counted::make());
    g->add(d);
    // A dead member of the class is reused and revived...
    EXPECT_EQ(g->recycle(runtime::Type::of<Counted>()), d);
    EXPECT_TRUE(d->exists);
    // ...or handed out still dead when revive is off.
    d->kill();
    // The arguments after the class are the factory, force and revive; revive false returns the
    // member still dead.
    EXPECT_EQ(g->recycle(runtime::Type::of<Counted>(), nullptr, false, false), d);
    EXPECT_FALSE(d->exists);
    // With force, a subclass instance does not qualify.
    auto g2 = OrbGroup::make();
    auto sp = Derived::make();
    sp->kill();
    g2->add(sp);
    // With force the class must match exactly, so the dead Derived is skipped and a new Counted is
    // appended, giving length 2.
    auto made = g2->recycle(runtime::Type::of<Counted>(), nullptr, true);
    EXPECT_NE(made, sp);
    EXPECT_EQ(runtime::Type::nameOf(*made), "test.Counted");
    EXPECT_EQ(g2->length, 2);
    // Without force it does.
    made->kill();
    // Both sp at index 0 and the killed made at index 1 are dead; without force a subclass
    // qualifies, so sp comes first.
    EXPECT_EQ(g2->recycle(runtime::Type::of<Counted>()), sp);
    // Neither class nor factory, nothing available: null.
    auto g3 = OrbGroup::make();
    EXPECT_EQ(g3->recycle(), nullptr);
    // A factory makes the new member.
    int made3 = 0;
    // With no class, the factory alone makes the member, which takes slot 0.
    auto m = g3->recycle(nullptr, [&] {
        ++made3;
        return std::static_pointer_cast<OrbBasic>(Counted::make());
    });
    EXPECT_EQ(made3, 1);
    EXPECT_EQ(g3->members[0], m);
}

// A capped group makes new members while length is below maxSize, then hands out existing slots in
// turn using _marker.
TEST(OrbTypedGroup, RecycleLimitedGrowsThenRotates) {
    auto g = OrbGroup::make(3);
    auto d = dead();
    g->add(d);
    // Not full yet: a new member even though a dead one is there.
    auto fresh = g->recycle(runtime::Type::of<Counted>());
    EXPECT_NE(fresh, d);
    g->recycle(runtime::Type::of<Counted>());
    EXPECT_EQ(g->length, 3);
    std::vector<std::shared_ptr<OrbBasic>> got;
    // Four calls on a full group of 3 return slots 0, 1, 2 and 0 again; the marker wraps and ends
    // at 4 mod 3 = 1.
    for (int i = 0; i < 4; ++i) got.push_back(g->recycle(runtime::Type::of<Counted>()));
    EXPECT_EQ(got[0], g->members[0]);
    EXPECT_EQ(got[1], g->members[1]);
    EXPECT_EQ(got[2], g->members[2]);
    EXPECT_EQ(got[3], g->members[0]);
    EXPECT_TRUE(d->exists);  // revived on its turn
    EXPECT_EQ(g->_marker, 1);
    // Shrinking to size 1 brings the marker from 1 back to 0.
    g->set_maxSize(1);
    EXPECT_EQ(g->_marker, 0);
}

TEST(OrbTypedGroup, RecycleFullGroupWithEmptySlotMakesANewMember) {
    auto g = OrbGroup::make(2);
    auto a = Counted::make(), b = Counted::make();
    g->add(a);
    g->add(b);
    g->remove(a);
    // Slot 0 is null and the marker is at 0, so a new Counted is made into that slot even though
    // the group is full.
    auto m = g->recycle(runtime::Type::of<Counted>());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(g->members[0], m);
    // Rotation returns slot 1 in turn, although b is alive.
    EXPECT_EQ(g->recycle(runtime::Type::of<Counted>()), b);
    // Without a way to make one, an empty slot gives null and nothing breaks.
    g->remove(b);
    // Points the marker at slot 1, now null, with no class or factory to fill it.
    g->_marker = 1;
    EXPECT_EQ(g->recycle(), nullptr);
}

TEST(OrbTypedGroup, SetMaxSizeDestroysTheOverflow) {
    auto g = OrbGroup::make();
    std::vector<std::shared_ptr<Counted>> ms;
    for (int i = 0; i < 4; ++i) ms.push_back(std::static_pointer_cast<Counted>(g->add(Counted::make())));
    int removed = 0;
    g->_memberRemoved = orb::util::OrbSignal1<std::shared_ptr<OrbBasic>>::make();
    g->_memberRemoved->add([&](std::shared_ptr<OrbBasic>) { ++removed; });
    // A negative size is taken as its magnitude, 2; members past index 1 are destroyed and the
    // removed signal fires once for each.
    g->set_maxSize(-2);
    EXPECT_EQ(g->maxSize, 2);
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(removed, 2);
    EXPECT_FALSE(ms[3]->exists);
    EXPECT_TRUE(ms[1]->exists);
    // A size of 0 trims nothing, so length stays 2.
    g->set_maxSize(0);
    EXPECT_EQ(g->length, 2);
}

TEST(OrbTypedGroup, UpdateAndDrawSkipTheRightMembers) {
    auto g = OrbGroup::make();
    auto on = Counted::make(), inactive = Counted::make(), invisible = Counted::make(), gone = dead();
    inactive->set_active(false);
    invisible->set_visible(false);
    for (auto m : {on, inactive, invisible, gone}) g->add(m);
    g->add(Counted::make());
    // Index 4 is the extra Counted; removing it leaves a null slot that both walks must skip.
    g->remove(g->members[4]);  // a null slot
    g->update(0.1);
    g->draw();
    // update skips inactive and dead members, draw skips invisible and dead ones; inactive still
    // draws and invisible still updates.
    EXPECT_EQ(on->updates, 1);
    EXPECT_EQ(inactive->updates, 0);
    EXPECT_EQ(invisible->updates, 1);
    EXPECT_EQ(gone->updates, 0);
    EXPECT_EQ(on->draws, 1);
    EXPECT_EQ(inactive->draws, 1);
    EXPECT_EQ(invisible->draws, 0);
    EXPECT_EQ(gone->draws, 0);
}

TEST(OrbTypedGroup, MemberAddedDuringUpdateIsUpdatedInThatPass) {
    auto g = OrbGroup::make();
    auto s = Spawner::make();
    s->group = g.get();
    s->child = Counted::make();
    g->add(s);
    g->update(0.1);
    EXPECT_EQ(s->child->updates, 1);
}

TEST(OrbTypedGroup, DrawWithOwnCamerasRestoresTheDefaults) {
    // The global default camera list is shared by every test, so it is saved here and restored at
    // the end.
    auto saved = orb::OrbCamera::_defaultCameras;
    auto defaults = std::make_shared<orb::OrbCameraList>();
    orb::OrbCamera::_defaultCameras = defaults;
    auto g = OrbGroup::make();
    auto own = std::make_shared<orb::OrbCameraList>();
    g->set_cameras(own);
    auto m = Counted::make();
    g->add(m);
    g->draw();
    // During the draw the members saw the group's own list; afterwards the global holds defaults
    // again.
    EXPECT_EQ(m->sawCameras, own);
    EXPECT_EQ(orb::OrbCamera::_defaultCameras, defaults);
    orb::OrbCamera::_defaultCameras = saved;
}

TEST(OrbTypedGroup, KillReviveDestroy) {
    auto g = OrbGroup::make();
    auto a = Counted::make(), b = Counted::make();
    g->add(a);
    g->add(b);
    // Killing the group kills each member and leaves the group not alive.
    g->kill();
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(g->alive);
    g->revive();
    EXPECT_TRUE(a->exists && b->exists && g->exists);
    // destroy empties members but leaves length at 2, so later walks must go by the dropped
    // members rather than by length.
    g->destroy();
    EXPECT_FALSE(a->exists);
    EXPECT_TRUE(g->members.empty());
    EXPECT_TRUE(g->membersDropped());
    EXPECT_EQ(g->length, 2);
    // Walking a destroyed group is harmless.
    g->update(0.1);
    g->draw();
    // A group whose members are dropped reports no null slot, -1.
    EXPECT_EQ(g->getFirstNull(), -1);
}

TEST(OrbTypedGroup, ForEachExistsRecursesIntoGroups) {
    auto outer = OrbGroup::make();
    auto inner = OrbGroup::make();
    auto a = Counted::make(), b = Counted::make();
    inner->add(a);
    outer->add(inner);
    outer->add(b);
    outer->add(dead());
    std::vector<std::shared_ptr<OrbBasic>> seen;
    // With recursion on, the inner group's existing members come before the inner group itself;
    // the dead member is skipped, giving a, inner, b.
    outer->forEachExists([&](const std::shared_ptr<OrbBasic>& m) { seen.push_back(m); }, true);
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<OrbBasic>>{a, inner, b}));
    // resolveGroup returns the group for a group member and null for a plain member.
    EXPECT_EQ(orb::group::OrbGroupBase::resolveGroup(inner), inner);
    EXPECT_EQ(orb::group::OrbGroupBase::resolveGroup(a), nullptr);
}

TEST(OrbTypedGroup, IteratorWithFilter) {
    auto g = OrbGroup::make();
    auto a = Counted::make(), b = Counted::make();
    g->add(a);
    g->add(OrbBasic::make());
    // Leaves a null slot at index 1 between a and b.
    g->remove(g->members[1]);
    g->add(b);
    auto it = g->iterator();
    // Asking hasNext twice must not advance the iterator.
    EXPECT_TRUE(it.hasNext());
    EXPECT_TRUE(it.hasNext());
    EXPECT_EQ(it.next(), a);
    EXPECT_EQ(it.next(), b);
    // Past the end, next returns null.
    EXPECT_EQ(it.next(), nullptr);
    // A filter that rejects everything leaves nothing to visit.
    auto none = g->iterator([](const std::shared_ptr<OrbBasic>&) { return false; });
    EXPECT_FALSE(none.hasNext());
    EXPECT_EQ(none.next(), nullptr);
}

TEST(OrbTypedGroup, ClearSignalsEveryMember) {
    auto g = OrbGroup::make();
    g->add(OrbBasic::make());
    g->add(OrbBasic::make());
    int removed = 0;
    g->_memberRemoved = orb::util::OrbSignal1<std::shared_ptr<OrbBasic>>::make();
    g->_memberRemoved->add([&](std::shared_ptr<OrbBasic>) { ++removed; });
    // clear fires the removed signal for every member, then empties the list and sets length to 0.
    g->clear();
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(g->length, 0);
    EXPECT_TRUE(g->members.empty());
}

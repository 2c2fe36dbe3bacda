// A member that changes its own group from inside its update or draw: the
// member list afterwards is what remove, destroy and the loop bound make of
// it, and no object is freed while its code still runs. This program is built
// with AddressSanitizer, so a member or group freed mid-walk fails the test
// with a use-after-free report rather than passing by luck. Frees are noted
// by destructors, not by weak references: a weak reference would keep the
// object's memory allocated and hide a use after free from the sanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/group/OrbTypedGroup.h"

using orb::OrbBasic;
using orb::group::OrbGroup;

namespace {

enum class Act {
    None,
    RemoveSelf,
    RemoveSelfSplice,
    RemoveNext,
    RemoveNextSplice,
    DestroyGroup,
    // Destroys the group and drops the last reference to it.
    DropGroup,
    // Takes its own group out of the group above it, the group's only owner.
    LeaveParent,
};

// A group that notes when it is freed.
struct WatchedGroup : OrbGroup {
    ORB_CLASS(WatchedGroup, OrbGroup)
    ~WatchedGroup() override {
        if (freed) *freed = true;
    }
    bool* freed = nullptr;
};

// Logs its id on every update or draw, acts once, then reads its group and
// writes its own fields again: those land in freed memory if the walk let
// either go. Its destructor logs its id too.
struct Actor : OrbBasic {
    ORB_CLASS(Actor, OrbBasic)
    ~Actor() override {
        if (freed) freed->push_back(id);
    }

    void update(double) override { step(); }
    void draw() override { step(); }

    void step() {
        log->push_back(id);
        if (!acted) {
            acted = true;
            act();
        }
        steps += 1;
        lastSeenLength = group ? group->length : -1;
    }

    void act() {
        switch (action) {
            case Act::None:
                break;
            case Act::RemoveSelf:
            case Act::RemoveSelfSplice:
                group->remove(self<OrbBasic>(), action == Act::RemoveSelfSplice);
                break;
            case Act::RemoveNext:
            case Act::RemoveNextSplice:
                group->remove(next->shared_from_this(), action == Act::RemoveNextSplice);
                break;
            case Act::DestroyGroup:
                group->destroy();
                break;
            case Act::DropGroup:
                group->destroy();
                owner->reset();
                break;
            case Act::LeaveParent:
                parent->remove(group->shared_from_this());
                break;
        }
    }

    int id = 0;
    Act action = Act::None;
    bool acted = false;
    int steps = 0;
    int lastSeenLength = 0;
    OrbGroup* group = nullptr;
    OrbGroup* parent = nullptr;
    std::shared_ptr<WatchedGroup>* owner = nullptr;
    OrbBasic* next = nullptr;
    std::vector<int>* log = nullptr;
    std::vector<int>* freed = nullptr;
};

struct Case {
    std::string name;
    Act action;
    bool draw;
    std::vector<int> logged;  // ids walked, in order
    std::vector<int> slots;   // ids left in the list, 0 for an empty slot
    int length;
    std::vector<int> freed;  // ids freed by the end of the walk, in order
    bool groupAlive;
};

// The test log names a case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OrbGroupWalk : public ::testing::TestWithParam<Case> {};

TEST_P(OrbGroupWalk, MemberChangesItsGroupDuringTheWalk) {
    const Case& c = GetParam();
    std::vector<int> log, freed;
    bool groupFreed = false;
    auto parent = OrbGroup::make();
    auto group = WatchedGroup::make();
    group->freed = &groupFreed;
    WatchedGroup* groupAt = group.get();
    Actor* first = nullptr;
    {
        std::vector<std::shared_ptr<Actor>> actors;
        for (int id = 1; id <= 3; ++id) {
            auto a = Actor::make();
            a->id = id;
            a->group = group.get();
            a->parent = parent.get();
            a->owner = &group;
            a->log = &log;
            a->freed = &freed;
            actors.push_back(a);
            group->add(a);
        }
        actors[0]->action = c.action;
        actors[0]->next = actors[1].get();
        first = actors[0].get();
    }
    // From here on the group holds the members alone.
    if (c.action == Act::LeaveParent) {
        parent->add(group);
        group.reset();  // the parent is the group's only owner
        if (c.draw) {
            parent->draw();
        } else {
            parent->update(0.1);
        }
        EXPECT_EQ(parent->members.size(), 1u);
        EXPECT_EQ(parent->members[0], nullptr);
    } else if (c.draw) {
        group->draw();
    } else {
        group->update(0.1);
    }

    EXPECT_EQ(log, c.logged);
    EXPECT_EQ(freed, c.freed) << "released once the walk ended, not before";
    EXPECT_EQ(groupFreed, !c.groupAlive);
    if (!groupFreed) {
        std::vector<int> slots;
        for (const auto& m : groupAt->members)
            slots.push_back(m ? std::static_pointer_cast<Actor>(m)->id : 0);
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(groupAt->length, c.length);
    }
    // The actor that acted went on with its own step after acting.
    if (std::find(freed.begin(), freed.end(), 1) == freed.end()) {
        EXPECT_EQ(first->steps, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, OrbGroupWalk,
    ::testing::Values(
        Case{"UpdateRemovesItself", Act::RemoveSelf, false, {1, 2, 3}, {0, 2, 3}, 3, {1}, true},
        Case{"DrawRemovesItself", Act::RemoveSelf, true, {1, 2, 3}, {0, 2, 3}, 3, {1}, true},
        // Spliced out, the next member moves into the slot just walked.
        Case{"UpdateSplicesItself", Act::RemoveSelfSplice, false, {1, 3}, {2, 3}, 2, {1}, true},
        Case{"DrawSplicesItself", Act::RemoveSelfSplice, true, {1, 3}, {2, 3}, 2, {1}, true},
        Case{"UpdateRemovesTheNext", Act::RemoveNext, false, {1, 3}, {1, 0, 3}, 3, {2}, true},
        Case{"DrawRemovesTheNext", Act::RemoveNext, true, {1, 3}, {1, 0, 3}, 3, {2}, true},
        Case{"UpdateSplicesTheNext", Act::RemoveNextSplice, false, {1, 3}, {1, 3}, 2, {2}, true},
        Case{"DrawSplicesTheNext", Act::RemoveNextSplice, true, {1, 3}, {1, 3}, 2, {2}, true},
        // destroy destroys every member and drops the list; length stays.
        Case{"UpdateDestroysTheGroup", Act::DestroyGroup, false, {1}, {}, 3, {1, 2, 3}, true},
        Case{"DrawDestroysTheGroup", Act::DestroyGroup, true, {1}, {}, 3, {1, 2, 3}, true},
        Case{"UpdateDestroysAndDropsTheGroup", Act::DropGroup, false, {1}, {}, 3, {1, 2, 3}, false},
        Case{"DrawDestroysAndDropsTheGroup", Act::DropGroup, true, {1}, {}, 3, {1, 2, 3}, false},
        // The inner group leaves its parent, its only owner: both walks go
        // on safely, the inner one to its end.
        Case{
            "UpdateTakesItsGroupOutOfTheParent", Act::LeaveParent, false, {1, 2, 3}, {}, 0, {1, 2, 3}, false},
        Case{"DrawTakesItsGroupOutOfTheParent", Act::LeaveParent, true, {1, 2, 3}, {}, 0, {1, 2, 3}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A member that updates its group again from its own update (a walk inside
// a walk), and one that removes itself during that inner walk.
struct Reentrant : OrbBasic {
    ORB_CLASS(Reentrant, OrbBasic)
    void update(double elapsed) override {
        if (depth++ == 0) {
            group->update(elapsed);
            victimFreedAfterInner = *victimFreed;
        }
    }
    OrbGroup* group = nullptr;
    const bool* victimFreed = nullptr;
    int depth = 0;
    bool victimFreedAfterInner = true;
};
struct Victim : OrbBasic {
    ORB_CLASS(Victim, OrbBasic)
    ~Victim() override { *freed = true; }
    void update(double) override {
        group->remove(self<OrbBasic>());
        updates += 1;
    }
    OrbGroup* group = nullptr;
    bool* freed = nullptr;
    int updates = 0;
};

// What the inner walk removed is released only when the outer walk ends.
TEST(OrbGroupWalkNesting, RemovedMemberLivesUntilTheOutermostWalkEnds) {
    auto group = OrbGroup::make();
    auto r = Reentrant::make();
    r->group = group.get();
    group->add(r);
    bool victimFreed = false;
    r->victimFreed = &victimFreed;
    {
        auto v = Victim::make();
        v->group = group.get();
        v->freed = &victimFreed;
        group->add(v);
    }
    group->update(0.1);
    EXPECT_FALSE(r->victimFreedAfterInner);
    EXPECT_TRUE(victimFreed);
    EXPECT_EQ(group->members[1], nullptr);
}

}  // namespace

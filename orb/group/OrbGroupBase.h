#pragma once
// What every typed group shares, whatever its member type: the slot count and
// access to the members as basic objects. Code that walks groups of unknown
// member type (recursive passes, the overlap tree) goes through it.
#include <memory>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"
#include "runtime/Func.h"

namespace orb::group {

class OrbGroupBase : public OrbBasic {
    ORB_CLASS(OrbGroupBase, OrbBasic)

    using BasicFunction = runtime::Func<void(const std::shared_ptr<OrbBasic>&)>;

    // The entry at a slot (null for an empty slot or past the end).
    virtual std::shared_ptr<OrbBasic> basicMemberAt(int index) const = 0;
    // forEachExists over the members as basic objects.
    virtual void forEachExistsBasic(const BasicFunction& function, bool recurse) = 0;
    // remove() for a member known as a basic object: null when it is not one.
    virtual std::shared_ptr<OrbBasic> removeBasic(const std::shared_ptr<OrbBasic>& member,
                                                  bool splice = false) = 0;

    // The group an object stands for: a group itself, a sprite group's inner
    // group, or null.
    static std::shared_ptr<OrbGroupBase> resolveGroup(const std::shared_ptr<OrbBasic>& obj);

    int maxSize = 0;
    // Slots in use, empty slots included.
    int length = 0;
    // Next slot that recycle hands out while the group is full.
    int _marker = 0;
};

}  // namespace orb::group

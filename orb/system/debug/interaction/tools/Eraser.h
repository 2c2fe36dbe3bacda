#pragma once
// The erase tool, without button or cursor: activating it kills the selected
// objects, with Shift (key code 16) last seen down also takes them out of
// every group of the current state, empties the selection and switches
// itself off again at once.
#include <memory>

#include "orb/OrbObject.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/system/debug/interaction/tools/Tool.h"

namespace orb::group {
class OrbGroupBase;
}

namespace orb::system::debug::interaction::tools {

class Eraser : public Tool {
    ORB_CLASS(Eraser, Tool)

    void construct() { Tool::construct(); }

    std::shared_ptr<Tool> init(Interaction* brain) override;
    void activate() override;

    // Deletes the window's selection and clears it.
    void doDeletion(bool remove);
    // Kills every member that is not a group; with remove, also takes it out
    // of the current state's groups.
    void findAndDelete(const std::shared_ptr<group::OrbTypedGroup<OrbObject>>& items, bool remove = false);
    // Empties every slot of the parent group, and of the groups inside it
    // (depth first), that holds the item; the lists keep their lengths.
    void removeFromMemory(const std::shared_ptr<OrbBasic>& item,
                          const std::shared_ptr<group::OrbGroupBase>& parentGroup);
};

}  // namespace orb::system::debug::interaction::tools

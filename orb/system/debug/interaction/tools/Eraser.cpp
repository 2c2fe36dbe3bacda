/*
 * Deletes the selection once and switches itself off at once. When activated, it kills each
 * selected object that is not a group, clears the selection, and leaves no tool active. With Shift
 * held it also takes each object out of the groups under the current state. Interaction supplies
 * the selection, the key state and the tool switch.
 */
#include "orb/system/debug/interaction/tools/Eraser.h"

#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/group/OrbGroupBase.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system::debug::interaction::tools {

namespace {
// Shift in the display layer's key codes.
constexpr int KEY_SHIFT = 16;
}  // namespace

std::shared_ptr<Tool> Eraser::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Eraser";
    return self();
}

void Eraser::activate() {
    if (!_brain) return;
    // Shift held at activation also removes the objects from their groups; without it they are
    // only killed.
    const bool remove = _brain->keyPressed(KEY_SHIFT);
    doDeletion(remove);
    // Switching off from inside activate means each activation deletes once and the eraser never
    // stays active.
    _brain->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
    const auto selection = _brain ? _brain->selectedItems : nullptr;
    if (!selection) return;
    findAndDelete(selection, remove);
    selection->clear();
}

void Eraser::findAndDelete(const std::shared_ptr<group::OrbTypedGroup<OrbObject>>& items, bool remove) {
    if (!items) return;
    for (std::size_t i = 0; i < items->members.size(); ++i) {
        const std::shared_ptr<OrbObject> member = items->members[i];
        if (!member) continue;
        // A sprite group stands for a group: it is left alone.
        if (group::OrbGroupBase::resolveGroup(member)) continue;
        member->kill();
        // The search starts at the current state and descends through its nested groups.
        if (remove) removeFromMemory(member, OrbG::get_state());
    }
}

void Eraser::removeFromMemory(const std::shared_ptr<OrbBasic>& item,
                              const std::shared_ptr<group::OrbGroupBase>& parentGroup) {
    if (!item || !parentGroup) return;
    // Every group found is searched, so the item is removed from each group at any depth that
    // holds it directly. A member that is a group is never compared with the item itself.
    for (int i = 0; i < parentGroup->length; ++i) {
        const auto member = parentGroup->basicMemberAt(i);
        if (!member) continue;
        if (auto inner = std::dynamic_pointer_cast<group::OrbGroupBase>(member)) {
            removeFromMemory(item, inner);
        } else if (member == item) {
            parentGroup->removeBasic(member);
        }
    }
}

RUNTIME_REGISTRATION(orb_system_debug_interaction_tools_Eraser) {
    runtime::Type::define<Eraser>("orb.system.debug.interaction.tools.Eraser");
}

}  // namespace orb::system::debug::interaction::tools

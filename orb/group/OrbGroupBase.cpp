#include "orb/group/OrbGroupBase.h"

#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::group {

std::shared_ptr<OrbGroupBase> OrbGroupBase::resolveGroup(const std::shared_ptr<OrbBasic>& obj) {
    if (!obj) return nullptr;
    if (obj->orbType == TYPE_GROUP) return std::dynamic_pointer_cast<OrbGroupBase>(obj);
    if (obj->orbType == TYPE_SPRITEGROUP) {
        // Groups and the overlap tree see a sprite group through its container.
        auto* spriteGroup = dynamic_cast<IOrbSpriteGroup*>(obj.get());
        return spriteGroup ? spriteGroup->innerGroup() : nullptr;
    }
    return nullptr;
}

RUNTIME_REGISTRATION(orb_group_OrbGroupBase) {
    // The group of basic objects stands for the typed group class by name (its
    // other instances are the same class to code that asks by name).
    runtime::Type::define<OrbTypedGroup<OrbBasic>>("orb.group.OrbTypedGroup");
}

}  // namespace orb::group

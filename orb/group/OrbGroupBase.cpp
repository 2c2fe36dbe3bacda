#include "orb/group/OrbGroupBase.h"

#include "orb/group/OrbTypedGroup.h"
#include "runtime/Type.h"

namespace orb::group {

std::shared_ptr<OrbGroupBase> (*OrbGroupBase::resolveSpriteGroup)(const std::shared_ptr<OrbBasic>&) = nullptr;

std::shared_ptr<OrbGroupBase> OrbGroupBase::resolveGroup(const std::shared_ptr<OrbBasic>& obj) {
    if (!obj) return nullptr;
    if (obj->orbType == TYPE_GROUP) return std::dynamic_pointer_cast<OrbGroupBase>(obj);
    if (obj->orbType == TYPE_SPRITEGROUP && resolveSpriteGroup) return resolveSpriteGroup(obj);
    return nullptr;
}

namespace {
// The group of basic objects stands for the typed group class by name (its
// other instances are the same class to code that asks by name).
const auto reg = runtime::Type::define<OrbTypedGroup<OrbBasic>>("orb.group.OrbTypedGroup");
}  // namespace

}  // namespace orb::group

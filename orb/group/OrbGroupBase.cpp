#include "orb/group/OrbGroupBase.h"

namespace orb::group {

std::shared_ptr<OrbGroupBase> (*OrbGroupBase::resolveSpriteGroup)(const std::shared_ptr<OrbBasic>&) = nullptr;

std::shared_ptr<OrbGroupBase> OrbGroupBase::resolveGroup(const std::shared_ptr<OrbBasic>& obj) {
    if (!obj) return nullptr;
    if (obj->orbType == TYPE_GROUP) return std::dynamic_pointer_cast<OrbGroupBase>(obj);
    if (obj->orbType == TYPE_SPRITEGROUP && resolveSpriteGroup) return resolveSpriteGroup(obj);
    return nullptr;
}

}  // namespace orb::group

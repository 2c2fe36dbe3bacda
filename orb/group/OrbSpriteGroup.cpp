/*
 * Registers the sprite group of plain sprites under the typed sprite group's class name.
 */
#include "orb/group/OrbTypedSpriteGroup.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::group {

RUNTIME_REGISTRATION(orb_group_OrbSpriteGroup) {
    runtime::Type::define<OrbSpriteGroup>("orb.group.OrbTypedSpriteGroup");
}

}  // namespace orb::group

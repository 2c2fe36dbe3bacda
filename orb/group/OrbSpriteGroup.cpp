#include "orb/group/OrbTypedSpriteGroup.h"

#include "runtime/Type.h"

namespace orb::group {

namespace {

// Groups and the overlap tree see a sprite group through its container.
std::shared_ptr<OrbGroupBase> innerGroupOf(const std::shared_ptr<OrbBasic>& obj) {
    auto* g = dynamic_cast<IOrbSpriteGroup*>(obj.get());
    return g ? g->innerGroup() : nullptr;
}

[[maybe_unused]] const bool hooked = (OrbGroupBase::resolveSpriteGroup = &innerGroupOf, true);

const auto reg = runtime::Type::define<OrbSpriteGroup>("orb.group.OrbTypedSpriteGroup");

}  // namespace

}  // namespace orb::group

#include "orb/graphics/OrbGraphic.h"

namespace orb::graphics {

void OrbGraphic::destroy() {
    key.reset();
    assetsKey.reset();
}

void OrbGraphic::onAssetsReload() { isDumped = false; }

void OrbGraphic::onContext() {
    if (isDumped) isDumped = false;
}

}  // namespace orb::graphics

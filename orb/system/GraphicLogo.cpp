/*
 * Fills the bitmap with the embedded logo picture named by resourceName, passing on only the
 * transparency flag; the width, height and fill arguments go unused.
 */
#include "orb/system/GraphicLogo.h"

#include "orb/system/SystemAssetBitmap.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system {

std::string GraphicLogo::resourceName = "__ASSET__:bitmap_orb_system_GraphicLogo";

void GraphicLogo::construct(int, int, bool transparent, int) {
    loadEmbeddedPicture(*this, resourceName, transparent);
}

RUNTIME_REGISTRATION(orb_system_GraphicLogo) { runtime::Type::define<GraphicLogo>("orb.system.GraphicLogo"); }

}  // namespace orb::system

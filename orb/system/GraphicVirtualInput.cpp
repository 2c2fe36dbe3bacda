/*
 * Fills the bitmap with the embedded game-pad atlas named by resourceName, passing on only the
 * transparency flag; the width, height and fill arguments go unused.
 */
#include "orb/system/GraphicVirtualInput.h"

#include "orb/system/SystemAssetBitmap.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system {

std::string GraphicVirtualInput::resourceName = "__ASSET__:bitmap_orb_system_GraphicVirtualInput";

void GraphicVirtualInput::construct(int, int, bool transparent, int) {
    loadEmbeddedPicture(*this, resourceName, transparent);
}

RUNTIME_REGISTRATION(orb_system_GraphicVirtualInput) {
    runtime::Type::define<GraphicVirtualInput>("orb.system.GraphicVirtualInput");
}

}  // namespace orb::system

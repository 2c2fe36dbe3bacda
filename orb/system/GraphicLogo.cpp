#include "orb/system/GraphicLogo.h"

#include "orb/system/SystemAssetBitmap.h"
#include "runtime/Type.h"

namespace orb::system {

std::string GraphicLogo::resourceName = "__ASSET__:bitmap_orb_system_GraphicLogo";

void GraphicLogo::construct(int, int, bool transparent, int) {
    loadEmbeddedPicture(*this, resourceName, transparent);
}

namespace {
const auto reg = runtime::Type::define<GraphicLogo>("orb.system.GraphicLogo");
}  // namespace

}  // namespace orb::system

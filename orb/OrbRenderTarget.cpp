#include "orb/OrbRenderTarget.h"

#include "orb/OrbBlitTarget.h"
#include "orb/OrbTileTarget.h"

namespace orb {

std::unique_ptr<OrbRenderTarget> OrbRenderTarget::make(OrbCamera& camera) {
    if (paintsPixels()) return std::make_unique<OrbBlitTarget>(camera);
    return std::make_unique<OrbTileTarget>(camera);
}

}  // namespace orb

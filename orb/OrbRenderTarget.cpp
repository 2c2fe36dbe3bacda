#include "orb/OrbRenderTarget.h"

namespace orb {

std::unique_ptr<OrbRenderTarget> OrbRenderTarget::make(OrbCamera& camera) {
    return steps().makeTarget(camera);
}

}  // namespace orb

#include "orb/OrbRenderTarget.h"

namespace orb {

std::unique_ptr<OrbRenderTarget> OrbRenderTarget::make(OrbCamera& camera) {
    return steps().makeTarget(camera);
}

// Each target gives the surfaces of its own method; the others stay null.
const std::shared_ptr<stagekit::display::Sprite>& OrbRenderTarget::canvas() const {
    static const std::shared_ptr<stagekit::display::Sprite> none;
    return none;
}

const OrbRenderTarget::BitmapRef& OrbRenderTarget::buffer() const {
    static const BitmapRef none;
    return none;
}

const std::shared_ptr<OrbSprite>& OrbRenderTarget::screen() const {
    static const std::shared_ptr<OrbSprite> none;
    return none;
}

}  // namespace orb

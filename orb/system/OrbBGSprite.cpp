/*
 * Draws a background that fills each camera: a one-pixel white graphic with zero scroll factor,
 * stretched by a matrix to the camera's view.
 */
#include "orb/system/OrbBGSprite.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system {

void OrbBGSprite::construct() {
    OrbSprite::construct(0, 0);
    std::optional<std::string> key;
    // Each sprite gets its own keyed graphic when OrbG::bitmap is set; otherwise no key is passed.
    if (OrbG::bitmap) key = OrbG::bitmap->getUniqueKey(std::string("bg_graphic_"));
    makeGraphic(1, 1, static_cast<int>(0xFFFFFFFFu), true, key);
    if (scrollFactor) scrollFactor->set(0, 0);
}

void OrbBGSprite::draw() {
    auto cams = get_cameras();
    if (!cams) return;
    for (std::size_t i = 0; i < cams->size(); ++i) {
        auto camera = (*cams)[i];
        // Skips null, hidden and non-existent cameras.
        if (!camera || !camera->visible || !camera->exists) continue;
        _matrix.identity();
        // A 1×1 frame scaled by the view size covers it exactly; a 640-wide camera with margin 20
        // draws 600 wide.
        _matrix.scale(static_cast<double>(camera->width) - 2 * camera->viewMarginX,
                      static_cast<double>(camera->height) - 2 * camera->viewMarginY);
        camera->drawPixels(frame, nullptr, {.matrix = _matrix, .transform = colorTransform.get()});
    }
}

RUNTIME_REGISTRATION(orb_system_OrbBGSprite) { runtime::Type::define<OrbBGSprite>("orb.system.OrbBGSprite"); }

}  // namespace orb::system

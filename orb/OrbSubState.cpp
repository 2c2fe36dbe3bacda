#include "orb/OrbSubState.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/system/OrbBGSprite.h"
#include "runtime/Construct.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"

namespace orb {

void OrbSubState::construct(int bgColor) {
    _created = false;
    OrbState::construct();
    closeCallback = nullptr;
    openCallback = nullptr;
    // Where quads are batched a fill would land under everything the frame
    // draws: a one-pixel sprite's quad paints the background in its turn.
    _bgSprite = OrbRenderTarget::steps().drawsPaintedPixels ? nullptr : system::OrbBGSprite::make();
    set_bgColor(bgColor);
}

void OrbSubState::draw() {
    if (OrbRenderTarget::steps().drawsPaintedPixels) {
        // Painted pixels: each camera's surface is filled at once.
        if (auto cams = get_cameras()) {
            for (std::size_t i = 0; i < cams->size(); ++i) {
                if (auto c = (*cams)[i]) c->fill(_bgColor);
            }
        }
    } else if (_bgSprite) {
        _bgSprite->draw();
    }
    OrbState::draw();
}

int OrbSubState::get_bgColor() { return _bgColor; }

int OrbSubState::set_bgColor(int value) {
    if (_bgSprite)
        if (auto pixels = _bgSprite->get_pixels()) {
            pixels->setPixel32(0, 0, static_cast<std::uint32_t>(value));
            // The sprite's frame copy and texture follow the changed pixel.
            _bgSprite->dirty = true;
        }
    return _bgColor = value;
}

void OrbSubState::close() {
    if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

void OrbSubState::destroy() {
    OrbState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState = nullptr;
    _bgSprite = nullptr;
}

RUNTIME_REGISTRATION(orb_OrbSubState) { runtime::Type::define<OrbSubState>("orb.OrbSubState"); }

}  // namespace orb
